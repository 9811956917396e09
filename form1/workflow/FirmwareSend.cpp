// Step [2/3] of the update run: each printer of the run list is found again among the flash-mode
// devices by its serial number and receives the whole embedded package on a background worker.

#include <QString>

#include <exception>

#include "app/Diagnostics.h"
#include "app/RunRules.h"
#include "app/RunVerdicts.h"
#include "platform/Platform.h"
#include "printer/Printer.h"
#include "form1/Form1.h"
#include "ui/window/Widgets.h"

namespace {

// The transfer's messages, shown as type-1 messages by the dialog on the UI thread; the worker
// waits until the operator has closed each one.
class WorkerTransferMessages final : public firmware::TransferMessages {
public:
    WorkerTransferMessages(const Form1& form, ui::UIMessageChannel* channel)
        : form_(form), channel_(channel) {}

    void showKey(const char* strResKey) override {
        // The language cannot change during a run (LangButton is disabled), and the tables are
        // read-only: the lookup is safe on the worker.
        show(form_.LookupString(strResKey));
    }
    void showText(std::u16string_view text) override { show(app::toQString(text)); }

private:
    void show(const QString& text) {
        if (channel_ != nullptr) {
            channel_->show(ui::MSG_TYPE_MESSAGE, text, 0, 0);
        } else {
            platform::current().showErrorBox(u"FDU Tool", text.toStdU16String());
        }
    }

    const Form1& form_;
    ui::UIMessageChannel* channel_;
};

}  // namespace

// Hides the transfer's progress when the transfer is over, whichever way it ended.
struct Form1::SendProgressShown {
    Form1& form;
    explicit SendProgressShown(Form1& f) : form(f) {}
    SendProgressShown(const SendProgressShown&) = delete;
    SendProgressShown& operator=(const SendProgressShown&) = delete;
    ~SendProgressShown() { form.App_ShowSendProgress(false); }
};

std::int32_t Form1::App_FlashFirmware() {
    try {
        if (!gWorkerMessages) {
            gWorkerMessages = std::make_unique<ui::UIMessageChannel>(
                [this](int type, const QString& text, int total, int updated) {
                    App_ShowUIMessage_Handler(type, text, total, updated);
                });
        }
        const USBPrinterClassDeviceInfo& flash = gFDUPrinterInfo.FlashModePrinters;
        std::int32_t flashed = 0;
        const int rows = FDUPrinterListBox->count();
        for (int r = 0; r < rows; ++r) {
            // The step label and the highlighted row; the printer's flash-mode device, if linked.
            int i = -1;
            std::u16string serial;
            const int j = App_BeginStepRow(r, "[2/3]", Status_InFlashMode, i, serial);
            if (j >= 0) {
                // The package goes out on the worker, to the flash-mode device as the current one.
                gFDUPrinterInfo.FDUStatus[i] = Status_SendingFhx;
                App_SetRowStatus(r, ui::StrRes_StatusSendingFhx);
                Lib_SetUSBDeviceFilePath(0, {});
                Lib_SetUSBDeviceFilePath(1, flash.DevicePath[j].view());
                gFhxSendStatus = 0;
                gFhxSendReport = {};
                {
                    // The counter starts afresh for this printer (the worker is not running, so
                    // nothing else writes it); the bar goes however the wait ends.
                    gPrinterWriteProgress.onProgress(0, 0);
                    App_ShowSendProgress(true);
                    const SendProgressShown shown(*this);
                    if (SendFhxBGWorker.runWorkerAsync(j)) {
                        SendFhxBGWorker.waitWhileBusy();
                    }
                }
                if (gFhxSendStatus == 1) {
                    gFDUPrinterInfo.FDUStatus[i] = Status_StoringAndUpdating;
                    App_SetRowStatus(r, ui::StrRes_StatusStoringAndUpdating);
                    ++flashed;
                } else {
                    gFDUPrinterInfo.FDUStatus[i] = Status_Failed;
                    App_SetRowStatus(r, ui::StrRes_StatusFlashingTimeout);
                }
                App_TellRow(r, app::TransferEntry(gFhxSendReport), flash.DevicePath[j].view());
            } else {
                // Not in flash mode, or no single flash-mode device carries its serial number:
                // nothing goes to any device for this row. Its story says which.
                const bool reachedFlashMode =
                    i >= 0 && gFDUPrinterInfo.FDUStatus[i] == Status_InFlashMode;
                if (i >= 0) {
                    gFDUPrinterInfo.FDUStatus[i] = Status_Failed;
                }
                App_SetRowStatus(r, ui::StrRes_StatusPrinterNotConnected);
                App_TellRow(r,
                            app::UnlinkedEntry(
                                reachedFlashMode,
                                app::DescribeLink(gFDUPrinterInfo.IdleModePrinters, flash, serial)),
                            i >= 0 ? gFDUPrinterInfo.IdleModePrinters.DevicePath[i].view()
                                   : std::u16string_view());
            }
            // The row's end, then a short pause on a worker: the window stays responsive.
            App_HighlightRow(r, false);
            App_PumpEvents();
            App_Pause(app::kAfterSendPauseMs);
        }
        return flashed;
    } catch (...) {
        App_ShowCurrentFailure();
    }
    PrinterStatusButton->setEnabled(false);
    return 0;
}

void Form1::SendFhxBGWorker_DoWork(int argument) {
    App_BGWorker_SendFlashFile(argument);
}

void Form1::App_BGWorker_SendFlashFile(std::int32_t param_Index) {
    if (param_Index < 0 || param_Index >= MAX_PRINTER_DEVICES) {
        gFhxSendStatus = 0;
        return;
    }
    const PrinterString& path = gFDUPrinterInfo.FlashModePrinters.DevicePath[param_Index];
    gFhxSendStatus = App_CopyFirmwareRCDATAResourceToPrinter(path.c_str()) != 0 ? 1 : 0;
}

std::int32_t Form1::App_CopyFirmwareRCDATAResourceToPrinter(const char16_t* param_pUsbPathStrW) {
    // Never throws: the transfer reports every failure through the messages and returns 0.
    WorkerTransferMessages messages(*this, gWorkerMessages.get());
    const std::u16string_view path = param_pUsbPathStrW != nullptr
                                         ? std::u16string_view(param_pUsbPathStrW)
                                         : std::u16string_view();
    return firmware::transferPackage(path, messages, &gPrinterWriteProgress, &gFhxSendReport);
}
