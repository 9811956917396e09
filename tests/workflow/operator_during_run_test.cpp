// What the operator sees and can do while an update run goes on: the transfer's progress beside
// the step label, a window that refuses to close, and a run started from the keyboard alone.
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>

#include <optional>

#include "tests/workflow/workflow_fixture.h"

namespace workflow_test {
namespace {

const QString kSending = QStringLiteral("Sending firmware file ...");
const QString kStoring = QStringLiteral("Storing and updating firmware ...");
const QString kFlashingTimeout = QStringLiteral("Error: Flashing timeout!");
const QString kCompleted = QStringLiteral("Firmware update: completed");

// One look at the progress bar.
struct Look {
    bool shown = false;
    int percent = 0;
    QString text;
};

class OperatorDuringRunTest : public WorkflowTest {
protected:
    Look LookAtProgress() {
        seam().refreshSendProgress();  // a poll now, as the window's timer does
        const ui::window::TransferBar* bar = form->FhxSendProgressBar;
        return {!bar->isHidden(), bar->value(), bar->text()};
    }

    // Slow printers: the fake clock moves with every write, so there is a throughput to show.
    static void Slow(vprinter::Config& config) { config.timing.writeBytesPerSecond = 2'000'000; }
    static void SlowAndPulledAtOneAndAHalfMiB(vprinter::Config& config) {
        Slow(config);
        config.faults.unplugAfterBytes = 3 * 512 * 1024;
    }
};

TEST_F(OperatorDuringRunTest, TransferProgressOnlyRisesStaysWithin100AndGoesWithTheTransfer) {
    const auto a = Attach("SN-A", Slow);
    Attach("SN-B", SlowAndPulledAtOneAndAHalfMiB);
    Load();
    Check(0);
    Check(1);
    EXPECT_TRUE(form->FhxSendProgressBar->isHidden());

    // Looks taken as often as the event loop turns during the run, one series per transfer.
    std::vector<std::vector<Look>> transfers;
    bool inTransfer = false;
    QTimer sampler;
    sampler.setInterval(0);
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        const Look look = LookAtProgress();
        if (look.shown && !inTransfer) {
            transfers.emplace_back();
        }
        inTransfer = look.shown;
        if (look.shown) {
            transfers.back().push_back(look);
        }
    });
    sampler.start();

    // The second printer is pulled out mid-transfer: the worker waits on its message while the
    // operator reads it, which is a moment the transfer is certainly under way.
    std::optional<Look> atMessage;
    form->setMessageRunner([&](const ui::UI_MessageInfo& info, QWidget*) {
        if (info.MsgType == ui::MSG_TYPE_MESSAGE) {
            atMessage = LookAtProgress();
            EXPECT_TRUE(form->isSendProgressPolling());
            // A picture of the page mid-transfer, for a look (run under Xvfb with
            // QT_QPA_PLATFORM=xcb for the real window system's rendering).
            const QString dir = qEnvironmentVariable("ZZ_SCREENSHOT_DIR");
            if (!dir.isEmpty()) {
                QApplication::processEvents();
                EXPECT_TRUE(form->grab().save(dir + QStringLiteral("/progress_transfer.png")));
            }
        }
        shown.push_back({info.MsgType, info.MessageStr, info.TotalPrinters, info.UpdatedPrinters,
                         statusLog.size()});
    });
    // Each transfer's outcome is written after the bar has gone.
    int outcomes = 0;
    onStatus = [&](const StatusChange& change) {
        if (change.text == kSending) {
            EXPECT_TRUE(form->FhxSendProgressBar->isHidden());  // not before the worker starts
        }
        if (change.text == kStoring || change.text == kFlashingTimeout) {
            ++outcomes;
            EXPECT_TRUE(form->FhxSendProgressBar->isHidden());
            EXPECT_FALSE(form->isSendProgressPolling());
            EXPECT_EQ(form->Progress_UpdateStepsLabel->contentsMargins(), QMargins());
        }
    };

