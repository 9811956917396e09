#include "app/RunRules.h"

#include <algorithm>

#include "platform/Platform.h"
#include "printer/PrinterChannel.h"

namespace app {

namespace {

// Tests the current device every poll interval until it no longer opens or more than
// `limitSeconds` whole seconds have passed since `start`. The limit is checked before the device,
// so the last test comes at the first poll past the limit only if it is still within it.
void PollWhileConnected(std::uint32_t start, std::uint32_t limitSeconds) {
    platform::Platform& os = platform::current();
    for (;;) {
        os.sleepMs(kPollIntervalMs);
        if (ElapsedWholeSeconds(start, os.tickMs()) > limitSeconds) {
            return;
        }
        if (Lib_IsConnectionValid() == 0) {
            return;
        }
    }
}

}  // namespace

FlashModeSwitchResult SwitchCurrentDeviceToFlashMode() {
    FlashModeSwitchResult result;
    if (Lib_SendFlashCommand() == 0) {
        return result;
    }
    result.commandSent = true;
    if (Lib_IsConnectionValid() == 1) {
        PollWhileConnected(platform::current().tickMs(), kFlashModeLimitSeconds);
    }
    result.leftTheBus = Lib_IsConnectionValid() == 0;
    return result;
}

bool WaitUntilCurrentDeviceLeaves() {
    const std::uint32_t start = platform::current().tickMs();
    if (Lib_IsConnectionValid() == 1) {
        PollWhileConnected(start, kUpdateDoneLimitSeconds);
    }
    return Lib_IsConnectionValid() == 0;
}

void MarkSelectedFlashModePrinters(const USBPrinterClassDeviceInfo& idle,
                                   USBPrinterClassDeviceInfo& flash) {
    const int idleCount = std::clamp(idle.DeviceCount, 0, MAX_PRINTER_DEVICES);
    const int flashCount = std::clamp(flash.DeviceCount, 0, MAX_PRINTER_DEVICES);
    for (int j = 0; j < flashCount; ++j) {
        const std::u16string_view serial = flash.SerialNumber[j].view();
        if (!IdentifiesAPrinter(serial)) {
            flash.IsSelected[j] = 0;
            continue;
        }
        int selectedOwners = 0;
        for (int i = 0; i < idleCount; ++i) {
            if (idle.IsSelected[i] == 1 && idle.SerialNumber[i].view() == serial) {
                ++selectedOwners;
            }
        }
        int devicesWithSerial = 0;
        for (int k = 0; k < flashCount; ++k) {
            if (flash.SerialNumber[k].view() == serial) {
                ++devicesWithSerial;
            }
        }
        flash.IsSelected[j] = (selectedOwners == 1 && devicesWithSerial == 1) ? 1 : 0;
    }
}

int FindSelectedSlotBySerial(const USBPrinterClassDeviceInfo& flash, std::u16string_view serial) {
    if (!IdentifiesAPrinter(serial)) {
        return -1;
    }
    const int count = std::clamp(flash.DeviceCount, 0, MAX_PRINTER_DEVICES);
    for (int j = 0; j < count; ++j) {
        if (flash.IsSelected[j] == 1 && flash.SerialNumber[j].view() == serial) {
            return j;
        }
    }
    return -1;
}

int IdleSlotOfRow(const USBPrinterClassDeviceInfo& idle, int row) {
    int seen = 0;
    for (int i = 0; i < MAX_PRINTER_DEVICES; ++i) {
        if (idle.IsSelected[i] == 1) {
            if (seen == row) {
                return i;
            }
            ++seen;
        }
    }
    return -1;
}

}  // namespace app
