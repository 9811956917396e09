// The message dialog as the operator meets it: its two faces, plain-text rendering of whatever a
// device or a failure said, the last-resort error box, and the hand-over from a worker thread.
#include "ui/dialog/ElidingLabel.h"
#include "ui/dialog/MessageDialog.h"

#include "BuildConstants.h"
#include "platform/fake/FakePlatform.h"
#include "threads/Threads.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>

namespace {

// Watches for the dialog; when one is open, runs `inspect` on it and closes it with OK.
class WhenDialogOpens {
public:
    // The constructor starts a 5 ms repeating timer that polls for the active modal widget. The
    // dialog under test runs its own modal event loop, and that loop still delivers these ticks,
    // so the test can reach the dialog while showUIMessage is blocked.
    explicit WhenDialogOpens(std::function<void(ui::UI_Message&)> inspect)
        : inspect_(std::move(inspect)) {
        // The timer is both the sender and the context object. The connection therefore ends when
        // this object and its timer go out of scope, and no polling carries over into later test
        // cases.
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            // qobject_cast gives null both when no modal widget is open and when the modal widget
            // is of another kind, so both cases take the early return.
            auto* dialog = qobject_cast<ui::UI_Message*>(QApplication::activeModalWidget());
            // A dialog that is constructed but not yet shown is skipped, so it is neither
            // inspected nor closed before it appears.
            if (dialog == nullptr || !dialog->isVisible()) {
                return;
            }
            // The count goes up before inspection, so a failing expectation inside inspect_ still
            // shows in seen(). Each dialog is counted once, because the click below closes it
            // before the next tick.
            ++seen_;
            inspect_(*dialog);
            // Clicking OK ends the dialog's modal loop, so the showUIMessage call in the test body
            // returns and the test goes on past it.
            dialog->findChild<QPushButton*>(QStringLiteral("UI_OkButton"))->click();
        });
        timer_.start(5);
    }
    // Tests compare this with 1 to prove that exactly one dialog opened for each show call.
    int seen() const { return seen_; }

private:
    std::function<void(ui::UI_Message&)> inspect_;
    QTimer timer_;
    int seen_ = 0;
};

// Finds a child by object name anywhere below the dialog. When none is found, it records a
// non-fatal failure naming the child and returns null.
template <typename T>
T* child(ui::UI_Message& dialog, const char* name) {
    T* found = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// The tab bar is hidden, so the object name of the current page is how the tests tell which face
// the dialog shows.
QString currentPage(ui::UI_Message& dialog) {
    return child<QTabWidget>(dialog, "MainTabControl")->currentWidget()->objectName();
}

// Set ZZ_DIALOG_SCREENSHOTS to a directory to keep a picture of each face (run under Xvfb with
// QT_QPA_PLATFORM=xcb to see the real window system's rendering).
void maybeScreenshot(ui::UI_Message& dialog, const char* name) {
    // When the variable is unset or empty, no picture is taken. QDir::filePath only builds the
    // path, so the directory must already exist.
    const QString dir = qEnvironmentVariable("ZZ_DIALOG_SCREENSHOTS");
    if (!dir.isEmpty()) {
        dialog.grab().save(QDir(dir).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
    }
}

// Share of clearly green and clearly red pixels in a picture.
struct Hues {
    int green = 0;
    int red = 0;
};
// The picture is converted to ARGB32 so that pixelColor reports alpha. Pixels below half opacity
// are skipped, so a transparent background counts as neither hue. A pixel counts as green when
// green exceeds red by more than 60: (40,200,40) is green, while (200,150,40) is neither, since
// 200 is not above 150+60.
Hues huesOf(const QPixmap& pixmap) {
    Hues hues;
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() < 128) {
                continue;
            }
            hues.green += c.green() > c.red() + 60 ? 1 : 0;
            hues.red += c.red() > c.green() + 60 ? 1 : 0;
        }
    }
    return hues;
}

