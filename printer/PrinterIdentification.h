// Enumeration of USB printer-class devices and their IEEE 1284 identification, and the current
// device: the one path that every identification, state query and channel operation opens anew.
// Not re-entrant: the buffers are process-wide; one thread at a time uses them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"
#include "printer/FixedString.h"
#include "printer/PrinterTable.h"

inline constexpr std::size_t DEVICE_ID_BYTES = 512;        // the identification request's buffer
inline constexpr std::size_t DEVICE_ID_FIELD_CHARS = 128;  // one field value, terminator included

using DeviceIdString = FixedU16String<DEVICE_ID_BYTES>;       // at most 511 characters
using DeviceIdField = FixedU16String<DEVICE_ID_FIELD_CHARS>;  // at most 127 characters

extern PrinterString CurrentDevicePath;
extern DeviceIdString DeviceIdText;  // the last identification read successfully

// Opens CurrentDevicePath for shared reading and writing; null when it does not open, with the
// platform's error in CurrentDeviceFailure().
std::unique_ptr<platform::Device> OpenCurrentDevice();

// The last failure to open, identify or write to the current device, with the platform's error,
// so that a caller can tell the operator what the system said rather than guess it. `step` is
// None when nothing failed since ClearCurrentDeviceFailure.
struct DeviceFailure {
    enum class Step { None, Open, Identify, Write };
    Step step = Step::None;
    platform::Error error;
};
const DeviceFailure& CurrentDeviceFailure();
void ClearCurrentDeviceFailure();
void NoteCurrentDeviceFailure(DeviceFailure::Step step, const platform::Error& error);

// A device the last enumeration recorded but could not open to identify it: its path, the
// platform's error and what that means (platform::Platform::classifyOpenError).
struct UnopenedDevice {
    std::u16string path;
    platform::Error error;
    platform::OpenFailure failure = platform::OpenFailure::Other;
};

// The devices among those the last Lib_EnumeratePrinterClassPnPDevices (with a block) recorded
// that did not open, in slot order. Each such enumeration starts the record afresh; one whose
// listing fails leaves it empty. A device that opens is never in it, whatever it calls itself.
const std::vector<UnopenedDevice>& UnopenedDevicesOfLastEnumeration();

// mode 0: forget the current path. mode 1: a non-empty `path` becomes the current path (cut to
// 255 characters); an empty one changes nothing. Any other mode: nothing.
void Lib_SetUSBDeviceFilePath(std::int32_t mode, std::u16string_view path);

// Records the first six printer-class devices present in `block` (path, product name, serial
// number) and returns their count. A null block enumerates nothing and returns the previous count.
std::int32_t Lib_EnumeratePrinterClassPnPDevices(USBPrinterClassDeviceInfo* block);

// Copies the slots of `in` whose product name is exactly `productName` into `out`, in order;
// returns their count.
std::int32_t Lib_GetSupportedPrinterDeviceInfo(std::u16string_view productName,
                                               USBPrinterClassDeviceInfo* out,
                                               const USBPrinterClassDeviceInfo* in);

// Identifies the current device as the enumeration records it: the product name is the "MFG:"
// value, one blank and the "MDL:" value (a missing field is empty), the serial number the "SN:"
// value. 1, or 0 with both set to "unknown" when QueryDeviceId fails.
std::int32_t IdentifyCurrentDevice(PrinterString& productName, PrinterString& serialNumber);

// Reads the identification of the current device into DeviceIdText: 1, or 0 when the device does
// not open, the request fails, the text is empty or lacks "MFG:".
std::int32_t QueryDeviceId();

// The value of the first occurrence of `key` in DeviceIdText, up to the next ";" or the end: 1, or
// 0 (destination empty) when there is no text, no such key or nothing after it.
std::int32_t GetDeviceIdField(std::u16string_view key, DeviceIdField& destination);

// The current device's state code (characters 17 and 18 of the ";S:" value, hexadecimal), or -1
// when no state can be read.
std::int32_t QueryPrinterState();
