// What the workflow part of Form1 (load sequence, printer list, update run) keeps in the window:
// included by ui/window/Form1.h so that the window's members are complete types everywhere.
#pragma once

#include <string>

#include "app/BackgroundWorker.h"
#include "app/DeviceNotices.h"
#include "firmware/Transfer.h"

namespace app {

// The two names the package check compares: this build's product and the file name of the
// package built into it. Tests put other names here to see a refusal or an empty build text.
struct PackageCheckNames {
    std::u16string productName;
    std::u16string fileName;
    static PackageCheckNames ofThisBuild();
};

}  // namespace app