// The dialog is given a visible parent window so that its centring over that window can be
// checked.
TEST(MessageDialog, MessageShowsTextWithOkAndTheProductCaption) {
    QWidget window;
    window.setGeometry(100, 120, 900, 600);
    window.show();

    // The CR LF pair in the text must split it into exactly two displayed lines.
    const QString text = QStringLiteral("ERROR: Firmware file mismatch!\r\nClosing tool");
    bool inspected = false;
    WhenDialogOpens closer([&](ui::UI_Message& dialog) {
        inspected = true;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("UI_Message"));
        EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_TRUE(dialog.isModal());
        EXPECT_EQ(dialog.size(), QSize(456, 287));  // 684 x 430 at 144 dpi
        // Centred over the window it belongs to (within Qt's rounding of odd sizes).
        EXPECT_LE((dialog.geometry().center() - window.geometry().center()).manhattanLength(), 3);

        auto* caption = child<QLabel>(dialog, "UI_CaptionLabel");
        // The caption is the build constant plus a fixed suffix; the second expectation pins the
        // constant's value for this build.
        EXPECT_EQ(caption->text(), QString::fromUtf16(FDU_PRODUCT_NAME) + QStringLiteral(" FDU"));
        EXPECT_EQ(caption->text(), QStringLiteral("NOL PKR6600u FDU"));
        EXPECT_EQ(caption->textFormat(), Qt::PlainText);
        EXPECT_FALSE(child<QLabel>(dialog, "pictureBox1")->pixmap().isNull());
        EXPECT_FALSE(child<QTabWidget>(dialog, "MainTabControl")->tabBar()->isVisible());
        EXPECT_EQ(currentPage(dialog), QStringLiteral("MessageTabPage"));

        auto* message = child<ui::ElidingLabel>(dialog, "UI_MessageLabel");
        EXPECT_EQ(message->text(), text);
        EXPECT_EQ(message->displayedLines(),
                  (QStringList{"ERROR: Firmware file mismatch!", "Closing tool"}));
        EXPECT_EQ(child<QPushButton>(dialog, "UI_OkButton")->text(), QStringLiteral("OK"));
        maybeScreenshot(dialog, "message");
    });
    // This call blocks in the dialog's modal loop until the closer clicks OK, which is why
    // inspected and seen() are checked only after it returns.
    ui::showUIMessage(ui::makeUIMessageInfo(ui::MSG_TYPE_MESSAGE, text, 0, 0, "printers updated"),
                      &window);
    EXPECT_TRUE(inspected);
    EXPECT_EQ(closer.seen(), 1);
}

// total and updated are the counts handed to makeUIMessageInfo, and resultMsg is the trailing
// words. line is the exact expected result line, and image is the expected indicator index.
struct ResultCase {
    int total;
    int updated;
    const char* resultMsg;
    const char* line;
    int image;
};

TEST(MessageDialog, ResultShowsCountsAndCheckMarkOnlyWhenAllWereUpdated) {
    // As the rows show, the line is "[updated/total]", two spaces, then resultMsg: total 2 and
    // updated 1 give "[1/2]  printers updated". The check mark appears only in rows where updated
    // equals total.
    const ResultCase cases[] = {
        {3, 3, "printers updated", "[3/3]  printers updated", ui::UI_Message::IMAGE_CHECK_MARK},
        {2, 1, "printers updated", "[1/2]  printers updated", ui::UI_Message::IMAGE_CROSS},
        {2, 0, "Drucker aktualisiert", "[0/2]  Drucker aktualisiert", ui::UI_Message::IMAGE_CROSS},
        // Words that look like a format placeholder stay as they are.
        {1, 1, "%1 updated", "[1/1]  %1 updated", ui::UI_Message::IMAGE_CHECK_MARK},
    };
    // Each case builds a fresh closer, so its timer and its seen() count belong to that case's
    // dialog alone.
    for (const ResultCase& c : cases) {
        const QString text = QStringLiteral("All selected printers have been updated.");
        WhenDialogOpens closer([&](ui::UI_Message& dialog) {
            EXPECT_EQ(currentPage(dialog), QStringLiteral("ResultTabPage"));
            EXPECT_EQ(child<ui::ElidingLabel>(dialog, "UI_ResultLabel")->text(), text);
            auto* line = child<QLabel>(dialog, "UI_UpdatedPrintersLabel");
            EXPECT_EQ(line->text(), QString::fromUtf8(c.line));
            EXPECT_EQ(line->textFormat(), Qt::PlainText);
            EXPECT_EQ(dialog.updatedImageIndex(), c.image);
            // The picture itself is checked, not just the index. The check mark needs more than
            // 100 clearly green pixels and no red ones; the cross needs the reverse.
            const Hues hues = huesOf(child<QLabel>(dialog, "UI_UpdatedPicBox")->pixmap());
            if (c.image == ui::UI_Message::IMAGE_CHECK_MARK) {
                EXPECT_GT(hues.green, 100);
                EXPECT_EQ(hues.red, 0);
            } else {
                EXPECT_GT(hues.red, 100);
                EXPECT_EQ(hues.green, 0);
            }
            // Only two cases are saved as pictures, one showing each indicator.
            if (c.updated == 1 && c.total == 2) {
                maybeScreenshot(dialog, "result-cross");
            } else if (c.total == 3) {
                maybeScreenshot(dialog, "result-check");
            }
        });
        ui::showUIMessage(ui::makeUIMessageInfo(ui::MSG_TYPE_RESULT, text, c.total, c.updated,
                                                QString::fromUtf8(c.resultMsg)));
        EXPECT_EQ(closer.seen(), 1) << c.line;
    }
}

