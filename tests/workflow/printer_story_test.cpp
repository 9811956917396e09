// Each printer's story on the progress page: after a run, every row's tooltip and accessible
// description tell what each step met, with the reason the layers reported, and the diagnostics
// carry the same, one line per printer per step.
#include <QAccessible>
#include <QLocale>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <QToolTip>

#include <cerrno>

#include "tests/support/row_story.h"
#include "tests/workflow/workflow_fixture.h"

namespace workflow_test {
namespace {

std::string S(const QString& text) {
    return text.toStdString();
}

struct CapturedLog {
    struct Line {
        QtMsgType type;
        QString text;
    };
    static inline std::vector<Line> lines;
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (QLatin1String(context.category) == QLatin1String("zazizozed.devices")) {
            lines.push_back({type, text});
        }
    }
};

class PrinterStoryTest : public WorkflowTest {
protected:
    // The run, with the diagnostics captured.
    void Run() {
        CapturedLog::lines.clear();
        const QtMessageHandler previous = qInstallMessageHandler(&CapturedLog::handler);
        form->App_StartButton_Handler();
        qInstallMessageHandler(previous);
    }

    QStringList Story(int row) const { return RowStory(*form, row); }

    // Loads the window, checks its first printer, runs, and tells that row's story.
    QStringList RunFirst() {
        Load();
        Check(0);
        Run();
        return Story(0);
    }

    // The log lines about one printer.
    static std::vector<CapturedLog::Line> LogOf(const QString& serial) {
        std::vector<CapturedLog::Line> mine;
        for (const auto& line : CapturedLog::lines) {
            if (line.text.contains(QStringLiteral("\"%1\"").arg(serial))) {
                mine.push_back(line);
            }
        }
        return mine;
    }

