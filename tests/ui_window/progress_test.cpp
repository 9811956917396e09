// The progress page: its composition (the step row drawn over the foot of the status lists, CLOSE
// at the bottom), the transfer meter's arithmetic (whole percent reached, never back, never past
// 100, throughput over the recent past across the tick's wrap), and the bar beside the step label
// fed from the window's counter by its own timer.
#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTest>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <QTabWidget>

#include "ui/window/Design.h"

#include "ui/window/TransferProgress.h"
#include "ui/window/Widgets.h"
#include "window_fixture.h"

namespace {

using ui::window::dipF;
using ui::window::TransferMeter;
using ui::window::TransferReading;

// ZZ_SCREENSHOT_DIR: the window as Qt draws it and, where ImageMagick's `import` is installed, the
// whole screen as the X server shows it (run under Xvfb with QT_QPA_PLATFORM=xcb).
void saveScreenshots(QWidget* window, const QString& name) {
    const QString dir = qEnvironmentVariable("ZZ_SCREENSHOT_DIR");
    if (dir.isEmpty()) {
        return;
    }
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().save(QDir(dir).filePath(name + QStringLiteral("-window.png"))));
    QProcess import;
    import.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                            QDir(dir).filePath(name + QStringLiteral(".png"))});
    while (import.state() != QProcess::NotRunning) {
        QApplication::processEvents();  // the window keeps painting while it is taken
        import.waitForFinished(10);
    }
}

TEST_F(WindowTest, StepRowIsDrawnOverTheFootOfTheStatusListsWithCloseAtTheBottom) {
    ShowProgressPageMidTransfer();

    QWidget* page = window_->ProgressTabPage;
    const QRect lists = window_->Progress_TabLayoutPanel->geometry();
    const QRect steps = window_->Progress_UpdateTabLayoutPanel->geometry();
    const QRect close = window_->AppCloseButton->geometry();
    // Design pixels (144 dpi) in device-independent pixels, each rounded once.
    EXPECT_EQ(lists, QRect(0, 0, page->width(), qRound(dipF(397))));
    EXPECT_EQ(steps,
              QRect(0, qRound(dipF(397)) - qRound(dipF(15)), page->width(), qRound(dipF(55))));
    EXPECT_EQ(close, QRect(0, page->height() - qRound(dipF(67)), page->width(), qRound(dipF(67))));
    EXPECT_LE(steps.bottom(), close.top());
    // Drawn over the lists, not under them: the overlap shows the step row.
    const QPoint inOverlap(steps.left() + 2, lists.bottom() - 2);
    QWidget* shown = page->childAt(inOverlap);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown == window_->Progress_UpdateTabLayoutPanel ||
                window_->Progress_UpdateTabLayoutPanel->isAncestorOf(shown))
        << shown->objectName().toStdString();

    // For a look beside the design's numbers: the panels in device pixels of this screen.
    if (!qEnvironmentVariable("ZZ_SCREENSHOT_DIR").isEmpty()) {
        const qreal ratio = window_->devicePixelRatioF();
        for (QWidget* w : std::initializer_list<QWidget*>{page, window_->Progress_TabLayoutPanel,
                                                          window_->Progress_UpdateTabLayoutPanel,
                                                          window_->AppCloseButton}) {
            const QRect r(w->mapTo(window_.get(), QPoint(0, 0)), w->size());
            std::printf("%s at %d dpi: x %.1f y %.1f w %.1f h %.1f (in the page: y %.1f)\n",
                        qPrintable(w->objectName()), qRound(96 * ratio), r.x() * ratio,
                        r.y() * ratio, r.width() * ratio, r.height() * ratio,
                        w->mapTo(page, QPoint(0, 0)).y() * ratio);
        }
        saveScreenshots(window_.get(), QStringLiteral("progress-%1").arg(qRound(96 * ratio)));
    }
}

struct Step {
    std::uint64_t sent;
    std::uint64_t total;
    std::uint32_t tick;
    int percent;  // expected afterwards
};

