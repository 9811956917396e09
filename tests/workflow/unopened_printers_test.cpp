// Printer-class devices present that do not open: the line under the printer list (how many, why,
// what helps, in the current language), its log lines, and its going once the cause has gone,
// through the periodic look as well as through a device notice. Never during an update run.
#include <QApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QProcess>

#include <cerrno>
#include <mutex>
#include <string>
#include <vector>

#include "tests/workflow/workflow_fixture.h"
#include "ui/window/ShrinkingTextLabel.h"

namespace workflow_test {
namespace {

// The words of the line, as the operator reads them. The remedy for no permission is the
// operating system's own: the README's section on Linux, administrator rights on Windows.
#ifdef _WIN32
const QString kNoPermissionEn =
    QStringLiteral("no permission. Start the utility as administrator.");
const QString kBothEn = QStringLiteral(
    "no permission or in use. Start the utility as administrator and close other programs.");
const QString kNoPermissionDe =
    QStringLiteral("keine Berechtigung. Starten Sie das Programm als Administrator.");
const QString kBothDe = QStringLiteral(
    "keine Berechtigung oder belegt. Als Administrator starten und andere Programme schließen.");
#else
const QString kNoPermissionEn =
    QStringLiteral("no permission. See “Printer access without root” in the README.");
const QString kBothEn =
    QStringLiteral("no permission or in use. See “Printer access without root” in the README.");
const QString kNoPermissionDe =
    QStringLiteral("keine Berechtigung. Siehe „Printer access without root“ in der README.");
const QString kBothDe = QStringLiteral(
    "keine Berechtigung oder belegt. Siehe „Printer access without root“ in der README.");
#endif
const QString kOneNoPermissionEn = QStringLiteral("1 printer cannot be opened: ") + kNoPermissionEn;
const QString kOneInUseEn =
    QStringLiteral("1 printer cannot be opened: in use by another program. Close that program.");
const QString kTwoInUseEn =
    QStringLiteral("2 printers cannot be opened: in use by another program. Close that program.");
const QString kTwoBothEn = QStringLiteral("2 printers cannot be opened: ") + kBothEn;
const QString kOneNoPermissionDe =
    QStringLiteral("1 Drucker lässt sich nicht öffnen: ") + kNoPermissionDe;
const QString kTwoInUseDe = QStringLiteral(
    "2 Drucker lassen sich nicht öffnen: von einem anderen Programm belegt. Schließen Sie dieses "
    "Programm.");
const QString kTwoBothDe = QStringLiteral("2 Drucker lassen sich nicht öffnen: ") + kBothDe;

// What the window's logging category says meanwhile.
struct Logged {
    QtMsgType type;
    QString text;
};

class DeviceLog {
public:
    DeviceLog() {
        {
            std::lock_guard lock(mutex_);
            active_ = this;
        }
        previousFilter_ = QLoggingCategory::installFilter(&Filter);
        previous_ = qInstallMessageHandler(&Handle);
    }
    ~DeviceLog() {
        qInstallMessageHandler(previous_);
        QLoggingCategory::installFilter(previousFilter_);
        std::lock_guard lock(mutex_);
        active_ = nullptr;
    }
    std::vector<Logged> take() {
        std::lock_guard lock(mutex_);
        return std::exchange(lines_, {});
    }

private:
    static void Filter(QLoggingCategory* category) {
        if (qstrcmp(category->categoryName(), "zazizozed.devices") == 0) {
            category->setEnabled(QtDebugMsg, false);  // as shipped: warnings and info
            category->setEnabled(QtInfoMsg, true);
            category->setEnabled(QtWarningMsg, true);
        } else if (active_ != nullptr && active_->previousFilter_ != nullptr) {
            active_->previousFilter_(category);
        }
    }
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        std::lock_guard lock(mutex_);
        if (active_ != nullptr && qstrcmp(context.category, "zazizozed.devices") == 0) {
            active_->lines_.push_back({type, text});
        }
    }

    static inline std::mutex mutex_;
    static inline DeviceLog* active_ = nullptr;
    QtMessageHandler previous_ = nullptr;
    QLoggingCategory::CategoryFilter previousFilter_ = nullptr;
    std::vector<Logged> lines_;
};

class UnopenedPrintersTest : public WorkflowTest {
protected:
    ui::window::ShrinkingTextLabel* Line() const { return form->UnopenedPrintersLabel; }
    bool LineShown() const { return Line()->isVisible(); }
    QString LineText() const { return LineShown() ? Line()->text() : QString(); }

    // SN-A opens and SN-B is refused for want of permission, SN-A checked: the line shows.
    platform::FakePlatform::PrinterId LoadWithSecondRefused() {
        Attach("SN-A");
        const auto b = Attach("SN-B");
        fake.refuseOpen(b, EACCES);
        Load();
        Check(0);
        return b;
    }

