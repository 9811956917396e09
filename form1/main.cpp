// The entry point: the main window and its event loop. The utility takes nothing from its command
// line and ends with 0 in every case, a refused package included.
#include <QApplication>
#include <QFile>
#include <QLoggingCategory>

#include <cstdio>
#include <exception>
#include <memory>

#include "ui/dialog/MessageDialog.h"
#include "form1/Form1.h"
#include "ui/window/Widgets.h"

namespace {

// The window's start, for whoever reads the diagnostics: what the title line says once loaded
// (in the log file, or with QT_LOGGING_RULES="zazizozed.window.info=true").
const QLoggingCategory& lcWindow() {
    static const QLoggingCategory category("zazizozed.window", QtWarningMsg);
    return category;
}

// ZAZIZOZED_LOG=<file>: the diagnostics go to this file as well, this program's information
// messages included (QT_LOGGING_RULES still overrides). A Windows program with a window has no
// standard error to speak of and Qt sends its messages to the debugger there; the file is where
// the diagnostics can be read on every system.
std::unique_ptr<QFile> gLogFile;
QtMessageHandler gPreviousHandler = nullptr;

void writeToLogFile(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (gLogFile) {
        gLogFile->write(qFormatLogMessage(type, context, text).toUtf8() + '\n');
        gLogFile->flush();
    }
    if (gPreviousHandler != nullptr) {
        gPreviousHandler(type, context, text);
    }
}

void openLogFile() {
    const QString path = qEnvironmentVariable("ZAZIZOZED_LOG");
    if (path.isEmpty())
        return;
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    gLogFile = std::move(file);
    gPreviousHandler = qInstallMessageHandler(writeToLogFile);
    QLoggingCategory::setFilterRules(QStringLiteral("zazizozed.*.info=true"));
}

}  // namespace

int main(int argc, char** argv) {
    try {
        openLogFile();
        QApplication app(argc, argv);
        ui::installSystemErrorBoxHook();

        Form1 window;
        window.show();
        // A load sequence that refused the package has closed the window before it was shown:
        // there is no event loop to run then.
        if (!window.isClosed()) {
            qCInfo(lcWindow).noquote()
                << "Window shown; title line:" << window.FDUProductNameLabel->text();
            QApplication::exec();
        } else {
            qCInfo(lcWindow) << "The package was refused: the window closed before it was shown";
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ZazizoZED: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "ZazizoZED: unexpected failure\n");
    }
    qInstallMessageHandler(gPreviousHandler);
    gLogFile.reset();
    return 0;
}