TEST(MessageDialog, DeviceTextIsShownLiterallyAndLongTextIsCutOff) {
    // The serial mixes tags, a link and an entity. If the label rendered markup, the first
    // displayed line would not begin with the literal tags.
    const QString serial = QStringLiteral("<b>SN</b><a href=\"x\">1234</a>&lt;");
    // arg fills %1 once; the 40 repetitions then make the text far longer than the label can show.
    const QString longText =
        QStringLiteral("Printer [SN#:%1] did not answer. ").arg(serial).repeated(40);
    WhenDialogOpens closer([&](ui::UI_Message& dialog) {
        auto* message = child<ui::ElidingLabel>(dialog, "UI_MessageLabel");
        const QStringList lines = message->displayedLines();
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines.first().startsWith(QStringLiteral("Printer [SN#:<b>SN</b>")))
            << lines.first().toStdString();
        EXPECT_TRUE(lines.last().endsWith(QChar(0x2026))) << lines.last().toStdString();
        // The displayed lines times the line spacing must fit within the label's content height,
        // so no line is drawn partly outside it.
        EXPECT_LE(lines.size() * message->fontMetrics().lineSpacing(),
                  message->contentsRect().height());
        EXPECT_EQ(message->text(), longText);  // nothing lost, only cut in the view
    });
    ui::showUIMessage(ui::makeUIMessageInfo(ui::MSG_TYPE_MESSAGE, longText, 0, 0, {}));
    EXPECT_EQ(closer.seen(), 1);
}

// A type value that is neither message nor result leaves both text labels empty with the message
// page current, and only the caption is filled.
TEST(MessageDialog, UnknownTypeShowsOnlyTheCaption) {
    WhenDialogOpens closer([&](ui::UI_Message& dialog) {
        EXPECT_EQ(currentPage(dialog), QStringLiteral("MessageTabPage"));
        EXPECT_TRUE(child<ui::ElidingLabel>(dialog, "UI_MessageLabel")->text().isEmpty());
        EXPECT_TRUE(child<QLabel>(dialog, "UI_UpdatedPrintersLabel")->text().isEmpty());
        EXPECT_EQ(child<QLabel>(dialog, "UI_CaptionLabel")->text(), ui::messageCaption());
    });
    // Counts of 1 and 1 are passed, yet no result line may appear for this type.
    ui::showUIMessage(ui::makeUIMessageInfo(2, QStringLiteral("text"), 1, 1, {}));
    EXPECT_EQ(closer.seen(), 1);
}

// The third argument stands in for building the dialog. When it throws, showUIMessage must put the
// exception's text into the platform error box, which the fake records. ScopedPlatform installs
// the fake only for this scope.
TEST(MessageDialog, FailureFallsBackToTheFduToolBox) {
    platform::FakePlatform fake;
    platform::ScopedPlatform scoped(fake);
    // No dialog ever opens here, so no closer is needed and the call returns at once.
    ui::showUIMessage(
        ui::makeUIMessageInfo(ui::MSG_TYPE_MESSAGE, QStringLiteral("hello"), 0, 0, {}), nullptr,
        [](const ui::UI_MessageInfo&, QWidget*) {
            throw std::runtime_error("Error creating window handle.");
        });
    ASSERT_EQ(fake.errorBoxes().size(), 1u);
    EXPECT_EQ(fake.errorBoxes()[0].caption, u"FDU Tool");
    EXPECT_EQ(fake.errorBoxes()[0].text, u"Error creating window handle.");
}

