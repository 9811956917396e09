// Four printers, four stories, through the real Linux backend: one busy, one unplugged part-way
// through its package, one that comes back in flash mode under another serial number, one that
// behaves. The rows show the design's texts (three of them end "Error: Printer not found!"); each
// row's story says what happened to that printer and why, with the state code the printer reported,
// the bytes it took and the system's error, as the layers saw them.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QListWidget>
#include <QLocale>
#include <QStringList>

#include "form1/Form1.h"
#include "tests/e2e/e2e_fixture.h"
#include "tests/support/row_story.h"
#include "ui/window/Widgets.h"

namespace {

using e2e::UsblpTestbed;
namespace rows = e2e::rows;

class PrinterStories : public e2e::Fixture {
protected:
    // The fault matrix's printers and its scaled clock.
    PrinterStories()
        : Fixture(
              {.clock = UsblpTestbed::Clock::Manual,
               .speedUp = 20,
               .timing = {.leaveDelayMs = 1500, .restartDelayMs = 5000, .applyDelayMs = 25000}}) {}

    QStringList Story(int row) const { return RowStory(*form, row); }
};

TEST_F(PrinterStories, FourPrintersLeaveFourDifferentStories) {
    Add("E2E-BUSY", [](vprinter::Config& c) { c.faults.stateCode = 5; });
    const auto unplugged =
        Add("E2E-UNPLUG", [](vprinter::Config& c) { c.faults.unplugAtFraction = 0.38; });
    Add("E2E-RENAMED", [](vprinter::Config& c) { c.faults.returnSerial = "E2E-OTHER"; });
    Add("E2E-OK");
    Load();
    ASSERT_TRUE(WaitForEntries(4));
    CheckAll();

    form->App_StartButton_Handler();

    // The design's rows: only the row texts, no reason.
    EXPECT_EQ(history[0], rows::kNotSwitched);
    EXPECT_EQ(history[1], rows::kTransferFailed);
    EXPECT_EQ(history[2], rows::kNotFoundInFlashMode);
    EXPECT_EQ(history[3], rows::kUpdated);

    const QLocale english(QLocale::English);
    const e2e::Received took = ReceivedBy(unplugged);
    ASSERT_GT(took.packageBytes, 0u);
    ASSERT_LT(took.packageBytes, packageSize_);

    const QStringList busy = Story(0);
    const QStringList cut = Story(1);
    const QStringList renamed = Story(2);
    const QStringList healthy = Story(3);
    ASSERT_EQ(busy.size(), 4) << busy.join(u'\n').toStdString();
    ASSERT_EQ(cut.size(), 4) << cut.join(u'\n').toStdString();
    ASSERT_EQ(renamed.size(), 4) << renamed.join(u'\n').toStdString();
    ASSERT_EQ(healthy.size(), 4) << healthy.join(u'\n').toStdString();

    EXPECT_TRUE(busy[0].startsWith(QStringLiteral("E2E-BUSY (/dev/usb/lp")));
    EXPECT_EQ(
        busy[1],
        QStringLiteral("[1/3] Refused the flash-mode command (state code 0x05: CANCELING JOB)."));
    EXPECT_EQ(busy[2], QStringLiteral("[2/3] Not sent: the printer had not reached flash mode."));

    // The count is what the printer took, to the byte, and the reason is the kernel's.
    EXPECT_EQ(cut[1], QStringLiteral("[1/3] Left for flash mode 10 s after the command."));
    EXPECT_EQ(cut[2], QStringLiteral("[2/3] Stopped after %1 of %2 bytes (No such device).")
                          .arg(english.toString(static_cast<qulonglong>(took.packageBytes)),
                               english.toString(static_cast<qulonglong>(packageSize_))));
    EXPECT_EQ(cut[3], QStringLiteral("[3/3] Not waited for: it received no complete package."));

    EXPECT_EQ(
        renamed[2],
        QStringLiteral("[2/3] No flash-mode device with serial number E2E-RENAMED appeared."));

    EXPECT_EQ(healthy[2], QStringLiteral("[2/3] Took the whole package, %1 bytes.")
                              .arg(english.toString(static_cast<qulonglong>(packageSize_))));
    EXPECT_TRUE(healthy[3].startsWith(
        QStringLiteral("[3/3] Applied the firmware and switched off (gone after a wait of")));

    // Four different stories for four different printers.
    const QStringList all{busy.join(u'\n'), cut.join(u'\n'), renamed.join(u'\n'),
                          healthy.join(u'\n')};
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 4);
}

}  // namespace
