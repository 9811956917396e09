// What the workflow part of Form1 (form1/workflow/: load sequence, printer list, update run) keeps
// in the window: included by form1/Form1.h so that the window's members are complete types.
#pragma once

#include <QString>

#include <string>
#include <string_view>

#include "app/DeviceNotices.h"
#include "firmware/Transfer.h"
#include "threads/Threads.h"

namespace app {

// A UTF-16 text of the printer layer (a table entry, a transfer message) as the window shows it.
inline QString toQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The two names the package check compares: this build's product and the file name of the
// package built into it. Tests put other names here to see a refusal or an empty build text.
struct PackageCheckNames {
    std::u16string productName;
    std::u16string fileName;
    static PackageCheckNames ofThisBuild();
};

}  // namespace app
