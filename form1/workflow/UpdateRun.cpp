// START: the update run of every checked printer in three steps, its run list on the progress
// page, the window's state while it runs, and the result. One run per start of the utility.

#include <QListWidgetItem>

#include <exception>
#include <memory>

#include "app/RunRules.h"
#include "firmware/PackageDigest.h"
#include "platform/Platform.h"
#include "printer/Printer.h"
#include "form1/Form1.h"
#include "ui/window/Widgets.h"

namespace {

// Hashes the 77 MB package on a worker, so that the window keeps painting meanwhile. A package
// that cannot be accessed at all passes: each transfer then reports that as it always has, and
// not a byte of a package goes out. An altered package, or one without a valid record, stops.
bool PackageMayLeave() {
    auto result = firmware::PackageDigestResult::NoRecord;
    threads::BackgroundWorker::runAndWait([&result] { result = firmware::checkPackageDigest(); });
    return result == firmware::PackageDigestResult::Intact ||
           result == firmware::PackageDigestResult::NoPackage;
}

}  // namespace

void Form1::App_StartButton_Handler() {
    // The handler pumps events, so a second click could be handled inside the first one; and
    // after a run has begun nothing may start another (one run per start).
    if (gStartHandling || g_BlockUsbEnumeration != 0) {
        return;
    }
    gStartHandling = true;

    // The wait cursor and an empty step label first, shown before anything is counted.
    setCursor(Qt::WaitCursor);
    Progress_UpdateStepsLabel->setText(QString());
    App_PumpEvents();
    // How many printers are listed and checked, counted after the pump: a device change handled
    // in it rebuilds the list (without check marks), and a click handled in it changes a check
    // mark. The run and its result must describe the list as it is when the run begins.
    const int items = SupportedPrinterCheckedListBox->count();
    const int selected = static_cast<int>(SupportedPrinterCheckedListBox->checkedIndices().size());

    try {
        if (items > 0 && selected > 0) {
            App_RunUpdate(items, selected);
        } else if (items == 0) {
            App_ShowUIMessage_Handler(ui::MSG_TYPE_MESSAGE, LookupString(ui::StrRes_ConnectPrinter),
                                      0, 0);
        } else {
            App_ShowUIMessage_Handler(ui::MSG_TYPE_MESSAGE, LookupString(ui::StrRes_SelectPrinter),
                                      0, 0);
        }
    } catch (...) {
        App_ShowCurrentFailure();
    }

    // The run is over (or never began): the window's controls as they are after a run.
    PrinterStatusButton->setEnabled(false);
    AppCloseButton->setEnabled(true);
    unsetCursor();
    Progress_UpdateStepsLabel->setText(QString());
    App_PumpEvents();
    gStartHandling = false;
}

