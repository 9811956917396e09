// Printer-class devices present that do not open: the line under the printer list that tells how
// many, why and what helps, its log lines, and the periodic look at them while it is shown.

#include <QLoggingCategory>

#include <string>
#include <vector>

#include "app/Diagnostics.h"
#include "app/UnopenedPrinters.h"
#include "platform/Platform.h"
#include "form1/Form1.h"
#include "printer/Printer.h"
#include "ui/window/ShrinkingTextLabel.h"
#include "ui/window/Widgets.h"

namespace {

// Picks the text for the reason line. The two permission reasons have separate Windows texts,
// chosen at compile time. InUse, and any value not listed, share the in-use text.
const char* ReasonKey(app::UnopenedReason reason) {
#ifdef _WIN32
    constexpr bool kWindows = true;
#else
    constexpr bool kWindows = false;
#endif
    switch (reason) {
        case app::UnopenedReason::NoPermission:
            return kWindows ? ui::StrRes_NotOpenedNoPermissionWindows
                            : ui::StrRes_NotOpenedNoPermission;
        case app::UnopenedReason::NoPermissionOrInUse:
            return kWindows ? ui::StrRes_NotOpenedNoPermissionOrInUseWindows
                            : ui::StrRes_NotOpenedNoPermissionOrInUse;
        case app::UnopenedReason::InUse:
            break;
    }
    return ui::StrRes_NotOpenedInUse;
}

}  // namespace

// Every device of the last listing that did not open is logged. Those that count as unopened go
// out as warnings, the rest at debug level. Only the counted ones replace the remembered list that
// the line is drawn from.
void Form1::App_ShowUnopenedPrinters() {
    const std::vector<UnopenedDevice>& unopened = UnopenedDevicesOfLastEnumeration();
    std::vector<UnopenedDevice> counted = app::CountedUnopenedDevices(unopened);
    for (const UnopenedDevice& d : unopened) {
        if (app::CountsAsUnopened(d.failure)) {
            qCWarning(app::lcDevices()).nospace()
                << "Printer-class device " << app::toQString(d.path)
                << " does not open: " << QString::fromStdString(d.error.message) << " (error "
                << d.error.code << ", " << platform::openFailureName(d.failure) << ")";
        } else {
            qCDebug(app::lcDevices()).nospace()
                << "Printer-class device " << app::toQString(d.path)
                << " did not open while listing: " << QString::fromStdString(d.error.message)
                << " (error " << d.error.code << ", " << platform::openFailureName(d.failure)
                << ")";
        }
    }
    // This compares against the previous list before it is replaced. The info line is therefore
    // written once, when the shown devices drop to none.
    if (counted.empty() && !gUnopenedPrinters.empty()) {
        qCInfo(app::lcDevices())
            << "No printer-class device present is refused or held by another program any more";
    }
    gUnopenedPrinters = std::move(counted);
    App_ShowUnopenedPrintersLine();
}

void Form1::App_ShowUnopenedPrintersLine() {
    // The line is hidden and the recheck stops when nothing is counted or when listing is blocked
    // during a run.
    if (gUnopenedPrinters.empty() || g_BlockUsbEnumeration != 0) {
        gUnopenedRecheckTimer.stop();
        UnopenedPrintersLabel->hide();
        UnopenedPrintersLabel->setFittedText(QString());
        return;
    }
    const QString reason = LookupString(ReasonKey(app::UnopenedReasonOf(gUnopenedPrinters)));
    const auto count = static_cast<qsizetype>(gUnopenedPrinters.size());
    // One device uses the singular text with only the reason. Three devices use the plural text
    // with "3" and the reason.
    const QString text =
        count == 1 ? LookupString(ui::StrRes_OnePrinterNotOpened).arg(reason)
                   : LookupString(ui::StrRes_PrintersNotOpened).arg(QString::number(count), reason);
    UnopenedPrintersLabel->setFittedText(text);
    UnopenedPrintersLabel->show();
    // The timer is started only when idle, so a redraw does not push back a look that is already
    // due.
    if (!gUnopenedRecheckTimer.isActive()) {
        gUnopenedRecheckTimer.start();
    }
}

void Form1::App_RecheckUnopenedPrinters() {
    // The timer stops once nothing is counted, listing is blocked or the window has closed. Only
    // the line's redraw starts it again.
    if (gUnopenedPrinters.empty() || g_BlockUsbEnumeration != 0 || closed_) {
        gUnopenedRecheckTimer.stop();
        return;
    }
    // A refresh under way finds out for itself; the next look comes in due time.
    if (gUSBPnPDetected != 0 || !app::UnopenedDevicesChanged(gUnopenedPrinters)) {
        return;
    }
    // The refresh a device notice would cause, under the same guard. No device came or went, so
    // it takes nothing from the operator: every printer checked before is checked again, found
    // by its serial number and its device.
    struct Checked {
        std::u16string serial;
        std::u16string path;
    };
    // The rebuild below clears every check mark. The checked printers are kept here as
    // serial-and-path pairs so they can be found again.
    std::vector<Checked> checked;
    const USBPrinterClassDeviceInfo& idle = gFDUPrinterInfo.IdleModePrinters;
    for (const int index : SupportedPrinterCheckedListBox->checkedIndices()) {
        if (index >= 0 && index < idle.DeviceCount && index < MAX_PRINTER_DEVICES) {
            const auto slot = static_cast<std::size_t>(index);
            checked.push_back({std::u16string(idle.SerialNumber[slot].view()),
                               std::u16string(idle.DevicePath[slot].view())});
        }
    }
    // This sets the flag as a device notice would. App_USBEvent_Handler resets it to 0 when the
    // refresh is done.
    gUSBPnPDetected = 1;
    App_USBEvent_Handler();
    const int entries = SupportedPrinterCheckedListBox->count();
    // An entry is checked again only when both its serial number and its path match a saved pair.
    // A printer listed under another path stays unchecked.
    for (int index = 0; index < entries && index < idle.DeviceCount && index < MAX_PRINTER_DEVICES;
         ++index) {
        const auto slot = static_cast<std::size_t>(index);
        for (const Checked& c : checked) {
            if (c.serial == idle.SerialNumber[slot].view() &&
                c.path == idle.DevicePath[slot].view()) {
                SupportedPrinterCheckedListBox->setEntryChecked(index, true);
            }
        }
    }
}

// The counted list is emptied and then the line is redrawn, which hides the line and stops the
// recheck timer.
void Form1::App_HideUnopenedPrinters() {
    gUnopenedPrinters.clear();
    App_ShowUnopenedPrintersLine();
}
