// Form1's write progress beside the step label: the bar while a package goes out, and the stall
// line while a printer takes no data, for a package and a command frame alike.
#include <QFontMetrics>

#include <algorithm>

#include "platform/Platform.h"
#include "form1/Form1.h"
#include "ui/window/Design.h"
#include "ui/window/Widgets.h"

void Form1::App_ShowSendProgress(bool param_Show) {
    if (param_Show) {
        gFhxSendMeter.start(platform::current().tickMs());
        FhxSendProgressBar->showReading(gFhxSendMeter.reading());
    }
    App_WatchPrinterWrites(param_Show, param_Show);
}

void Form1::App_WatchCommandWrite(bool param_Watch) {
    App_WatchPrinterWrites(param_Watch, false);
}

void Form1::App_WatchPrinterWrites(bool param_Watch, bool param_ShowBar) {
    gSendProgressShown = param_Watch && param_ShowBar;
    gWriteStallWatch.start(platform::current().tickMs());
    App_ShowStepLine(false);
    if (param_Watch) {
        gFhxSendProgressTimer.start();
    } else {
        gFhxSendProgressTimer.stop();
    }
}

void Form1::App_RefreshSendProgress() {
    if (!gFhxSendProgressTimer.isActive()) {
        return;  // a poll that was already queued when the watch ended
    }
    const std::uint64_t sent = gPrinterWriteProgress.sent();
    const std::uint64_t total = gPrinterWriteProgress.total();
    const std::uint32_t tick = platform::current().tickMs();
    if (gSendProgressShown) {
        FhxSendProgressBar->showReading(gFhxSendMeter.sample(sent, total, tick));
    }
    const bool stalled =
        gWriteStallWatch.sample(sent, total, gPrinterWriteProgress.underWay(), tick);
    if (stalled != PrinterStalledLabel->isVisible()) {
        App_ShowStepLine(stalled);
    }
}

// What stands beside the step label: the stall line, else the bar while a package goes out, else
// nothing. The step label keeps its text clear of either.
void Form1::App_ShowStepLine(bool param_Stalled) {
    using ui::window::dip;
    int reserved = 0;
    if (param_Stalled) {
        // The room right of the step text, in the current language (read when it is shown).
        const int gap = dip(12);
        const int room = Progress_UpdateStepsLabel->width() - gap - dip(12) -
                         Progress_UpdateStepsLabel->fontMetrics().horizontalAdvance(
                             Progress_UpdateStepsLabel->text());
        const QString text = LookupString(ui::StrRes_PrinterNotTakingData);
        const QSize size(std::max(room, 0), Progress_UpdateTabLayoutPanel->height());
        // The whole text in that room: its font shrinks from 9 pt to no less than 7 pt until the
        // wrapped lines fit (the languages differ in length, and so do the step texts).
        QFont font = PrinterStalledLabel->font();
        for (double points = 9.0;; points -= 0.5) {
            font.setPointSizeF(points);
            const QRect needed = QFontMetrics(font, PrinterStalledLabel)
                                     .boundingRect(QRect(QPoint(), size), Qt::TextWordWrap, text);
            if (points <= 7.0 ||
                (needed.width() <= size.width() && needed.height() <= size.height())) {
                break;
            }
        }
        PrinterStalledLabel->setFont(font);
        PrinterStalledLabel->setText(text);
        PrinterStalledLabel->setFixedSize(size);
        reserved = PrinterStalledLabel->width() + gap;
    } else if (gSendProgressShown) {
        reserved = FhxSendProgressBar->width() + dip(9);
    }
    FhxSendProgressBar->setVisible(gSendProgressShown && !param_Stalled);
    PrinterStalledLabel->setVisible(param_Stalled);
    Progress_UpdateStepsLabel->setContentsMargins(0, 0, reserved, 0);
}
