// The run as it unfolds: the window while a step works, the pauses between the steps and rows on
// the fake clock, and the order in which printers are switched, sent and waited for.
#include <QListWidget>
#include <QMetaObject>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/RunRules.h"
#include "app/Workflow.h"
#include "tests/workflow/workflow_fixture.h"

namespace workflow_test {
namespace {

const QString kIdle = QStringLiteral("Idle mode");
const QString kSetting = QStringLiteral("Setting to flash mode ...");
const QString kFlash = QStringLiteral("Flash mode");
const QString kSending = QStringLiteral("Sending firmware file ...");
const QString kStoring = QStringLiteral("Storing and updating firmware ...");
const QString kCompleted = QStringLiteral("Firmware update: completed");
const QString kNotConnected = QStringLiteral("Error: Printer not connected!");
const QString kNotFound = QStringLiteral("Error: Printer not found!");

const QStringList kCompletedHistory{kIdle, kSetting, kFlash, kSending, kStoring, kCompleted};

using Kind = vprinter::LogEntry::Kind;

class RunSequenceTest : public WorkflowTest {
protected:
    void Start() { form->App_StartButton_Handler(); }

    std::uint64_t At(int row, const QString& text) const {
        const StatusChange* change = FirstChange(row, text);
        EXPECT_NE(change, nullptr) << "row " << row << " never showed " << text.toStdString();
        return change != nullptr ? change->atMs : 0;
    }
    // Position of a status in the order the statuses were written.
    std::ptrdiff_t Order(int row, const QString& text) const {
        const StatusChange* change = FirstChange(row, text);
        EXPECT_NE(change, nullptr) << "row " << row << " never showed " << text.toStdString();
        return change != nullptr ? change - statusLog.data() : -1;
    }

    // Model time of the first entry of `kind` in a printer's record after the first `after` entry
    // (whose text is `afterText`, if given); UINT64_MAX if there is none.
    std::uint64_t FirstAfter(platform::FakePlatform::PrinterId id, Kind after,
                             const char* afterText, Kind kind) {
        bool seen = false;
        for (const vprinter::LogEntry& e : fake.printer(id).log()) {
            if (seen && e.kind == kind) {
                return e.atMs;
            }
            seen = seen || (e.kind == after && (afterText == nullptr || e.text == afterText));
        }
        return UINT64_MAX;
    }
    std::uint64_t FlashCommandAt(platform::FakePlatform::PrinterId id) {
        for (const vprinter::LogEntry& e : fake.printer(id).log()) {
            if (e.kind == Kind::FrameReceived && e.text == "udw.srec_download;") {
                return e.atMs;
            }
        }
        return UINT64_MAX;
    }
};

std::vector<int> HighlightedRows(const QListWidget* list) {
    std::vector<int> rows;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->isSelected()) {
            rows.push_back(i);
        }
    }
    return rows;
}

// The window as the operator sees it right after a status was written (at the event pump that
// follows it).
struct Look {
    int row = 0;
    QString status;
    QString stepLabel;
    std::vector<int> highlightedSerials;
    std::vector<int> highlightedStatuses;
    bool progressPage = false;
    bool printerStatusButton = false;
    bool waitCursor = false;
    bool langButton = false;
    bool closeButton = false;
    bool printerList = false;
    bool appCloseButton = false;
};