    static void OtherModel(vprinter::Config& c) {
        c.identity.manufacturer = "QUENLOTT";
        c.identity.model = "RXP5101";
    }
};

// Which devices the line counts and what it says of them. Printers of this product that open are
// listed beside it; a device that does not open is counted whatever its model (nobody can tell),
// one that opens but is of another model is not; a device gone meanwhile or failing otherwise is
// not one an operator can help.
struct CountCase {
    const char* name;
    std::vector<int> refusals;  // per device after SN-A: the errno every open gets, 0: opens
    bool secondIsOtherModel;
    QString line;  // empty: no line
};

const CountCase kCountCases[] = {
    {"OneWithoutPermission", {EACCES}, false, kOneNoPermissionEn},
    {"NotPermittedIsNoPermissionToo", {EPERM}, false, kOneNoPermissionEn},
    {"TwoInUse", {EBUSY, EBUSY}, false, kTwoInUseEn},
    {"BothReasons", {EBUSY, EACCES}, false, kTwoBothEn},
    {"AnotherModelThatOpensIsNotCounted", {EACCES, 0}, true, kOneNoPermissionEn},
    {"AnotherModelThatDoesNotOpenIsCounted", {EBUSY, EBUSY}, true, kTwoInUseEn},
    {"GoneOrFailingOtherwiseIsNotCounted", {ENODEV, EIO}, false, QString()},
};

class UnopenedCountTest : public UnopenedPrintersTest,
                          public ::testing::WithParamInterface<CountCase> {};

TEST_P(UnopenedCountTest, LineCountsThePrintersPresentThatRefuseOrAreHeld) {
    const CountCase& c = GetParam();
    Attach("SN-A");
    for (std::size_t i = 0; i < c.refusals.size(); ++i) {
        const auto id = Attach("SN-" + std::to_string(i + 1),
                               i == 1 && c.secondIsOtherModel ? OtherModel : nullptr);
        fake.refuseOpen(id, c.refusals[i]);
    }

    Load();

    EXPECT_EQ(Entries(), QStringList{kProductEntry.arg("SN-A")});
    EXPECT_EQ(LineText(), c.line);
    EXPECT_EQ(seam().isUnopenedRecheckScheduled(), !c.line.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, UnopenedCountTest, ::testing::ValuesIn(kCountCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(UnopenedPrintersTest, ADeviceHeldByAnotherProgramIsInUse) {
    const auto held = Attach("SN-H");
    platform::Error error;
    const std::unique_ptr<platform::Device> holder =
        fake.openDevice(fake.pathOf(held), platform::Access::SharedReadWrite, &error);
    ASSERT_NE(holder, nullptr);
    Attach("SN-A");

    Load();

    EXPECT_EQ(Entries(), QStringList{kProductEntry.arg("SN-A")});
    EXPECT_EQ(LineText(), kOneInUseEn);
}

TEST_F(UnopenedPrintersTest, LineFollowsTheLanguage) {
    const auto first = Attach("SN-1");
    fake.refuseOpen(first, EACCES);
    Load();
    ASSERT_EQ(LineText(), kOneNoPermissionEn);

    form->LangButton->click();  // German
    EXPECT_EQ(LineText(), kOneNoPermissionDe);

    // The count and the reason change while German is on.
    fake.refuseOpen(Attach("SN-2"), EBUSY);
    DeliverNotices();
    EXPECT_EQ(LineText(), kTwoBothDe);
    fake.refuseOpen(first, EBUSY);
    DeliverNotices();  // no notice: nothing changes until something looks
    seam().recheckUnopenedPrinters();
    EXPECT_EQ(LineText(), kTwoInUseDe);
}

// The whole text, in every language and for every reason, fits the room between the list and the
// warning sign at the window's fixed size, at no less than 7 pt: nothing is cut off, nothing
// overlaps.
TEST_F(UnopenedPrintersTest, EveryTextFitsBetweenTheListAndTheWarningSign) {
    const auto a = Attach("SN-1");
    const auto b = Attach("SN-2");
    Load();
    struct Reasons {
        int a;
        int b;
    };
    for (int language = 0; language < ui::kLanguageCount; ++language) {
        for (const Reasons r : {Reasons{EACCES, 0}, Reasons{EBUSY, 0}, Reasons{EACCES, EACCES},
                                Reasons{EBUSY, EBUSY}, Reasons{EACCES, EBUSY}}) {
            fake.refuseOpen(a, r.a);
            fake.refuseOpen(b, r.b);
            form->WndProc(Form1::WM_DEVICECHANGE, Form1::DBT_DEVNODES_CHANGED);
            QCoreApplication::processEvents();
            const std::string what =
                "language " + std::to_string(language) + ": " + LineText().toStdString();
            ASSERT_TRUE(LineShown()) << what;
            EXPECT_TRUE(Line()->textFits()) << what;
            EXPECT_GE(Line()->font().pointSizeF(), 7.0) << what;
            EXPECT_EQ(Line()->visibleLines().join(QLatin1Char(' ')), Line()->text()) << what;
            const QRect line = Line()->geometry();
            EXPECT_GE(line.top(), form->SupportedPrinterCheckedListBox->geometry().bottom() + 1)
                << what;
            EXPECT_LE(line.bottom(), form->WarningPicBox->geometry().top() - 1) << what;
        }
        form->LangButton->click();
    }
}

TEST_F(UnopenedPrintersTest, PeriodicLookFindsTheRefusalLiftedAndRefreshesTheList) {
    const auto b = LoadWithSecondRefused();
    ASSERT_EQ(LineText(), kOneNoPermissionEn);
    EXPECT_TRUE(seam().isUnopenedRecheckScheduled());
    EXPECT_EQ(seam().unopenedRecheckIntervalMs(), 5000);

    // Nothing changed: the look leaves the list, and the operator's check mark, alone.
    seam().recheckUnopenedPrinters();
    EXPECT_EQ(form->SupportedPrinterCheckedListBox->checkedIndices(), std::vector<int>{0});
    EXPECT_EQ(LineText(), kOneNoPermissionEn);

    // Access granted (a udev rule applied, a group joined): no device notice comes.
    const auto changes = fake.presenceChanges();
    fake.refuseOpen(b, 0);
    DeliverNotices();
    ASSERT_EQ(fake.presenceChanges(), changes);
    EXPECT_EQ(LineText(), kOneNoPermissionEn);

    seam().recheckUnopenedPrinters();

    EXPECT_EQ(Entries(), (QStringList{kProductEntry.arg("SN-A"), kProductEntry.arg("SN-B")}));
    EXPECT_FALSE(LineShown());
    EXPECT_FALSE(seam().isUnopenedRecheckScheduled());
}

// A printer that opens again raises no device notice, and the operator plugged nothing: the
// look's refresh keeps what the operator checked, wherever the printer that came back lands in
// the list, and START acts on it.
class PeriodicLookKeepsChecks : public UnopenedPrintersTest,
                                public ::testing::WithParamInterface<int> {};

TEST_P(PeriodicLookKeepsChecks, WhenTheRefusedPrinterComesBack) {
    const auto b = Attach("SN-B");  // listed before the others once it opens
    Attach("SN-A");
    Attach("SN-C");
    fake.refuseOpen(b, GetParam());
    Load();
    ASSERT_EQ(Entries(), (QStringList{kProductEntry.arg("SN-A"), kProductEntry.arg("SN-C")}));
    Check(1);  // SN-C

    fake.refuseOpen(b, 0);
    seam().recheckUnopenedPrinters();

    ASSERT_EQ(Entries(), (QStringList{kProductEntry.arg("SN-B"), kProductEntry.arg("SN-A"),
                                      kProductEntry.arg("SN-C")}));
    EXPECT_EQ(form->SupportedPrinterCheckedListBox->checkedIndices(), std::vector<int>{2});
    form->App_StartButton_Handler();
    EXPECT_EQ(Serials(), QStringList{"SN-C"});
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().type, ui::MSG_TYPE_RESULT);
}

INSTANTIATE_TEST_SUITE_P(Refusals, PeriodicLookKeepsChecks, ::testing::Values(EBUSY, EACCES),
                         [](const auto& p) {
                             return std::string(p.param == EBUSY ? "Held" : "NoPermission");
                         });

TEST_F(UnopenedPrintersTest, DeviceNoticeClearsTheLineOnceTheCauseHasGone) {
    const auto b = Attach("SN-B");
    const auto c = Attach("SN-C");
    fake.refuseOpen(b, EBUSY);
    fake.refuseOpen(c, EACCES);
    Load();
    ASSERT_EQ(LineText(), kTwoBothEn);

    fake.unplugPrinter(c);
    DeliverNotices();
    EXPECT_EQ(LineText(), kOneInUseEn);

    fake.refuseOpen(b, 0);  // the other program let go; then another printer comes
    Attach("SN-D");
    DeliverNotices();
    EXPECT_EQ(Entries(), (QStringList{kProductEntry.arg("SN-B"), kProductEntry.arg("SN-D")}));
    EXPECT_FALSE(LineShown());
    EXPECT_FALSE(seam().isUnopenedRecheckScheduled());
}

TEST_F(UnopenedPrintersTest, EachRefreshLogsEveryDeviceWithItsErrorAndTheClearingOnce) {
    DeviceLog log;
    const auto b = Attach("SN-B");
    const auto c = Attach("SN-C");
    fake.refuseOpen(b, EACCES);
    fake.refuseOpen(c, EBUSY);
    Load();
    form->WndProc(Form1::WM_DEVICECHANGE, Form1::DBT_DEVNODES_CHANGED);  // a second refresh

    const QString refused =
        QStringLiteral(
            "Printer-class device \"%1\" does not open: \"Permission denied\" (error %2, "
            "no permission)")
            .arg(app::toQString(fake.pathOf(b)))
            .arg(EACCES);
    const QString busy = QStringLiteral(
                             "Printer-class device \"%1\" does not open: \"Device or "
                             "resource busy\" (error %2, busy)")
                             .arg(app::toQString(fake.pathOf(c)))
                             .arg(EBUSY);
    std::vector<Logged> lines = log.take();
    ASSERT_EQ(lines.size(), 4u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].type, QtWarningMsg);
        EXPECT_EQ(lines[i].text, i % 2 == 0 ? refused : busy);
    }

    fake.refuseOpen(b, 0);
    fake.refuseOpen(c, 0);
    seam().recheckUnopenedPrinters();
    form->WndProc(Form1::WM_DEVICECHANGE, Form1::DBT_DEVNODES_CHANGED);  // nothing more to tell

    lines = log.take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].type, QtInfoMsg);
    EXPECT_EQ(
        lines[0].text,
        QStringLiteral(
            "No printer-class device present is refused or held by another program any more"));
}

