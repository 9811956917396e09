// Diagnostics through Qt's logging categories. They go to standard error, and also to a log file
// when ZAZIZOZED_LOG names one (form1/main.cpp: then with the information messages), and are
// meant for whoever looks after the printers: the operator sees the status rows, the log says which
// device did what. Warnings are on by default; more detail with, e.g.,
//   QT_LOGGING_RULES="zazizozed.*.debug=true" ZazizoZED
// Device texts (serial numbers, paths) are logged quoted: QDebug escapes their control bytes, so
// a hostile device cannot write terminal escape sequences into the log.
#pragma once

#include <QLoggingCategory>

namespace app {

// Printers that do not do what the update run asks of them.
inline const QLoggingCategory& lcDevices() {
    static const QLoggingCategory category("zazizozed.devices", QtInfoMsg);
    return category;
}

}  // namespace app