    QString Bytes(std::uint64_t n, QLocale::Language language = QLocale::English) const {
        return QLocale(language).toString(static_cast<qulonglong>(n));
    }
};

struct StoryCase {
    const char* name;
    void (*tweak)(vprinter::Config&);
    // The story's lines after the heading, with {size} for the package's size in bytes.
    std::vector<const char*> lines;
    std::vector<bool> failed;  // per step: logged as a warning (true) or as information
};

// Lines several cases share.
constexpr const char* kLeft = "[1/3] Left for flash mode 10 s after the command.";
constexpr const char* kWhole = "[2/3] Took the whole package, {size} bytes.";
constexpr const char* kNotSent = "[2/3] Not sent: the printer had not reached flash mode.";
constexpr const char* kNotFound = "[2/3] No flash-mode device with serial number SN-A appeared.";
constexpr const char* kNotWaited = "[3/3] Not waited for: it received no complete package.";

const StoryCase kStoryCases[] = {
    {"Completes",
     nullptr,
     {kLeft, kWhole, "[3/3] Applied the firmware and switched off (gone after a wait of 60 s)."},
     {false, false, false}},
    {"RefusesTheCommandWhileBusy",
     [](vprinter::Config& c) { c.faults.stateCode = 5; },
     {"[1/3] Refused the flash-mode command (state code 0x05: CANCELING JOB).", kNotSent,
      kNotWaited},
     {true, true, true}},
    {"ReportsNoState",
     [](vprinter::Config& c) { c.faults.noStateField = true; },
     {"[1/3] Reported no state code, so the flash-mode command was not sent.", kNotSent,
      kNotWaited},
     {true, true, true}},
    {"NeverLeavesTheBus",
     [](vprinter::Config& c) { c.faults.neverLeaves = true; },
     {"[1/3] Took the flash-mode command but was still on the bus 20 s later.", kNotSent,
      kNotWaited},
     {true, true, true}},
    {"NeverReturns",
     [](vprinter::Config& c) { c.faults.neverReturns = true; },
     {kLeft, kNotFound, kNotWaited},
     {false, true, true}},
    {"ReturnsWithAnotherSerialNumber",
     [](vprinter::Config& c) { c.faults.returnSerial = "SN-Z"; },
     {kLeft, kNotFound, kNotWaited},
     {false, true, true}},
    {"UnpluggedDuringTheTransfer",
     [](vprinter::Config& c) { c.faults.unplugAfterBytes = (std::uint64_t{1} << 20) + 5; },
     {kLeft, "[2/3] Stopped after 1,048,581 of {size} bytes (No such device).", kNotWaited},
     {false, true, true}},
    {"NeverSwitchesOff",
     [](vprinter::Config& c) { c.faults.neverSwitchesOff = true; },
     {kLeft, kWhole, "[3/3] Still reachable after a wait of 190 s."},
     {false, false, true}},
};

class StoryTable : public PrinterStoryTest, public ::testing::WithParamInterface<StoryCase> {};

TEST_P(StoryTable, EachRowTellsWhatItsStepsMetAndTheLogSaysTheSame) {
    const StoryCase& c = GetParam();
    Attach("SN-A", c.tweak);
    Attach("SN-B");
    Load();
    Check(0);
    Check(1);
    Run();

    const QStringList story = Story(0);
    ASSERT_EQ(story.size(), static_cast<qsizetype>(c.lines.size() + 1))
        << story.join(u'\n').toStdString();
    EXPECT_TRUE(story[0].startsWith(QStringLiteral("SN-A ("))) << story[0].toStdString();
    for (std::size_t k = 0; k < c.lines.size(); ++k) {
        const QString line =
            QString::fromUtf8(c.lines[k]).replace(QStringLiteral("{size}"), Bytes(package_.size()));
        EXPECT_EQ(S(story[static_cast<qsizetype>(k + 1)]), S(line));
    }
    // The healthy printer beside it tells its own, complete story.
    EXPECT_TRUE(Story(1).last().startsWith(
        QStringLiteral("[3/3] Applied the firmware and switched off (gone after a wait of")));

    // One log line per step, in English, with the device, at warning level for a failure.
    const auto log = LogOf(QStringLiteral("SN-A"));
    ASSERT_EQ(log.size(), c.lines.size());
    for (std::size_t k = 0; k < log.size(); ++k) {
        EXPECT_EQ(log[k].type, c.failed[k] ? QtWarningMsg : QtInfoMsg) << log[k].text.toStdString();
        EXPECT_TRUE(log[k].text.contains(story[static_cast<qsizetype>(k + 1)]))
            << log[k].text.toStdString();
        EXPECT_TRUE(log[k].text.contains(QStringLiteral("fake:"))) << log[k].text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, StoryTable, ::testing::ValuesIn(kStoryCases),
                         [](const auto& param) { return std::string(param.param.name); });

// A printer that cannot be opened when its turn comes says what the system said.
TEST_F(PrinterStoryTest, APrinterThatDoesNotOpenSaysTheSystemsReason) {
    const auto a = Attach("SN-A");
    Load();
    Check(0);
    fake.refuseOpen(a, EACCES);
    Run();
    const QStringList story = Story(0);
    ASSERT_EQ(story.size(), 4);
    EXPECT_EQ(S(story[1]), S(QStringLiteral("[1/3] Could not be opened (Permission denied).")));
}

// Two printers with one serial number: neither can be told apart, and both rows say so.
TEST_F(PrinterStoryTest, ASerialNumberTwoDevicesClaimIsNamed) {
    Attach("SN-D");
    Attach("SN-D");
    Load();
    Check(0);
    Check(1);
    Run();
    for (int row = 0; row < 2; ++row) {
        const QStringList story = Story(row);
        ASSERT_EQ(story.size(), 4);
        EXPECT_EQ(S(story[2]),
                  S(QStringLiteral("[2/3] Not sent: 2 devices claim serial number SN-D.")));
    }
}

// What a device calls itself reaches the tooltip as text, never as markup.
TEST_F(PrinterStoryTest, ASerialNumberWithMarkupIsShownAsText) {
    Attach("<b>SN</b><img src=\"x\">", [](vprinter::Config& c) { c.faults.neverReturns = true; });
    const QStringList story = RunFirst();
    ASSERT_EQ(story.size(), 4);
    EXPECT_EQ(S(story[2]),
              "[2/3] No flash-mode device with serial number <b>SN</b><img src=\"x\"> appeared.");
    const QString tip = form->FDUStatusListBox->item(0)->toolTip();
    EXPECT_FALSE(tip.contains(QStringLiteral("<b>SN"))) << S(tip);
    EXPECT_TRUE(tip.contains(QStringLiteral("&lt;b&gt;SN&lt;/b&gt;&lt;img"))) << S(tip);
}

TEST_F(PrinterStoryTest, APrinterWithoutASerialNumberIsNamedAsSuch) {
    Attach("");
    const QStringList story = RunFirst();
    ASSERT_EQ(story.size(), 4);
    EXPECT_EQ(
        S(story[2]),
        S(QStringLiteral("[2/3] Not sent: the printer reports no serial number to find it by.")));
}

// In the window's language, numbers written as that language writes them; the log stays English.
TEST_F(PrinterStoryTest, TheStoryIsToldInTheWindowsLanguage) {
    Attach("SN-A",
           [](vprinter::Config& c) { c.faults.unplugAfterBytes = (std::uint64_t{1} << 20) + 5; });
    Load();
    form->App_LangButton_Handler();  // German
    Check(0);
    Run();
    const QStringList story = Story(0);
    ASSERT_EQ(story.size(), 4);
    EXPECT_EQ(S(story[1]),
              S(QStringLiteral("[1/3] 10 s nach dem Befehl in den Update-Modus gewechselt.")));
    EXPECT_EQ(S(story[2]),
              S(QStringLiteral("[2/3] Abgebrochen nach 1.048.581 von %1 Bytes (No such device).")
                    .arg(Bytes(package_.size(), QLocale::German))));
    const auto log = LogOf(QStringLiteral("SN-A"));
    ASSERT_EQ(log.size(), 3u);
    EXPECT_TRUE(log[1].text.contains(QStringLiteral("Stopped after 1,048,581 of")));
}

// A damaged package stops the run before the first step: each row says nothing was sent.
TEST_F(PrinterStoryTest, ADamagedPackageIsEveryRowsWholeStory) {
    std::vector<std::uint8_t> altered = package_;
    altered[altered.size() / 2] ^= 0x20;
    fake.addResource(platform::kResourceTypeRcData, 111, std::move(altered));
    Attach("SN-A");
    const QStringList story = RunFirst();
    ASSERT_EQ(story.size(), 2);
    EXPECT_EQ(S(story[1]), S(QStringLiteral("Nothing was sent: the firmware package is damaged.")));
}

// Without a mouse: a row that becomes current from the keyboard shows its story under it.
TEST_F(PrinterStoryTest, TheKeyboardShowsAStoryAsTheMouseDoes) {
    Attach("SN-A", [](vprinter::Config& c) { c.faults.stateCode = 5; });
    Attach("SN-B");
    Load();
    Check(0);
    Check(1);
    Run();
    form->activateWindow();
    QListWidget* statuses = form->FDUStatusListBox;
    statuses->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(statuses->hasFocus());
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(S(QToolTip::text()), S(statuses->item(0)->toolTip()));
    QTest::keyClick(statuses, Qt::Key_Down);
    EXPECT_EQ(statuses->currentRow(), 1);
    EXPECT_EQ(S(QToolTip::text()), S(statuses->item(1)->toolTip()));
    EXPECT_NE(statuses->item(0)->toolTip(), statuses->item(1)->toolTip());
}

// ZZ_SCREENSHOT_DIR: the stories of a busy printer and of one unplugged during its package, in
// English and in German, as the X server shows them (run under Xvfb with QT_QPA_PLATFORM=xcb and
// ImageMagick's `import`).
class StoryScreenshots : public PrinterStoryTest, public ::testing::WithParamInterface<int> {
protected:
    void Shoot(const QString& name) {
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 300) {
            QApplication::processEvents();
        }
        QProcess import;
        import.start(QStringLiteral("import"),
                     {QStringLiteral("-window"), QStringLiteral("root"),
                      QDir(qEnvironmentVariable("ZZ_SCREENSHOT_DIR")).filePath(name)});
        while (import.state() != QProcess::NotRunning) {
            QApplication::processEvents();
            import.waitForFinished(10);
        }
    }
};

TEST_P(StoryScreenshots, OfAFailedRow) {
    if (qEnvironmentVariable("ZZ_SCREENSHOT_DIR").isEmpty()) {
        GTEST_SKIP() << "set ZZ_SCREENSHOT_DIR to take screenshots";
    }
    Attach("PK66A0012", [](vprinter::Config& c) { c.faults.stateCode = 5; });
    Attach("PK66A0057", [](vprinter::Config& c) { c.faults.unplugAtFraction = 0.38; });
    Attach("PK66A0101");
    Load();
    for (int i = 0; i < GetParam(); ++i) {
        form->App_LangButton_Handler();
    }
    Check(0);
    Check(1);
    Check(2);
    Run();
    const QString language = GetParam() == 0 ? QStringLiteral("en") : QStringLiteral("de");
    form->activateWindow();
    QListWidget* statuses = form->FDUStatusListBox;
    statuses->setFocus(Qt::TabFocusReason);
    Shoot(QStringLiteral("story-busy-%1.png").arg(language));
    QTest::keyClick(statuses, Qt::Key_Down);
    Shoot(QStringLiteral("story-unplugged-%1.png").arg(language));
    EXPECT_EQ(S(QToolTip::text()), S(statuses->item(1)->toolTip()));
}

INSTANTIATE_TEST_SUITE_P(Languages, StoryScreenshots, ::testing::Values(0, 1));

}  // namespace
}  // namespace workflow_test