TEST_F(RunSequenceTest, WhileAStepWorksItsRowIsHighlightedAndOnlyTheRunsControlsAreLive) {
    Attach("SN-A");
    Attach("SN-B");
    Load();
    Check(0);
    Check(1);
    std::vector<Look> looks;
    onStatus = [&](const StatusChange& change) {
        if (change.text == kIdle) {
            return;  // the run list being built
        }
        QMetaObject::invokeMethod(
            form.get(),
            [this, &looks, change] {
                looks.push_back({change.row, change.text, form->Progress_UpdateStepsLabel->text(),
                                 HighlightedRows(form->FDUPrinterListBox),
                                 HighlightedRows(form->FDUStatusListBox),
                                 form->MainTabControl->currentWidget() == form->ProgressTabPage,
                                 form->PrinterStatusButton->isEnabled(),
                                 form->cursor().shape() == Qt::WaitCursor,
                                 form->LangButton->isEnabled(), form->CloseButton->isEnabled(),
                                 form->SupportedPrinterCheckedListBox->isEnabled(),
                                 form->AppCloseButton->isEnabled()});
            },
            Qt::QueuedConnection);
    };

    Start();

    struct Expected {
        int row;
        QString status;
        const char* step;
    };
    const Expected expected[] = {
        {0, kSetting, "[1/3]"},   {0, kFlash, "[1/3]"},   {1, kSetting, "[1/3]"},
        {1, kFlash, "[1/3]"},     {0, kSending, "[2/3]"}, {0, kStoring, "[2/3]"},
        {1, kSending, "[2/3]"},   {1, kStoring, "[2/3]"}, {0, kCompleted, "[3/3]"},
        {1, kCompleted, "[3/3]"},
    };
    ASSERT_EQ(looks.size(), std::size(expected));
    for (std::size_t i = 0; i < looks.size(); ++i) {
        const Look& look = looks[i];
        const Expected& e = expected[i];
        SCOPED_TRACE("row " + std::to_string(look.row) + ": " + look.status.toStdString());
        EXPECT_EQ(look.row, e.row);
        EXPECT_EQ(look.status, e.status);
        EXPECT_EQ(look.stepLabel, QStringLiteral("Processing step: ") + QLatin1String(e.step));
        EXPECT_EQ(look.highlightedSerials, std::vector<int>{e.row});
        EXPECT_EQ(look.highlightedStatuses, std::vector<int>{e.row});
        EXPECT_TRUE(look.progressPage);
        EXPECT_TRUE(look.printerStatusButton);
        EXPECT_TRUE(look.waitCursor);
        EXPECT_FALSE(look.langButton);
        EXPECT_FALSE(look.closeButton);
        EXPECT_FALSE(look.printerList);
        EXPECT_FALSE(look.appCloseButton);
    }
    // Afterwards no row stays highlighted.
    EXPECT_TRUE(HighlightedRows(form->FDUPrinterListBox).empty());
    EXPECT_TRUE(HighlightedRows(form->FDUStatusListBox).empty());
}

// The last printer to switch comes back in flash mode just before or just after the 3000 ms
// pause that follows the last switch has ended; the listing comes at the end of the pause.
struct ReturnCase {
    const char* name;
    std::uint32_t afterSwitchEndMs;
    bool found;
};

class FlashModeReturnTest : public RunSequenceTest,
                            public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(FlashModeReturnTest, ListingComes3000MsAfterTheLastSwitchAndRowsPause500MsEach) {
    const ReturnCase& c = GetParam();
    const auto a = Attach("SN-A", [](vprinter::Config& config) {
        config.timing.applyDelayMs = 300;  // switched off within the pause after its row
    });
    const auto b = Attach("SN-B");
    Load();
    Check(0);
    Check(1);
    // B's switch takes as long from its command to its end as A's did: its return is placed
    // from A's, before B is sent its command.
    onStatus = [&](const StatusChange& change) {
        if (change.row == 1 && change.text == kSetting) {
            const std::uint64_t commandToEnd = At(0, kFlash) - FlashCommandAt(a);
            vprinter::Timing& timing = fake.printer(b).timing();
            timing.restartDelayMs =
                static_cast<std::uint32_t>(commandToEnd - timing.leaveDelayMs + c.afterSwitchEndMs);
        }
    };

    Start();

    const std::uint64_t switchEnd = At(1, kFlash);
    ASSERT_EQ(FirstAfter(b, Kind::Left, nullptr, Kind::Arrived), switchEnd + c.afterSwitchEndMs);
    // The flash-mode devices are first asked who they are by the listing, at the end of the pause.
    EXPECT_EQ(FirstAfter(a, Kind::Arrived, "flash", Kind::IdQueried), switchEnd + 3000);
    EXPECT_GT(At(0, kSending), switchEnd);
    if (c.found) {
        EXPECT_EQ(FirstAfter(b, Kind::Arrived, "flash", Kind::IdQueried), switchEnd + 3000);
        EXPECT_EQ(History(1), kCompletedHistory);
        EXPECT_TRUE(ReceivedWholePackage(b));
    } else {
        EXPECT_EQ(History(1), (QStringList{kIdle, kSetting, kFlash, kNotConnected, kNotFound}));
        EXPECT_EQ(fake.printer(b).packageBytesReceived(), 0u);
    }
    EXPECT_EQ(History(0), kCompletedHistory);
    // 500 ms after each row of the send step, the last one too: A is already off when its wait
    // begins, so it completes at that moment.
    const QString rowOneOutcome = c.found ? kStoring : kNotConnected;
    EXPECT_EQ(At(1, c.found ? kSending : kNotConnected) - At(0, kStoring), 500u);
    EXPECT_EQ(At(0, kCompleted) - At(1, rowOneOutcome), 500u);
}