    form->App_StartButton_Handler();
    sampler.stop();

    EXPECT_EQ(outcomes, 2);
    EXPECT_TRUE(ReceivedWholePackage(a));
    EXPECT_EQ(History(0).last(), kCompleted);
    EXPECT_EQ(History(1).last(), QStringLiteral("Error: Printer not found!"));

    // 1 MiB of the package had gone out when the printer was pulled: 49 %, and by then enough
    // of the fake clock had passed for a throughput.
    ASSERT_TRUE(atMessage.has_value());
    EXPECT_TRUE(atMessage->shown);
    const int expected = static_cast<int>(100 * (std::uint64_t{1} << 20) / package_.size());
    EXPECT_EQ(atMessage->percent, expected);
    EXPECT_TRUE(atMessage->text.startsWith(QString::number(expected) + QStringLiteral(" %")))
        << atMessage->text.toStdString();
    EXPECT_TRUE(atMessage->text.endsWith(QStringLiteral(" MB/s"))) << atMessage->text.toStdString();

    ASSERT_GE(transfers.size(), 1u);
    EXPECT_LE(transfers.size(), 2u);
    for (const std::vector<Look>& looks : transfers) {
        int previous = 0;
        for (const Look& look : looks) {
            EXPECT_GE(look.percent, previous);
            EXPECT_LE(look.percent, 100);
            previous = look.percent;
        }
    }
    EXPECT_TRUE(form->FhxSendProgressBar->isHidden());
    EXPECT_FALSE(form->isSendProgressPolling());
}

TEST_F(OperatorDuringRunTest, ClosingIsRefusedWhileTheRunGoesOnAndAllowedAfterIt) {
    const auto a = Attach("SN-A");
    Load();
    Check(0);
    int refusals = 0;
    onStatus = [&](const StatusChange& change) {
        if (change.text != kSending && change.text != kStoring) {
            return;
        }
        // The window manager's close (Alt+F4, the task bar) and close() alike.
        QCloseEvent event;
        QApplication::sendEvent(form.get(), &event);
        EXPECT_FALSE(event.isAccepted());
        EXPECT_FALSE(form->close());
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(form->isClosed());
        ++refusals;
    };

    form->App_StartButton_Handler();

    EXPECT_EQ(refusals, 2);
    EXPECT_TRUE(ReceivedWholePackage(a));
    EXPECT_EQ(History(0).last(), kCompleted);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].type, ui::MSG_TYPE_RESULT);
    EXPECT_EQ(shown[0].updated, 1);

    // After the run the window closes again (as its CLOSE button does).
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(form->isClosed());
}

TEST_F(OperatorDuringRunTest, ARunStartedWithTheKeyboardAlone) {
    const auto a = Attach("SN-A");
    const auto b = Attach("SN-B");
    Load();
    QApplication::setActiveWindow(form.get());
    ui::window::CheckedListBox* list = form->SupportedPrinterCheckedListBox;

    // The printer list has the focus first; Down moves to the second printer, Space checks it.
    EXPECT_EQ(QApplication::focusWidget(), list);
    auto press = [](QWidget* to, int key) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(to, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(to, &up);
    };
    press(list, Qt::Key_Down);
    press(list, Qt::Key_Space);
    EXPECT_EQ(list->checkedIndices(), std::vector<int>{1});

    // Tab reaches START, and Enter starts the run.
    press(list, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form->StartButton);
    press(form->StartButton, Qt::Key_Return);

    EXPECT_EQ(Serials(), QStringList{"SN-B"});
    EXPECT_TRUE(ReceivedNothing(a));
    EXPECT_TRUE(ReceivedWholePackage(b));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].type, ui::MSG_TYPE_RESULT);
    EXPECT_EQ(shown[0].updated, 1);
}

}  // namespace
}  // namespace workflow_test
