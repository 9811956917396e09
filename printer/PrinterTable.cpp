/*
 * Defines the process-wide printer tables, and the helpers that name an update status and empty a
 * block of device slots. ClearPrinterInfoBlock picks one of gFDUPrinterInfo's two blocks by its
 * mode name and empties it through ClearDeviceBlock, keeping the operator's selection flags.
 */
#include "printer/PrinterTable.h"

PrinterInfo gFDUPrinterInfo;
USBPrinterClassDeviceInfo gUSBPrinterClassDeviceInfo;

std::u16string_view PrinterFDUStatusName(std::int32_t status) {
    static constexpr std::array<std::u16string_view, 8> kNames = {
        u"Status_None",
        u"Status_InIdleMode",
        u"Status_SettingFlashMode",
        u"Status_InFlashMode",
        u"Status_SendingFhx",
        u"Status_StoringAndUpdating",
        u"Status_UpdateCompleted",
        u"Status_Failed",
    };
    // The bounds are tested before the index is cast to size_t. For example, 7 gives
    // "Status_Failed", while 8 or -1 give an empty view.
    if (status < 0 || status >= static_cast<std::int32_t>(kNames.size())) {
        return {};
    }
    return kNames[static_cast<std::size_t>(status)];
}

void ClearDeviceBlock(USBPrinterClassDeviceInfo& block, bool clearSelection) {
    block.DeviceCount = 0;
    // All six slots are emptied, not only the first DeviceCount. Stale strings past a smaller
    // count therefore never survive into the next enumeration.
    for (int i = 0; i < MAX_PRINTER_DEVICES; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        block.ProductName[slot].clear();
        block.DevicePath[slot].clear();
        block.SerialNumber[slot].clear();
        if (clearSelection) {
            block.IsSelected[slot] = 0;
        }
    }
}

USBPrinterClassDeviceInfo& ClearPrinterInfoBlock(std::u16string_view mode) {
    USBPrinterClassDeviceInfo& block =
        mode == u"IDLE" ? gFDUPrinterInfo.IdleModePrinters : gFDUPrinterInfo.FlashModePrinters;
    ClearDeviceBlock(block, false);
    return block;
}
