// Printers the user cannot open, through the real Linux backend on the umockdev testbed, as an
// ordinary user (see UnprivilegedMain.cpp): a node this user may not open and a node another
// program holds. The system's own error reaches the line under the printer list and the support
// probe alike, and the line goes once the user may open the printer or its holder lets go, without
// any device notice.
#include <unistd.h>

#include <QCoreApplication>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "form1/Form1TestSeam.h"
#include "printer/Printer.h"
#include "probe/Probe.h"
#include "tests/e2e/e2e_fixture.h"
#include "tests/linux/testbed_paths.h"
#include "tools/umockdev/NodeHolder.h"
#include "ui/window/ShrinkingTextLabel.h"
#include "ui/window/Widgets.h"

namespace e2e {
namespace {

const QString kEntry = QStringLiteral("NOL PKR6600u[SN#:%1]");

class UnopenedEndToEnd : public Fixture {
protected:
    UnopenedEndToEnd() : Fixture(Options{}) {}

    std::u16string PathOf(UsblpTestbed::PrinterId id) const {
        return testbed_paths::pathOf(*bed.appearance(id));
    }
    QString LineText() const {
        return form->UnopenedPrintersLabel->isVisible() ? form->UnopenedPrintersLabel->text()
                                                        : QString();
    }
    void Recheck() {
        Form1::TestSeam(*form).recheckUnopenedPrinters();
        QCoreApplication::processEvents();
    }
};

TEST_F(UnopenedEndToEnd, ANodeThisUserMayNotOpenIsToldOfUntilTheUserMay) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "running as root, which opens any node: nothing is refused";
    }
    Add("UNPRIV-A");
    const auto b = Add("UNPRIV-B");
    ASSERT_TRUE(bed.setNodeMode(b, 0)) << std::strerror(errno);

    // The system's refusal, as the platform reports it and classifies it.
    platform::Error error;
    EXPECT_EQ(platform::current().openDevice(PathOf(b), platform::Access::SharedReadWrite, &error),
              nullptr);
    EXPECT_EQ(error.code, EACCES);
    EXPECT_EQ(error.message, std::strerror(EACCES));
    EXPECT_EQ(platform::current().classifyOpenError(error), platform::OpenFailure::NoPermission);

    // The support probe tells the same.
    const probe::Report report = probe::run();
    const std::string paragraph =
        platform::toUtf8(PathOf(b)) + "\n  opens:         no: " + std::strerror(EACCES) +
        " (error " + std::to_string(EACCES) +
        ")\n  why not:       no permission: this user may not open it; see \"Printer access "
        "without root\" in the README\n";
    EXPECT_NE(report.text.find(paragraph), std::string::npos) << report.text;

    Load();
    EXPECT_EQ(Entries(), QStringList{kEntry.arg("UNPRIV-A")});
    EXPECT_EQ(LineText(),
              QStringLiteral("1 printer cannot be opened: no permission. See “Printer access "
                             "without root” in the README."));
    ASSERT_EQ(UnopenedDevicesOfLastEnumeration().size(), 1u);
    EXPECT_EQ(UnopenedDevicesOfLastEnumeration()[0].error.code, EACCES);

    // Access granted: no device notice, the periodic look finds it, and what the operator checked
    // stays checked.
    form->SupportedPrinterCheckedListBox->setEntryChecked(0, true);
    ASSERT_TRUE(bed.setNodeMode(b, 0600)) << std::strerror(errno);
    Recheck();
    EXPECT_EQ(Entries(), (QStringList{kEntry.arg("UNPRIV-A"), kEntry.arg("UNPRIV-B")}));
    EXPECT_TRUE(LineText().isEmpty());
    EXPECT_EQ(form->SupportedPrinterCheckedListBox->checkedIndices(), std::vector<int>{0});
}

TEST_F(UnopenedEndToEnd, ANodeAnotherProgramHoldsIsInUseUntilItLetsGo) {
    Add("HELD-A");
    const auto b = Add("HELD-B");
    platform::Error error;
    std::unique_ptr<platform::Device> holder =
        platform::current().openDevice(PathOf(b), platform::Access::SharedReadWrite, &error);
    ASSERT_NE(holder, nullptr) << error.message;

    Load();
    EXPECT_EQ(Entries(), QStringList{kEntry.arg("HELD-A")});
    EXPECT_EQ(LineText(), QStringLiteral("1 printer cannot be opened: in use by another program. "
                                         "Close that program."));
    ASSERT_EQ(UnopenedDevicesOfLastEnumeration().size(), 1u);
    EXPECT_EQ(UnopenedDevicesOfLastEnumeration()[0].error.code, EBUSY);

    holder.reset();
    Recheck();
    EXPECT_EQ(Entries(), (QStringList{kEntry.arg("HELD-A"), kEntry.arg("HELD-B")}));
    EXPECT_TRUE(LineText().isEmpty());
}

// Another program, a process of its own, holds B; the operator checks A. When B's holder lets go,
// the periodic look lists B before A (its node comes first), and A stays checked.
TEST_F(UnopenedEndToEnd, AnotherProcessLetsGoAndTheOperatorsCheckMarksStay) {
    const auto b = Add("HELD-B");
    Add("HELD-A");
    vprinter::NodeHolder holder(ZZ_HOLD_NODE_PROGRAM, bed.appearance(b)->node);
    ASSERT_TRUE(holder.held()) << holder.answer();

    Load();
    EXPECT_EQ(Entries(), QStringList{kEntry.arg("HELD-A")});
    EXPECT_EQ(LineText(), QStringLiteral("1 printer cannot be opened: in use by another program. "
                                         "Close that program."));
    form->SupportedPrinterCheckedListBox->setEntryChecked(0, true);

    holder.release();
    Recheck();
    EXPECT_EQ(Entries(), (QStringList{kEntry.arg("HELD-B"), kEntry.arg("HELD-A")}));
    EXPECT_EQ(form->SupportedPrinterCheckedListBox->checkedIndices(), std::vector<int>{1});
    EXPECT_TRUE(LineText().isEmpty());
}

}  // namespace
}  // namespace e2e
