// The printer layer keeps its tables, its current device and its last identification and reply
// process-wide. One program runs many tests (or a fuzzer many inputs): each begins with all of
// it reset.
#pragma once

#include "printer/Printer.h"

inline void ResetPrinterLayer() {
    Lib_SetUSBDeviceFilePath(0, {});
    DeviceIdText.clear();
    ClearCurrentDeviceFailure();
    ReplyBuffer.fill(0);
    ClearDeviceBlock(gUSBPrinterClassDeviceInfo, true);
    ClearDeviceBlock(gFDUPrinterInfo.IdleModePrinters, true);
    ClearDeviceBlock(gFDUPrinterInfo.FlashModePrinters, true);
    gFDUPrinterInfo.FDUStatus.fill(Status_None);
    Lib_SetCommandWriteProgress(nullptr);
}
