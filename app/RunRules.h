// The rules of the update run that need no window: the waits of the background steps, how a
// printer in flash mode is linked to the operator's selection, and how a row of the run list
// finds its printer. The window's workflow methods (Form1, app/*.cpp) apply them.
#pragma once

#include <cstdint>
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

// Worker body of the completion wait: while the current device still opens, tests it every 10 s
// until it no longer does or more than 180 whole seconds have passed since the wait began.
// True when the device no longer opens at the end; `seconds`, when given, receives the whole
// seconds from the start of the wait to its last test.
bool WaitUntilCurrentDeviceLeaves(std::uint32_t* seconds = nullptr);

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
