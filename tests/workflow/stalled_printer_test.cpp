// A printer that stops taking data during a run. The design gives the writes no time limit, and
// that stays: nothing times out and nothing is aborted. After 15 s without a byte (on the
// platform's tick) the line beside the step label tells the operator that the printer takes no
// data and that unplugging it ends the wait; it goes again when data flows. The printers here
// hold their writes on the fake bus until the test passes them, lifts the hold or unplugs them.
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "firmware/Transfer.h"
#include "tests/workflow/workflow_fixture.h"

namespace workflow_test {
namespace {

const QString kStallEn = QStringLiteral("Printer takes no data. Unplugging it ends its wait.");
const QString kStallDe = QStringLiteral("Drucker nimmt nichts an. Abziehen beendet das Warten.");

class StalledPrinterTest : public WorkflowTest {
protected:
    // One poll now, as the window's timer does; whether the stall line is up.
    bool StallLineShown() {
        seam().refreshSendProgress();
        return form->PrinterStalledLabel->isVisible();
    }

    // The run, driven from the UI thread while it waits for its workers: each stage runs once
    // its condition holds, in order. A stage that does not come within 10 s fails the test and
    // lets the printers' writes go, so that the run can end.
    struct Stage {
        std::function<bool()> ready;
        std::function<void()> act;
    };
    void RunWith(std::vector<Stage> stages, platform::FakePlatform::PrinterId held) {
        std::size_t next = 0;
        bool inStage = false;
        QElapsedTimer waited;
        waited.start();
        QTimer driver;
        driver.setInterval(1);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            if (inStage || next >= stages.size()) {
                return;
            }
            if (stages[next].ready()) {
                inStage = true;
                stages[next++].act();
                inStage = false;
                waited.restart();
            } else if (waited.elapsed() > 10000) {
                ADD_FAILURE() << "stage " << next << " did not come";
                next = stages.size();
                fake.holdWrites(held, false);
            }
        });
        driver.start();
        form->App_StartButton_Handler();
        driver.stop();
        EXPECT_EQ(next, stages.size()) << "the run ended before every stage had come";
    }

    // The screen as it is, when ZZ_SCREENSHOT_DIR names a directory (run under Xvfb with
    // QT_QPA_PLATFORM=xcb): the root window, as `import -window root` sees it.
    void Screenshot(const QString& name) {
        const QString dir = qEnvironmentVariable("ZZ_SCREENSHOT_DIR");
        if (dir.isEmpty()) {
            return;
        }
        for (int i = 0; i < 30; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(10);
        }
        EXPECT_EQ(QProcess::execute(QStringLiteral("import"),
                                    {QStringLiteral("-window"), QStringLiteral("root"),
                                     dir + QLatin1Char('/') + name}),
                  0);
    }

    // The printer's package writes wait from its first one on (held once its row shows "Sending
    // firmware file ...", before the worker writes).
    void HoldPackageWrites(platform::FakePlatform::PrinterId id) {
        onStatus = [this, id](const StatusChange& change) {
            if (change.text == QStringLiteral("Sending firmware file ...")) {
                fake.holdWrites(id, true);
            }
        };
    }

    void ExpectCloseRefused() {
        QCloseEvent event;
        QApplication::sendEvent(form.get(), &event);
        EXPECT_FALSE(event.isAccepted());
    }
};