// A worker's message is shown on the UI thread, and the worker stays blocked until the operator
// has closed the dialog: through the window's channel, and through showUIMessage itself.
TEST(MessageDialog, WorkerWaitsOnTheUiThreadUntilTheDialogIsClosed) {
    QThread* const uiThread = QThread::currentThread();
    QThread* handlerThread = nullptr;
    // The handler records the thread it runs on. It must be the UI thread even though show is
    // called from a worker.
    ui::UIMessageChannel channel([&](int type, const QString& text, int total, int updated) {
        handlerThread = QThread::currentThread();
        ui::showUIMessage(ui::makeUIMessageInfo(type, text, total, updated, {}));
    });
    // There are two ways in: through the channel, and through showUIMessage called directly off
    // the UI thread. Both must run the dialog on the UI thread and keep the caller blocked.
    const std::function<void(const QString&)> entries[] = {
        [&](const QString& text) { channel.show(ui::MSG_TYPE_MESSAGE, text, 0, 0); },
        [&](const QString& text) {
            ui::showUIMessage(ui::makeUIMessageInfo(ui::MSG_TYPE_MESSAGE, text, 0, 0, {}));
        },
    };
    for (const auto& entry : entries) {
        const QString text = QStringLiteral("Error: Could not load firmware resource file!");
        // It is atomic because the worker writes it while the UI thread reads it, both in the wait
        // loop and inside the closer.
        std::atomic<bool> returned{false};
        // It starts as true, so the expectation below fails if the closer never ran to overwrite
        // it.
        bool returnedWhileOpen = true;
        QThread* dialogThread = nullptr;
        QString shown;
        WhenDialogOpens closer([&](ui::UI_Message& dialog) {
            // Let the UI thread run on for a while with the dialog open: the worker must not.
            for (int i = 0; i < 20; ++i) {
                QCoreApplication::processEvents();
                QThread::yieldCurrentThread();
            }
            returnedWhileOpen = returned.load();
            dialogThread = dialog.thread();
            shown = child<ui::ElidingLabel>(dialog, "UI_MessageLabel")->text();
        });
        std::thread worker([&] {
            entry(text);
            returned = true;
        });
        // The UI thread must keep handling events, because the worker's request reaches it as an
        // event. WaitForMoreEvents sleeps until one arrives, and the closer's 5 ms ticks keep
        // waking this loop, so it sees returned turn true.
        while (!returned.load()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        worker.join();
        EXPECT_EQ(closer.seen(), 1);
        EXPECT_FALSE(returnedWhileOpen);
        EXPECT_EQ(dialogThread, uiThread);
        EXPECT_EQ(shown, text);
    }
    // Only the channel entry sets handlerThread, so this checks that the channel's handler ran on
    // the UI thread.
    EXPECT_EQ(handlerThread, uiThread);
}

// A message operation that throws on the UI thread is told in the "FDU Tool" box, and the worker
// that asked for it goes on.
TEST(MessageDialog, ChannelFailureIsShownInTheFduToolBoxAndTheWorkerGoesOn) {
    platform::FakePlatform fake;
    platform::ScopedPlatform scoped(fake);
    // The handler throws on the UI thread. The error must still reach the error box, and the
    // worker must still return from show.
    ui::UIMessageChannel channel([](int, const QString&, int, int) {
        throw std::runtime_error("Error creating window handle.");
    });
    bool wentOn = false;
    threads::BackgroundWorker worker(QStringLiteral("worker"), [&](int) {
        channel.show(ui::MSG_TYPE_MESSAGE, QStringLiteral("hello"));
        wentOn = true;
    });
    // waitWhileBusy returns once the body has finished, so wentOn being true shows that the worker
    // got past show after the failure.
    ASSERT_TRUE(worker.runWorkerAsync());
    worker.waitWhileBusy();
    EXPECT_TRUE(wentOn);
    ASSERT_EQ(fake.errorBoxes().size(), 1u);
    EXPECT_EQ(fake.errorBoxes()[0].caption, u"FDU Tool");
    EXPECT_EQ(fake.errorBoxes()[0].text, u"Error creating window handle.");
}

// Called on the UI thread itself, the handler runs before show returns and gets the arguments
// unchanged, so calls is already 1.
TEST(MessageDialog, ChannelOnTheUiThreadCallsStraightThrough) {
    int calls = 0;
    ui::UIMessageChannel channel([&](int type, const QString& text, int total, int updated) {
        ++calls;
        EXPECT_EQ(type, ui::MSG_TYPE_RESULT);
        EXPECT_EQ(text, QStringLiteral("done"));
        EXPECT_EQ(total, 2);
        EXPECT_EQ(updated, 1);
    });
    channel.show(ui::MSG_TYPE_RESULT, QStringLiteral("done"), 2, 1);
    EXPECT_EQ(calls, 1);
}

}  // namespace
