// Step [1/3] of the update run: each selected printer gets the command sequence that restarts it
// in flash mode, and the step waits until it has left the bus under its normal identity.

#include "app/Diagnostics.h"
#include "app/RunRules.h"
#include "app/RunVerdicts.h"
#include "printer/Printer.h"
#include "form1/Form1.h"
#include "ui/window/Widgets.h"

// Step [1/3]'s command writes, reported into the window's counter and watched while the worker
// runs (it starts after construction and has ended before destruction).
struct Form1::CommandWriteWatched {
    Form1& form;
    explicit CommandWriteWatched(Form1& f) : form(f) {
        form.gPrinterWriteProgress.onProgress(0, 0);
        Lib_SetCommandWriteProgress(&form.gPrinterWriteProgress);
        form.App_WatchCommandWrite(true);
    }
    CommandWriteWatched(const CommandWriteWatched&) = delete;
    CommandWriteWatched& operator=(const CommandWriteWatched&) = delete;
    ~CommandWriteWatched() {
        form.App_WatchCommandWrite(false);
        Lib_SetCommandWriteProgress(nullptr);
    }
};

void Form1::App_SetPrintersInFlashMode() {
    USBPrinterClassDeviceInfo& idle = gFDUPrinterInfo.IdleModePrinters;
    int row = 0;
    for (int i = 0; i < MAX_PRINTER_DEVICES; ++i) {
        if (idle.IsSelected[i] != 1) {
            continue;
        }
        const int r = row++;
        // The step label, the printer's status and its highlighted row, each shown at once.
        App_SetStepLabel("[1/3]");
        App_PumpEvents();
        gFDUPrinterInfo.FDUStatus[i] = Status_SettingFlashMode;
        App_HighlightRow(r, true);
        App_SetRowStatus(r, ui::StrRes_StatusSettingFlashMode);
        // This printer becomes the current device. Forget the last printer's path first: an empty
        // path would otherwise leave it current.
        Lib_SetUSBDeviceFilePath(0, {});
        Lib_SetUSBDeviceFilePath(1, idle.DevicePath[i].view());
        // The switch runs on the worker; the window stays responsive while it waits.
        gFlashModeStatus = 0;
        gFlashCommandSent = false;
        gFlashModeSwitchResult = {};
        {
            // The command frames report what the printer takes, so that a printer that stops
            // taking them gets the stall line; the watch ends however the wait does.
            const CommandWriteWatched watched(*this);
            if (SetFlashBGWorker.runWorkerAsync()) {
                SetFlashBGWorker.waitWhileBusy();
            }
        }
        // Decided here, after the worker has ended. A printer that no longer opens has left
        // for flash mode only if it was sent the command: one that was unplugged before its turn
        // (or refused the command and then went away) did not switch.
        const bool switched = Lib_IsConnectionValid() == 0 && gFlashCommandSent;
        if (switched) {
            App_SetRowStatus(r, ui::StrRes_StatusInFlashMode);
            gFDUPrinterInfo.FDUStatus[i] = Status_InFlashMode;
        } else {
            App_SetRowStatus(r, ui::StrRes_StatusFlashModeFail);
            gFDUPrinterInfo.FDUStatus[i] = Status_Failed;
        }
        App_TellRow(r, app::FlashModeSwitchEntry(gFlashModeSwitchResult, switched),
                    idle.DevicePath[i].view());
        App_HighlightRow(r, false);
    }
}

void Form1::SetFlashBGWorker_DoWork() {
    App_BGWorker_SetPrinterInFlashMode();
}

void Form1::App_BGWorker_SetPrinterInFlashMode() {
    const app::FlashModeSwitchResult result = app::SwitchCurrentDeviceToFlashMode();
    gFlashModeSwitchResult = result;
    gFlashCommandSent = result.commandSent;
    gFlashModeStatus = result.leftTheBus ? 1 : 0;
}
