// The operator's printer list and the two device blocks of the printer table: the printers of this
// product in normal operation, rebuilt on every device change until an update run begins, and the
// printers that came back in flash mode, listed once per run and linked to the selection.

#include <exception>

#include "BuildConstants.h"
#include "app/RunRules.h"
#include "printer/Printer.h"
#include "form1/Form1.h"
#include "ui/window/Widgets.h"

void Form1::App_USBEvent_Handler() {
    if (g_BlockUsbEnumeration == 0) {
        App_EnumerateSupportedPrintersInIdleMode();
    }
    gUSBPnPDetected = 0;
}

void Form1::App_EnumerateSupportedPrintersInIdleMode() {
    try {
        // Every rebuild drops the operator's check marks.
        SupportedPrinterCheckedListBox->clear();
        if (Lib_EnumeratePrinterClassPnPDevices(&gUSBPrinterClassDeviceInfo) != 0) {
            App_ClearPrinterInfo(QStringLiteral("IDLE"));
            USBPrinterClassDeviceInfo& idle = gFDUPrinterInfo.IdleModePrinters;
            const std::int32_t n = Lib_GetSupportedPrinterDeviceInfo(FDU_PRODUCT_NAME, &idle,
                                                                     &gUSBPrinterClassDeviceInfo);
            if (n > 0) {
                SupportedPrinterCheckedListBox->setUpdatesEnabled(false);
                SupportedPrinterCheckedListBox->clear();
                for (std::int32_t i = 0; i < n && i < MAX_PRINTER_DEVICES; ++i) {
                    // Plain text: the list never interprets what a device calls itself.
                    SupportedPrinterCheckedListBox->addEntry(
                        app::toQString(idle.ProductName[i].view()) + QStringLiteral("[SN#:") +
                        app::toQString(idle.SerialNumber[i].view()) + QStringLiteral("]"));
                }
                SupportedPrinterCheckedListBox->setUpdatesEnabled(true);
            }
        }
        // Not in the design: the devices of this listing that did not open.
        App_ShowUnopenedPrinters();
        App_PumpEvents();
    } catch (...) {
        App_ShowCurrentFailure();
    }
}

void Form1::App_EnumerateSupportedPrintersInFlashMode() {
    try {
        if (Lib_EnumeratePrinterClassPnPDevices(&gUSBPrinterClassDeviceInfo) != 0) {
            App_ClearPrinterInfo(QStringLiteral("FLASH"));
            Lib_GetSupportedPrinterDeviceInfo(FDU_FLASH_MODE_DEVICE_NAME,
                                              &gFDUPrinterInfo.FlashModePrinters,
                                              &gUSBPrinterClassDeviceInfo);
            app::MarkSelectedFlashModePrinters(gFDUPrinterInfo.IdleModePrinters,
                                               gFDUPrinterInfo.FlashModePrinters);
        }
        App_PumpEvents();
    } catch (...) {
        App_ShowCurrentFailure();
    }
}

void Form1::App_ClearPrinterInfo(const QString& param_PrinterMode) {
    try {
        ClearPrinterInfoBlock(param_PrinterMode.toStdU16String());
    } catch (const std::exception&) {
        App_ShowCurrentFailure();
    }
}