const ReturnCase kReturnCases[] = {
    {"BackJustBeforeTheListing", 2900, true},
    {"BackJustAfterTheListing", 3100, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, FlashModeReturnTest, ::testing::ValuesIn(kReturnCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(RunSequenceTest,
       CheckedPrintersAroundAnUncheckedOneAreSwitchedInSlotOrderIntoRowsZeroAndOne) {
    const auto a = Attach("SN-A");
    const auto b = Attach("SN-B");
    const auto c = Attach("SN-C");
    Load();
    Check(0);
    Check(2);

    Start();

    EXPECT_EQ(Serials(), (QStringList{"SN-A", "SN-C"}));
    const USBPrinterClassDeviceInfo& idle = gFDUPrinterInfo.IdleModePrinters;
    EXPECT_EQ((std::vector<int>{idle.IsSelected[0], idle.IsSelected[1], idle.IsSelected[2]}),
              (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(History(0), kCompletedHistory);
    EXPECT_EQ(History(1), kCompletedHistory);
    // C is sent its command only after A's switch has ended.
    EXPECT_LT(Order(0, kFlash), Order(1, kSetting));
    EXPECT_LT(FlashCommandAt(a), FlashCommandAt(c));
    EXPECT_GE(FlashCommandAt(c), At(0, kFlash));
    EXPECT_TRUE(ReceivedNothing(b));
    EXPECT_EQ(gFDUPrinterInfo.FDUStatus[0], Status_UpdateCompleted);
    EXPECT_EQ(gFDUPrinterInfo.FDUStatus[2], Status_UpdateCompleted);
}

TEST_F(RunSequenceTest, PackagesGoOutInRowOrderWhateverOrderTheFlashModeDevicesAreListedIn) {
    // A restarts slowly: B comes back first and takes the lowest free node, so the flash-mode
    // listing has B before A.
    const auto a =
        Attach("SN-A", [](vprinter::Config& config) { config.timing.restartDelayMs = 20000; });
    const auto b = Attach("SN-B");
    Load();
    Check(0);
    Check(1);

    Start();

    const USBPrinterClassDeviceInfo& flash = gFDUPrinterInfo.FlashModePrinters;
    ASSERT_EQ(flash.DeviceCount, 2);
    ASSERT_EQ(app::toQString(flash.SerialNumber[0].view()), QStringLiteral("SN-B"));
    ASSERT_EQ(app::toQString(flash.SerialNumber[1].view()), QStringLiteral("SN-A"));
    EXPECT_LT(Order(0, kStoring), Order(1, kSending));
    EXPECT_LT(FirstAfter(a, Kind::Arrived, "flash", Kind::PackageStarted),
              FirstAfter(b, Kind::Arrived, "flash", Kind::PackageStarted));
    EXPECT_EQ(History(0), kCompletedHistory);
    EXPECT_EQ(History(1), kCompletedHistory);
    EXPECT_TRUE(ReceivedWholePackage(a));
    EXPECT_TRUE(ReceivedWholePackage(b));
}

TEST_F(RunSequenceTest, SecondWaitBeginsWhenTheFirstEndsAndAPrinterAlreadyOffCompletesAtOnce) {
    // Timeline of the send step: A's package at T, B's at T + 500, and the waits begin at
    // T + 1000. A switches off 45 s into its wait; B in the meantime, 20 s after its package.
    Attach("SN-A", [](vprinter::Config& config) { config.timing.applyDelayMs = 46000; });
    Attach("SN-B", [](vprinter::Config& config) { config.timing.applyDelayMs = 20000; });
    Load();
    Check(0);
    Check(1);

    Start();

    EXPECT_EQ(History(0), kCompletedHistory);
    EXPECT_EQ(History(1), kCompletedHistory);
    // A is found gone at the check 50 s into its wait; B at its first check, made as soon as A's
    // wait has ended.
    EXPECT_EQ(At(1, kStoring) - At(0, kStoring), 500u);
    EXPECT_EQ(At(0, kCompleted) - At(1, kStoring), 500u + 50000u);
    EXPECT_EQ(At(1, kCompleted), At(0, kCompleted));
    EXPECT_LT(Order(0, kCompleted), Order(1, kCompleted));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().updated, 2);
}

}  // namespace
}  // namespace workflow_test