TEST(TransferMeter, PercentIsWholePercentReachedNeverBackNeverPast100) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"rises in whole percent, 100 only when all went out",
         {{0, 1000, 10, 0},
          {9, 1000, 20, 0},
          {10, 1000, 30, 1},
          {999, 1000, 40, 99},
          {1000, 1000, 50, 100}}},
        {"a stale lower reading keeps the percentage",
         {{600, 1000, 10, 60}, {100, 1000, 20, 60}, {0, 1000, 30, 60}, {610, 1000, 40, 61}}},
        {"an unknown total keeps it too", {{500, 1000, 10, 50}, {0, 0, 20, 50}, {900, 0, 30, 50}}},
        {"more than the total is all of it", {{5000, 1000, 10, 100}, {2000, 1000, 20, 100}}},
        {"a package of 77 MB, byte by byte at its end",
         {{76'943'601, 76'943'602, 10, 99}, {76'943'602, 76'943'602, 20, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TransferMeter meter;
        meter.start(0);
        EXPECT_EQ(meter.reading().percent, 0);
        for (const Step& step : c.steps) {
            EXPECT_EQ(meter.sample(step.sent, step.total, step.tick).percent, step.percent)
                << step.sent << " of " << step.total;
        }
        meter.start(100);  // the next printer's transfer starts at 0 % again
        EXPECT_EQ(meter.reading().percent, 0);
        EXPECT_FALSE(meter.reading().megabytesPerSecond.has_value());
    }
}

TEST(TransferMeter, ThroughputIsTakenOverTheRecentPastAcrossTheTicksWrap) {
    TransferMeter meter;
    const std::uint32_t start = 0xFFFFFF00u;  // the 32-bit tick wraps 256 ms into the transfer
    meter.start(start);
    const std::uint64_t total = 100'000'000;
    // Too short a span for a figure.
    EXPECT_FALSE(meter.sample(400'000, total, start + 200).megabytesPerSecond.has_value());
    // 2 MB/s for 4 s.
    std::uint64_t sent = 400'000;
    std::uint32_t tick = start + 200;
    for (int i = 0; i < 40; ++i) {
        sent += 200'000;
        tick += 100;
        meter.sample(sent, total, tick);
    }
    ASSERT_TRUE(meter.reading().megabytesPerSecond.has_value());
    EXPECT_NEAR(*meter.reading().megabytesPerSecond, 2.0, 1e-9);
    // Then the printer slows to 0.5 MB/s: after a few seconds the figure is that of the present,
    // not the average since the start.
    for (int i = 0; i < 50; ++i) {
        sent += 50'000;
        tick += 100;
        meter.sample(sent, total, tick);
    }
    EXPECT_NEAR(*meter.reading().megabytesPerSecond, 0.5, 1e-9);
    // A stall shows as a falling figure, samples at one moment count once.
    for (int i = 0; i < 100; ++i) {
        meter.sample(sent, total, tick);
    }
    tick += 3000;
    EXPECT_NEAR(*meter.sample(sent, total, tick).megabytesPerSecond, 0.0, 1e-9);
}

TEST(WriteStallWatch, StalledOnlyAfter15sWithoutAByteWhileAWriteIsUnderWay) {
    using ui::window::WriteStallWatch;
    WriteStallWatch watch;
    const std::uint32_t start = 0xFFFFF000u;  // the tick wraps 4 s into the watch
    watch.start(start);
    // No write under way (none yet, all of it taken, or failed): never stalled, however long.
    EXPECT_FALSE(watch.sample(0, 0, false, start));
    EXPECT_FALSE(watch.sample(0, 0, false, start + 60000));
    EXPECT_FALSE(watch.sample(76, 76, false, start + 120000));

    // A write begins and takes nothing: 15 s on the tick, not a moment less.
    const std::uint32_t t = start + 200000;
    EXPECT_FALSE(watch.sample(0, 1000, true, t));
    EXPECT_FALSE(watch.sample(0, 1000, true, t + 14999));
    EXPECT_TRUE(watch.sample(0, 1000, true, t + 15000));
    EXPECT_TRUE(watch.stalled());
    // A byte taken: normal again, and the next 15 s count from there.
    EXPECT_FALSE(watch.sample(1, 1000, true, t + 20000));
    EXPECT_FALSE(watch.sample(1, 1000, true, t + 34999));
    EXPECT_TRUE(watch.sample(1, 1000, true, t + 35000));
    // Another write (the next command frame) counts afresh even from the same count.
    EXPECT_FALSE(watch.sample(1, 75, true, t + 36000));
    EXPECT_TRUE(watch.sample(1, 75, true, t + 51000));
    // A write that failed is no stall, whatever its counts.
    EXPECT_FALSE(watch.sample(1, 75, false, t + 90000));

    // Across the wrap of the 32-bit tick.
    watch.start(0xFFFFFFF0u);
    EXPECT_FALSE(watch.sample(5, 10, true, 0xFFFFFFF0u));
    EXPECT_FALSE(watch.sample(5, 10, true, 14000));
    EXPECT_TRUE(watch.sample(5, 10, true, 15000));
    watch.start(0);
    EXPECT_FALSE(watch.stalled());
}

TEST(TransferMeter, ReadingText) {
    EXPECT_EQ(ui::window::transferReadingText({}), QStringLiteral("0 %"));
    EXPECT_EQ(ui::window::transferReadingText({47, 11.25}),
              QStringLiteral("47 %  \u00b7  11.3 MB/s"));
    EXPECT_EQ(ui::window::transferReadingText({100, 0.04}),
              QStringLiteral("100 %  \u00b7  0.0 MB/s"));
    EXPECT_EQ(ui::window::transferReadingText({3, 250.4}), QStringLiteral("3 %  \u00b7  250 MB/s"));
}

TEST_F(WindowTest, TransferBarFollowsTheCounterWhileShownAndGoesWhenHidden) {
    window_->MainTabControl->setCurrentWidget(window_->ProgressTabPage);
    window_->Progress_UpdateStepsLabel->setText(QStringLiteral("Processing step: [2/3]"));
    ui::window::TransferBar* bar = window_->FhxSendProgressBar;
    EXPECT_TRUE(bar->isHidden());
    EXPECT_FALSE(window_->isSendProgressPolling());

    platform::WriteCounter& counter = seam().writeCounter();
    counter.onProgress(0, 0);
    seam().showSendProgress(true);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(window_->isSendProgressPolling());
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(bar->text(), QStringLiteral("0 %"));
    // The bar sits beside the step text, in the label's cell, and the text keeps clear of it.
    const QRect label = window_->Progress_UpdateStepsLabel->geometry();
    EXPECT_TRUE(label.contains(bar->geometry())) << "bar outside the step label's cell";
    EXPECT_LE(window_->Progress_UpdateStepsLabel->contentsRect().right(),
              bar->geometry().left() - label.left());
    EXPECT_EQ(window_->Progress_UpdateStepsLabel->visibleLines(),
              QStringList{QStringLiteral("Processing step: [2/3]")});

    // The window's own timer picks the counter up (no timing asserted: it is waited for).
    counter.onProgress(0, 4'000'000);
    fake_.advance(1000);
    counter.onProgress(1'000'000, 4'000'000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() == 25; }, 5000));
    EXPECT_EQ(bar->text(), QStringLiteral("25 %  \u00b7  1.0 MB/s"));

    // A reading that went back changes nothing; one past the end shows 100 %.
    counter.onProgress(500'000, 4'000'000);
    seam().refreshSendProgress();
    EXPECT_EQ(bar->value(), 25);
    counter.onProgress(9'000'000, 4'000'000);
    fake_.advance(1000);
    seam().refreshSendProgress();
    EXPECT_EQ(bar->value(), 100);

    seam().showSendProgress(false);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_FALSE(window_->isSendProgressPolling());
    EXPECT_EQ(window_->Progress_UpdateStepsLabel->contentsMargins(), QMargins());
    seam().refreshSendProgress();  // a poll that was already queued does nothing
    EXPECT_TRUE(bar->isHidden());

    // The next transfer starts at 0 % again.
    counter.onProgress(0, 0);
    seam().showSendProgress(true);
    EXPECT_EQ(bar->value(), 0);
    seam().showSendProgress(false);
}

// The stall line: after 15 s on the platform's tick without a byte it stands in the bar's place
// beside the step label, in the current language, and the bar comes back once data flows; in
// step [1/3] (no bar) it stands alone and goes when the command frame is taken.
TEST_F(WindowTest, StallLineTakesTheBarsPlaceWhileNoByteIsTakenForFifteenSeconds) {
    window_->MainTabControl->setCurrentWidget(window_->ProgressTabPage);
    window_->Progress_UpdateStepsLabel->setText(QStringLiteral("Processing step: [2/3]"));
    ui::window::TransferBar* bar = window_->FhxSendProgressBar;
    ui::window::TextLabel* stall = window_->PrinterStalledLabel;
    const QString english = QStringLiteral("Printer takes no data. Unplugging it ends its wait.");
    platform::WriteCounter& counter = seam().writeCounter();
    counter.onProgress(0, 0);
    seam().showSendProgress(true);
    counter.onProgress(0, 4'000'000);
    seam().refreshSendProgress();
    fake_.advance(14'999);
    seam().refreshSendProgress();
    EXPECT_TRUE(stall->isHidden());
    EXPECT_TRUE(bar->isVisible());
    fake_.advance(1);
    seam().refreshSendProgress();
    EXPECT_TRUE(stall->isVisible());
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(stall->text(), english);
    // Beside the step text, which stays whole, within the label's cell.
    const QRect label = window_->Progress_UpdateStepsLabel->geometry();
    EXPECT_TRUE(label.contains(stall->geometry())) << "stall line outside the step label's cell";
    EXPECT_LE(window_->Progress_UpdateStepsLabel->contentsRect().right(),
              stall->geometry().left() - label.left());
    EXPECT_EQ(window_->Progress_UpdateStepsLabel->visibleLines(),
              QStringList{QStringLiteral("Processing step: [2/3]")});

    // Data flows again: the bar is back with its reading.
    counter.onProgress(1'000'000, 4'000'000);
    seam().refreshSendProgress();
    EXPECT_TRUE(stall->isHidden());
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->value(), 25);
    seam().showSendProgress(false);
    EXPECT_TRUE(stall->isHidden());
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(window_->Progress_UpdateStepsLabel->contentsMargins(), QMargins());

    // Step [1/3] in German: a command frame that is not taken; no bar at any time.
    window_->App_LangButton_Handler();
    ASSERT_EQ(seam().languageIndex(), ui::LANGUAGE_DE);
    window_->Progress_UpdateStepsLabel->setText(QStringLiteral("Bearbeitungsschritt: [1/3]"));
    counter.onProgress(0, 0);
    seam().watchCommandWrite(true);
    EXPECT_TRUE(window_->isSendProgressPolling());
    counter.onProgress(0, 75);
    seam().refreshSendProgress();
    fake_.advance(15'000);
    seam().refreshSendProgress();
    EXPECT_TRUE(bar->isHidden());
    ASSERT_TRUE(stall->isVisible());
    EXPECT_EQ(stall->text(),
              QStringLiteral("Drucker nimmt nichts an. Abziehen beendet das Warten."));
    counter.onProgress(75, 75);
    seam().refreshSendProgress();
    EXPECT_TRUE(stall->isHidden());
    EXPECT_TRUE(bar->isHidden());
    seam().watchCommandWrite(false);
    EXPECT_FALSE(window_->isSendProgressPolling());
}

}  // namespace
