// Step [3/3] of the update run: each printer that received the package is waited for, in row
// order, until it has applied the firmware and switched off: its flash-mode device is gone, and
// not merely held by another program, refused or back under a new address.

#include <exception>

#include "BuildConstants.h"
#include "app/Diagnostics.h"
#include "app/RunRules.h"
#include "app/RunVerdicts.h"
#include "printer/Printer.h"
#include "form1/Form1.h"
#include "ui/window/Widgets.h"

std::int32_t Form1::App_WaitForFlashUpdate() {
    try {
        const USBPrinterClassDeviceInfo& flash = gFDUPrinterInfo.FlashModePrinters;
        std::int32_t updated = 0;
        const int rows = FDUPrinterListBox->count();
        for (int r = 0; r < rows; ++r) {
            // The step label and the highlighted row; the printer's flash-mode device, if it took
            // the package.
            int i = -1;
            std::u16string serial;
            const int j = App_BeginStepRow(r, "[3/3]", Status_StoringAndUpdating, i, serial);
            if (j >= 0) {
                // The row keeps "Storing and updating firmware ..." while the worker waits.
                Lib_SetUSBDeviceFilePath(0, {});
                Lib_SetUSBDeviceFilePath(1, flash.DevicePath[j].view());
                gFlashUpdateSerial.assign(serial);
                gFlashUpdateStatus = 0;
                gFlashUpdateResult = {};
                if (FlashBGWorker.runWorkerAsync()) {
                    FlashBGWorker.waitWhileBusy();
                }
                if (gFlashUpdateStatus != 0) {
                    App_SetRowStatus(r, ui::StrRes_StatusUpdateCompleted);
                    gFDUPrinterInfo.FDUStatus[i] = Status_UpdateCompleted;
                    ++updated;
                } else {
                    // The status stays "storing and updating": the printer may still finish.
                    App_SetRowStatus(r, ui::StrRes_StatusUpdateTimeout);
                }
                App_TellRow(r, app::CompletionEntry(gFlashUpdateResult),
                            flash.DevicePath[j].view());
            } else {
                // It failed in an earlier step: the design's row says "not found" for it, its
                // story keeps the earlier step's reason.
                if (i >= 0) {
                    gFDUPrinterInfo.FDUStatus[i] = Status_Failed;
                }
                App_SetRowStatus(r, ui::StrRes_StatusPrinterNotFound);
                App_TellRow(r, app::WaitSkippedEntry(),
                            i >= 0 ? gFDUPrinterInfo.IdleModePrinters.DevicePath[i].view()
                                   : std::u16string_view());
            }
            App_HighlightRow(r, false);
            App_PumpEvents();
        }
        return updated;
    } catch (...) {
        App_ShowCurrentFailure();
    }
    PrinterStatusButton->setEnabled(false);
    return 0;
}

void Form1::FlashBGWorker_DoWork() {
    App_BGWorker_WaitForFlashUpdateDone();
}

void Form1::App_BGWorker_WaitForFlashUpdateDone() {
    gFlashUpdateStatus = 0;
    gFlashUpdateResult =
        app::WaitUntilCurrentDeviceLeaves(gFlashUpdateSerial, FDU_FLASH_MODE_DEVICE_NAME);
    gFlashUpdateStatus = gFlashUpdateResult.gone ? 1 : 0;
}
