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
    const std::int32_t sent = Lib_SendFlashCommand();
    result.gate = Lib_LastCommandGateResult();
    if (sent == 0) {
        return result;
    }
    result.commandSent = true;
    platform::Platform& os = platform::current();
    const std::uint32_t start = os.tickMs();
    if (Lib_IsConnectionValid() == 1) {
        PollWhileConnected(start, kFlashModeLimitSeconds);
    }
    result.leftTheBus = Lib_IsConnectionValid() == 0;
    result.seconds = ElapsedWholeSeconds(start, os.tickMs());
    return result;
}

bool WaitUntilCurrentDeviceLeaves(std::uint32_t* seconds) {
    platform::Platform& os = platform::current();
    const std::uint32_t start = os.tickMs();
    if (Lib_IsConnectionValid() == 1) {
        PollWhileConnected(start, kUpdateDoneLimitSeconds);
    }
    const bool left = Lib_IsConnectionValid() == 0;
    if (seconds != nullptr) {
        *seconds = ElapsedWholeSeconds(start, os.tickMs());
    }
    return left;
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

LinkFinding DescribeLink(const USBPrinterClassDeviceInfo& idle,
                         const USBPrinterClassDeviceInfo& flash, std::u16string_view serial) {
    if (!IdentifiesAPrinter(serial)) {
        return {LinkFinding::Kind::NoSerialNumber, 0};
    }
    if (FindSelectedSlotBySerial(flash, serial) >= 0) {
        return {LinkFinding::Kind::Linked, 1};
    }
    const int idleCount = std::clamp(idle.DeviceCount, 0, MAX_PRINTER_DEVICES);
    const int flashCount = std::clamp(flash.DeviceCount, 0, MAX_PRINTER_DEVICES);
    int devices = 0;
    for (int k = 0; k < flashCount; ++k) {
        devices += flash.SerialNumber[k].view() == serial ? 1 : 0;
    }
    if (devices == 0) {
        return {LinkFinding::Kind::NoDevice, 0};
    }
    int owners = 0;
    for (int i = 0; i < idleCount; ++i) {
        owners += (idle.IsSelected[i] == 1 && idle.SerialNumber[i].view() == serial) ? 1 : 0;
    }
    return {LinkFinding::Kind::SharedSerial, std::max(devices, owners)};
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