TEST_F(UnopenedPrintersTest, NeverShownDuringOrAfterAnUpdateRun) {
    const auto b = LoadWithSecondRefused();
    ASSERT_TRUE(LineShown());

    // At every status the run writes: no line, no looking; a device that refuses to open and
    // arrives meanwhile changes nothing, nor does the refusal being lifted.
    int looks = 0;
    onStatus = [&](const StatusChange&) {
        ++looks;
        EXPECT_FALSE(LineShown());
        EXPECT_FALSE(seam().isUnopenedRecheckScheduled());
        if (looks == 1) {
            fake.refuseOpen(b, 0);
            fake.refuseOpen(Attach("SN-C"), EBUSY);
            DeliverNotices();
            seam().recheckUnopenedPrinters();
        }
    };
    form->App_StartButton_Handler();
    ASSERT_GT(looks, 0);
    ASSERT_EQ(seam().listingBlocked(), 1);

    // After the run listing stays blocked, and so does the line.
    fake.refuseOpen(b, EBUSY);
    Attach("SN-D");
    DeliverNotices();
    seam().recheckUnopenedPrinters();
    EXPECT_FALSE(LineShown());
    EXPECT_FALSE(seam().isUnopenedRecheckScheduled());
}

// Screenshots of the selection page with the line, for a look: only when ZZ_SCREENSHOT_DIR names
// a directory. The window as Qt draws it, and where ImageMagick's `import` is installed the whole
// screen as the X server shows it (run under Xvfb with QT_QPA_PLATFORM=xcb).
TEST_F(UnopenedPrintersTest, Screenshots) {
    const QString dir = qEnvironmentVariable("ZZ_SCREENSHOT_DIR");
    if (dir.isEmpty()) {
        GTEST_SKIP() << "set ZZ_SCREENSHOT_DIR to take screenshots";
    }
    const auto save = [&](const QString& name) {
        QApplication::processEvents();
        EXPECT_TRUE(form->grab().save(QDir(dir).filePath(name + QStringLiteral("-window.png"))));
        QProcess import;
        import.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                QDir(dir).filePath(name + QStringLiteral(".png"))});
        while (import.state() != QProcess::NotRunning) {
            QApplication::processEvents();
            import.waitForFinished(10);
        }
    };
    Attach("PK66A0012");
    Attach("PK66A0057");
    const auto refused = Attach("PK66A0031");
    const auto held = Attach("PK66A0090");
    fake.refuseOpen(refused, EACCES);
    Load();
    form->move(20, 20);
    Check(0);
    save(QStringLiteral("unopened_en"));
    form->LangButton->click();
    save(QStringLiteral("unopened_de"));

    // Both reasons, in French (the longest texts): the font at its smallest.
    fake.refuseOpen(held, EBUSY);
    form->LangButton->click();
    form->LangButton->click();
    form->WndProc(Form1::WM_DEVICECHANGE, Form1::DBT_DEVNODES_CHANGED);
    save(QStringLiteral("unopened_both_fr"));
}

}  // namespace
}  // namespace workflow_test
