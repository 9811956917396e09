// The printer table: which printers were found, under which path each opens, what each calls
// itself, which the operator selected and how far each update has come. Fixed size, no allocation,
// process-wide; written by the user-interface thread, read by one worker at a time.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "printer/FixedString.h"

inline constexpr int MAX_PRINTER_DEVICES = 6;
inline constexpr std::size_t PRINTER_STRING_CHARS = 256;  // terminator included

using PrinterString = FixedU16String<PRINTER_STRING_CHARS>;

template <typename T>
using PerPrinter = std::array<T, MAX_PRINTER_DEVICES>;

struct USBPrinterClassDeviceInfo {
    std::int32_t DeviceCount = 0;           // slots 0 .. DeviceCount-1 are valid
    PerPrinter<std::int32_t> IsSelected{};  // 0 or 1
    PerPrinter<PrinterString> ProductName{};
    PerPrinter<PrinterString> DevicePath{};
    PerPrinter<PrinterString> SerialNumber{};
};

enum PrinterFDUStatus : std::int32_t {
    Status_None = 0,
    Status_InIdleMode = 1,
    Status_SettingFlashMode = 2,
    Status_InFlashMode = 3,
    Status_SendingFhx = 4,
    Status_StoringAndUpdating = 5,
    Status_UpdateCompleted = 6,
    Status_Failed = 7,
};

// "Status_None" ... "Status_Failed"; empty for a value outside 0..7.
std::u16string_view PrinterFDUStatusName(std::int32_t status);

struct PrinterInfo {
    USBPrinterClassDeviceInfo IdleModePrinters;
    USBPrinterClassDeviceInfo FlashModePrinters;
    PerPrinter<std::int32_t> FDUStatus{};  // values of PrinterFDUStatus, by IdleModePrinters slot
};

extern PrinterInfo gFDUPrinterInfo;
extern USBPrinterClassDeviceInfo gUSBPrinterClassDeviceInfo;

// Count 0 and every string of every slot empty; the selection flags too when `clearSelection`.
void ClearDeviceBlock(USBPrinterClassDeviceInfo& block, bool clearSelection);

// Clears one block of gFDUPrinterInfo by naming its mode: "IDLE" clears IdleModePrinters, any other
// name FlashModePrinters. Selection flags and FDUStatus stay as they are. Returns the block
// cleared.
USBPrinterClassDeviceInfo& ClearPrinterInfoBlock(std::u16string_view mode);
