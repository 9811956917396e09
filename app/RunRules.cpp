#include "app/RunRules.h"

#include <algorithm>

#include "platform/Platform.h"
#include "printer/PrinterChannel.h"
#include "printer/PrinterIdentification.h"

namespace app {

namespace {

// Tests the current device every poll interval until `present()` is false or more than
// `limitSeconds` whole seconds have passed since `start`. The limit is checked before the device,
// so the last test comes at the first poll past the limit only if it is still within it.
template <typename Present>
void PollWhilePresent(std::uint32_t start, std::uint32_t limitSeconds, Present&& present) {
    platform::Platform& os = platform::current();
    for (;;) {
        os.sleepMs(kPollIntervalMs);
        if (ElapsedWholeSeconds(start, os.tickMs()) > limitSeconds) {
            return;
        }
        if (!present()) {
            return;
        }
    }
}

// A present device of `productName` that carries `serial`, found by listing and identifying every
// printer-class device: its path, or empty. The listing makes each device current in turn; the
// caller's current device is current again afterwards.
std::u16string FindDeviceBySerial(std::u16string_view productName, std::u16string_view serial) {
    const PrinterString current = CurrentDevicePath;
    USBPrinterClassDeviceInfo listed{};
    const std::int32_t count = Lib_EnumeratePrinterClassPnPDevices(&listed);
    Lib_SetUSBDeviceFilePath(0, {});
    Lib_SetUSBDeviceFilePath(1, current.view());
    std::u16string found;
    for (std::int32_t k = 0; k < count && k < MAX_PRINTER_DEVICES; ++k) {
        const auto slot = static_cast<std::size_t>(k);
        if (listed.ProductName[slot].view() == productName &&
            listed.SerialNumber[slot].view() == serial) {
            found.assign(listed.DevicePath[slot].view());
            break;
        }
    }
    return found;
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
    const std::uint32_t commanded = os.tickMs();
    if (Lib_IsConnectionValid() == 1) {
        // The 15 s count from here, after the first test, not from the command.
        const std::uint32_t start = os.tickMs();
        PollWhilePresent(start, kFlashModeLimitSeconds,
                         [] { return Lib_IsConnectionValid() != 0; });
    }
    result.leftTheBus = Lib_IsConnectionValid() == 0;
    result.seconds = ElapsedWholeSeconds(commanded, os.tickMs());
    return result;
}

PresenceFinding TestCurrentDevicePresence(std::u16string_view serial,
                                          std::u16string_view flashModeName) {
    using Kind = PresenceFinding::Kind;
    PresenceFinding finding;
    ClearCurrentDeviceFailure();
    if (Lib_IsConnectionValid() == 1) {
        finding.kind = Kind::Opens;
        return finding;
    }
    const DeviceFailure& failure = CurrentDeviceFailure();
    finding.error = failure.error;
    if (failure.step != DeviceFailure::Step::Open) {
        // Something unexpected stopped the test before the system answered: nothing says it left.
        finding.kind = Kind::NotOpened;
        return finding;
    }
    switch (platform::current().classifyOpenError(failure.error)) {
        case platform::OpenFailure::Busy:
            finding.kind = Kind::Held;
            return finding;
        case platform::OpenFailure::NoPermission:
            finding.kind = Kind::Refused;
            return finding;
        case platform::OpenFailure::Other:
            finding.kind = Kind::NotOpened;
            return finding;
        case platform::OpenFailure::Gone:
            break;
    }
    // The path names one appearance: a printer that restarted in flash mode instead of switching
    // off is absent under it, and present under a new one with the same serial number.
    finding.error = {};
    if (IdentifiesAPrinter(serial)) {
        finding.path = FindDeviceBySerial(flashModeName, serial);
    }
    finding.kind = finding.path.empty() ? Kind::Gone : Kind::BackInFlashMode;
    return finding;
}

CompletionWaitResult WaitUntilCurrentDeviceLeaves(std::u16string_view serial,
                                                  std::u16string_view flashModeName) {
    platform::Platform& os = platform::current();
    CompletionWaitResult result;
    const std::uint32_t start = os.tickMs();
    const auto present = [&] {
        result.last = TestCurrentDevicePresence(serial, flashModeName);
        return result.last.kind != PresenceFinding::Kind::Gone;
    };
    if (present()) {
        PollWhilePresent(start, kUpdateDoneLimitSeconds, present);
    }
    result.gone = !present();
    result.seconds = ElapsedWholeSeconds(start, os.tickMs());
    return result;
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