// Step [2/3]: the package stops going out; the line comes after 15 s, goes when a piece is taken,
// comes again, and unplugging the printer ends the wait for it with the design's texts.
TEST_F(StalledPrinterTest, PackageTransferShowsTheWayOutAndUnpluggingEndsTheWait) {
    const auto a = Attach("SN-A");
    Load();
    Check(0);
    HoldPackageWrites(a);
    bool stallDuringMessage = true;
    form->setMessageRunner([&](const ui::UI_MessageInfo& info, QWidget*) {
        if (info.MsgType == ui::MSG_TYPE_MESSAGE) {
            fake.advance(20000);  // the operator reads the message: no write is under way
            stallDuringMessage = StallLineShown();
        }
        shown.push_back({info.MsgType, info.MessageStr, info.TotalPrinters, info.UpdatedPrinters,
                         statusLog.size()});
    });
    const platform::WriteCounter& counter = seam().writeCounter();
    const ui::window::TransferBar* bar = form->FhxSendProgressBar;

    RunWith({{[&] { return fake.writesWaiting(a) == 1; },
              [&] {
                  EXPECT_TRUE(form->Progress_UpdateStepsLabel->text().endsWith(u"[2/3]"));
                  EXPECT_FALSE(StallLineShown());
                  fake.advance(14'999);
                  EXPECT_FALSE(StallLineShown());
                  EXPECT_TRUE(bar->isVisible());
                  EXPECT_TRUE(bar->text().startsWith(QStringLiteral("0 %")))
                      << bar->text().toStdString();
                  fake.advance(1);
                  EXPECT_TRUE(StallLineShown());
                  EXPECT_TRUE(bar->isHidden());
                  EXPECT_EQ(form->PrinterStalledLabel->text(), kStallEn);
                  EXPECT_EQ(form->PrinterStalledLabel->visibleLines().join(u' '), kStallEn)
                      << "the line is cut off";
                  Screenshot(QStringLiteral("stall-en.png"));
                  ExpectCloseRefused();  // the design's behaviour stays
                  fake.passWrites(a);    // one piece goes out, the next is held again
              }},
             {[&] {
                  return fake.writesWaiting(a) == 1 &&
                         counter.sent() == firmware::kFirstTransferPieceBytes;
              },
              [&] {
                  EXPECT_FALSE(StallLineShown());  // data flowed: back to the bar
                  EXPECT_TRUE(bar->isVisible());
                  EXPECT_EQ(bar->value(), static_cast<int>(counter.sent() * 100 / counter.total()));
                  fake.advance(15'000);
                  EXPECT_TRUE(StallLineShown());
                  fake.unplugPrinter(a);  // the way out
              }}},
            a);

    EXPECT_FALSE(stallDuringMessage);
    EXPECT_TRUE(form->PrinterStalledLabel->isHidden());
    EXPECT_FALSE(form->isSendProgressPolling());
    EXPECT_EQ(History(0), (QStringList{"Idle mode", "Setting to flash mode ...", "Flash mode",
                                       "Sending firmware file ...", "Error: Flashing timeout!",
                                       "Error: Printer not found!"}));
    EXPECT_EQ(fake.printer(a).packageBytesReceived(), firmware::kFirstTransferPieceBytes);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, QStringLiteral("No such device"));
    EXPECT_EQ(shown[1].type, ui::MSG_TYPE_RESULT);
    EXPECT_EQ(shown[1].total, 1);
    EXPECT_EQ(shown[1].updated, 0);
}

// A printer that takes the package slowly, every write returning once the printer has taken its
// bytes, never gets the line: its progress moves whenever it takes a piece, and the pieces of a
// slow printer are small. The test holds each write, looks at the window as its poll would, lets
// the time pass that the printer needs for the write, looks again at that worst moment, then lets
// the write go.
class SlowPrinterTest : public StalledPrinterTest,
                        public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(SlowPrinterTest, TakingDataSlowlyIsNeverShownAsStalled) {
    const std::uint32_t bytesPerSecond = GetParam();
    const auto a = Attach("SN-A");
    Load();
    Check(0);
    HoldPackageWrites(a);
    const platform::WriteCounter& counter = seam().writeCounter();
    std::optional<std::uint64_t> passedAt;  // the count when the last write was let go
    int pieces = 0;
    int stalledPieces = 0;
    QTimer driver;
    driver.setInterval(1);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (fake.writesWaiting(a) != 1 || (passedAt && counter.sent() == *passedAt)) {
            return;
        }
        const std::uint64_t bytes = fake.bytesWaiting(a);
        StallLineShown();  // the poll as the write begins, then at its end
        fake.advance(static_cast<std::uint32_t>(bytes * 1000 / bytesPerSecond));
        stalledPieces += StallLineShown() ? 1 : 0;
        passedAt = counter.sent();
        ++pieces;
        fake.passWrites(a);
    });
    driver.start();
    form->App_StartButton_Handler();
    driver.stop();

    EXPECT_EQ(stalledPieces, 0) << "of " << pieces << " pieces";
    EXPECT_TRUE(ReceivedWholePackage(a));
    EXPECT_EQ(History(0).last(), QStringLiteral("Firmware update: completed"));
}

INSTANTIATE_TEST_SUITE_P(Paces, SlowPrinterTest, ::testing::Values(40'000u, 4'000u),
                         [](const auto& p) { return std::to_string(p.param / 1000) + "KBps"; });

// Step [1/3] in German: a command frame that is not taken gets the same line, which goes when
// the frame is taken; once the printer takes data again, the run goes on to its end.
TEST_F(StalledPrinterTest, CommandFrameShowsTheWayOutInTheCurrentLanguage) {
    const auto a = Attach("SN-A");
    Load();
    form->App_LangButton_Handler();
    ASSERT_EQ(seam().languageIndex(), ui::LANGUAGE_DE);
    Check(0);
    fake.holdWrites(a, true);
    const platform::WriteCounter& counter = seam().writeCounter();

    RunWith({{[&] { return fake.writesWaiting(a) == 1; },
              [&] {
                  EXPECT_EQ(form->Progress_UpdateStepsLabel->text(),
                            QStringLiteral("Bearbeitungsschritt: [1/3]"));
                  EXPECT_FALSE(StallLineShown());
                  EXPECT_EQ(counter.total(), 75u);  // "ds2.set 79744, 1;" framed
                  fake.advance(15'000);
                  EXPECT_TRUE(StallLineShown());
                  EXPECT_TRUE(form->FhxSendProgressBar->isHidden());
                  EXPECT_EQ(form->PrinterStalledLabel->text(), kStallDe);
                  EXPECT_EQ(form->PrinterStalledLabel->visibleLines().join(u' '), kStallDe)
                      << "the line is cut off";
                  Screenshot(QStringLiteral("stall-de.png"));
                  ExpectCloseRefused();
                  fake.passWrites(a);  // the first frame is taken, the second is held
              }},
             {[&] { return fake.writesWaiting(a) == 1 && counter.total() == 76u; },
              [&] {
                  EXPECT_FALSE(StallLineShown());
                  fake.advance(15'000);
                  EXPECT_TRUE(StallLineShown());
                  fake.holdWrites(a, false);  // the printer takes data again
              }}},
            a);

    EXPECT_TRUE(form->PrinterStalledLabel->isHidden());
    EXPECT_FALSE(form->isSendProgressPolling());
    EXPECT_EQ(fake.printer(a).commands(),
              (std::vector<std::string>{"ds2.set 79744, 1;", "udw.srec_download;"}));
    EXPECT_TRUE(ReceivedWholePackage(a));
    EXPECT_EQ(History(0).last(), QStringLiteral("Firmware-Update: abgeschlossen"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].type, ui::MSG_TYPE_RESULT);
    EXPECT_EQ(shown[0].updated, 1);
}

}  // namespace
}  // namespace workflow_test