void Form1::App_RunUpdate(int items, int selected) {
    // From here on device changes no longer touch the list or the printer table, and the window
    // can be neither closed nor switched to another language.
    PrinterStatusButton->setEnabled(true);
    // An earlier START with nothing checked enabled CLOSE on the (then hidden) progress page; it
    // is shown now and must not look usable until the run is over.
    AppCloseButton->setEnabled(false);
    CloseButton->setEnabled(false);
    LangButton->setEnabled(false);
    g_BlockUsbEnumeration = 1;
    App_HideUnopenedPrinters();

    // The run list: one row per checked entry, in list order, each with its printer's story.
    USBPrinterClassDeviceInfo& idle = gFDUPrinterInfo.IdleModePrinters;
    FDUStatusListBox->setUpdatesEnabled(false);
    FDUPrinterListBox->clear();
    FDUStatusListBox->clear();
    gPrinterStories.clear();
    for (int i = 0; i < items && i < MAX_PRINTER_DEVICES; ++i) {
        if (SupportedPrinterCheckedListBox->isEntryChecked(i)) {
            idle.IsSelected[i] = 1;
            gPrinterStories.push_back({std::u16string(idle.SerialNumber[i].view()),
                                       std::u16string(idle.DevicePath[i].view()),
                                       {}});
            FDUPrinterListBox->addItem(app::toQString(idle.SerialNumber[i].view()));
            gFDUPrinterInfo.FDUStatus[i] = Status_InIdleMode;
            FDUStatusListBox->addItem(LookupString(ui::StrRes_StatusInIdleMode));
        } else {
            idle.IsSelected[i] = 0;
        }
    }
    FDUStatusListBox->setUpdatesEnabled(true);

    // The printer list is out of reach and the progress page takes the start page's place.
    SupportedPrinterCheckedListBox->setEnabled(false);
    App_PumpEvents();
    MainTabControl->setCurrentWidget(ProgressTabPage);

    // Before anything goes to a printer: the package must be the one the build recorded. A
    // damaged one ends the run here, failed safe: every row keeps "Idle mode", which is what each
    // printer still is, and the message takes the result dialog's place.
    if (!PackageMayLeave()) {
        for (int row = 0; row < static_cast<int>(gPrinterStories.size()); ++row) {
            app::StoryEntry damaged;
            damaged.event = app::StoryEntry::Event::PackageDamaged;
            App_TellRow(row, damaged, gPrinterStories[static_cast<std::size_t>(row)].path);
        }
        App_ShowUIMessage_Handler(ui::MSG_TYPE_MESSAGE, LookupString(ui::StrRes_PackageDamaged), 0,
                                  0);
        return;
    }

    // The three steps, each over every row before the next begins.
    App_SetPrintersInFlashMode();
    // The printers restart as flash-mode devices meanwhile. The pause runs on a worker so that
    // the window keeps painting and answering.
    App_Pause(app::kFlashModeSettleMs);
    App_EnumerateSupportedPrintersInFlashMode();
    const std::int32_t flashed = App_FlashFirmware();
    const std::int32_t updated = App_WaitForFlashUpdate();

    // The result counts the printers checked at the start, against those that completed.
    const char* result = (flashed == selected && updated == flashed) ? ui::StrRes_AllUpdated
                                                                     : ui::StrRes_SomeUpdated;
    App_ShowUIMessage_Handler(ui::MSG_TYPE_RESULT, LookupString(result), selected, updated);
}

// --- row conventions shared by the three steps ---------------------------------------------------

void Form1::App_SetStepLabel(const char* step) {
    Progress_UpdateStepsLabel->setText(LookupString(ui::StrRes_ProgressUpdateSteps) +
                                       QString::fromLatin1(step));
}

void Form1::App_HighlightRow(int row, bool on) {
    for (QListWidget* column : {static_cast<QListWidget*>(FDUPrinterListBox),
                                static_cast<QListWidget*>(FDUStatusListBox)}) {
        if (QListWidgetItem* item = column->item(row)) {
            item->setSelected(on);
        }
    }
}

int Form1::App_BeginStepRow(int row, const char* step, std::int32_t required, int& idleSlot,
                            std::u16string& serial) {
    App_SetStepLabel(step);
    App_PumpEvents();
    App_HighlightRow(row, true);
    App_PumpEvents();
    serial = FDUPrinterListBox->item(row)->text().toStdU16String();
    // Only a printer that reached `required`, and only the flash-mode device linked to it.
    idleSlot = app::IdleSlotOfRow(gFDUPrinterInfo.IdleModePrinters, row);
    return (idleSlot >= 0 && gFDUPrinterInfo.FDUStatus[idleSlot] == required)
               ? app::FindSelectedSlotBySerial(gFDUPrinterInfo.FlashModePrinters, serial)
               : -1;
}

void Form1::App_SetRowStatus(int row, const char* key) {
    const QString text = LookupString(key);
    FDUStatusListBox->setUpdatesEnabled(false);
    const QListWidgetItem* current = FDUStatusListBox->item(row);
    const bool highlighted = current != nullptr && current->isSelected();
    std::unique_ptr<QListWidgetItem> old{FDUStatusListBox->takeItem(row)};
    FDUStatusListBox->insertItem(row, text);
    if (QListWidgetItem* item = FDUStatusListBox->item(row)) {
        // The replaced item took its highlight with it; the row is still being worked on.
        item->setSelected(highlighted);
    }
    App_ShowRowStory(row);  // and its story
    FDUStatusListBox->setUpdatesEnabled(true);
    App_PumpEvents();
}

void Form1::App_Pause(std::uint32_t ms) {
    threads::BackgroundWorker::runAndWait([ms] { platform::current().sleepMs(ms); });
}
