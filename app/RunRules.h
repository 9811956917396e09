// The rules of the update run that need no window: the waits of the background steps, how a
// printer in flash mode is linked to the operator's selection, and how a row of the run list
// finds its printer. The window's workflow methods apply them (form1/workflow/*.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "printer/PrinterChannel.h"
#include "printer/PrinterTable.h"

namespace app {

inline constexpr std::uint32_t kPollIntervalMs = 10000;  // both waits test the device this often
inline constexpr std::uint32_t kFlashModeLimitSeconds = 15;  // the switch gives up after this
inline constexpr std::uint32_t kUpdateDoneLimitSeconds = 180;
inline constexpr std::uint32_t kFlashModeSettleMs = 3000;  // after the switch, before listing
inline constexpr std::uint32_t kAfterSendPauseMs = 500;    // after each row of the send step

// Whole seconds from `start` to `now` on the 32-bit millisecond tick. Unsigned arithmetic modulo
// 2^32 gives the true time also when the counter wrapped in between.
constexpr std::uint32_t ElapsedWholeSeconds(std::uint32_t start, std::uint32_t now) {
    return static_cast<std::uint32_t>(now - start) / 1000u;
}

// The outcome of the flash-mode switch of the current device, as its worker sees it.
struct FlashModeSwitchResult {
    bool commandSent = false;   // "udw.srec_download;" was written
    bool leftTheBus = false;    // the device no longer opened when the wait ended
    CommandGateResult gate;     // what the command met (why it was not sent, when it was not)
    std::uint32_t seconds = 0;  // whole seconds from the command to the last test of the device
};

// Worker body of the flash-mode switch: sends the command sequence to the current device and,
// while the device still opens, tests it every 10 s until it no longer does or more than 15 whole
// seconds have passed. The device is not waited for when the command was not sent.
FlashModeSwitchResult SwitchCurrentDeviceToFlashMode();

// What one test of a printer that applies its firmware found. Only Gone completes it: a printer
// counts as updated when it has left the bus, never because its device would not open for some
// other reason.
struct PresenceFinding {
    enum class Kind {
        Gone,             // its path is absent and no flash-mode device carries its serial number
        Opens,            // its path still opens
        Held,             // its path is there, held by another program (busy)
        Refused,          // its path is there, and the system refuses this user (error)
        NotOpened,        // its path did not open for a reason that does not say it left (error)
        BackInFlashMode,  // its path is absent, but a flash-mode device with its serial number is
                          // present (at `path`): it restarted instead of switching off
    };
    Kind kind = Kind::Gone;
    platform::Error error;  // Held, Refused, NotOpened: what the system said
    std::u16string path;    // BackInFlashMode: where it is now
};

// One test of the current device, the printer with `serial` waited for in step [3/3]: whether its
// path opens, why not, and, when the path is absent, whether a device of `flashModeName` with its
// serial number is present under another path. Looking for that lists and identifies every
// printer-class device; the current device path is the same afterwards.
PresenceFinding TestCurrentDevicePresence(std::u16string_view serial,
                                          std::u16string_view flashModeName);

// The outcome of the completion wait of the current device.
struct CompletionWaitResult {
    bool gone = false;          // the last test found it Gone
    std::uint32_t seconds = 0;  // whole seconds from the start of the wait to its last test
    PresenceFinding last;       // what the last test found
};

// Worker body of the completion wait: while the current device is present (any finding but
// Gone), tests it every 10 s until it is gone or more than 180 whole seconds have passed since
// the wait began; a last test decides.
CompletionWaitResult WaitUntilCurrentDeviceLeaves(std::u16string_view serial,
                                                  std::u16string_view flashModeName);

// Whether a serial number can link a printer to its flash-mode device. An empty one (a printer
// whose id has "SN:;" or no "SN:" field at all) names nothing: any other device without a serial
// number would match it, and firmware would go to a device nobody chose.
constexpr bool IdentifiesAPrinter(std::u16string_view serial) {
    return !serial.empty();
}

// Sets IsSelected of every valid FlashModePrinters slot: 1 only when its serial number is not
// empty, links it to exactly one selected printer of `idle`, and no other flash-mode device
// carries the same serial number. A serial number shared by two devices, or by two selected
// printers, cannot tell them apart, and a device that cannot be told apart from another must
// never receive the firmware meant for a selected printer.
void MarkSelectedFlashModePrinters(const USBPrinterClassDeviceInfo& idle,
                                   USBPrinterClassDeviceInfo& flash);

// The first valid slot of `flash` that is selected and carries `serial` exactly; -1 if none, and
// always -1 for an empty serial number.
int FindSelectedSlotBySerial(const USBPrinterClassDeviceInfo& flash, std::u16string_view serial);

// Why a selected printer with `serial` has no flash-mode device to receive the package, as the
// tables show it after MarkSelectedFlashModePrinters: NoSerialNumber (nothing can link it),
// NoDevice (no flash-mode device carries it), SharedSerial (`count` devices, or `count` selected
// printers, carry it, so none can be told apart); Linked when a slot is selected for it.
struct LinkFinding {
    enum class Kind { Linked, NoSerialNumber, NoDevice, SharedSerial };
    Kind kind = Kind::Linked;
    int count = 0;
};
LinkFinding DescribeLink(const USBPrinterClassDeviceInfo& idle,
                         const USBPrinterClassDeviceInfo& flash, std::u16string_view serial);

// The IdleModePrinters slot of row `row` of the run list: the row-th selected slot; -1 if none.
int IdleSlotOfRow(const USBPrinterClassDeviceInfo& idle, int row);

}  // namespace app
