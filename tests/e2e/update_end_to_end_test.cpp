// The whole update as an operator runs it: the real window, the real Linux backend (libudev,
// usblp ioctls, the udev monitor) and virtual printers on a umockdev testbed living in real time.
// The workflow's own waits are real too (10 s between checks), so a run takes tens of seconds.
// The fault matrix (fault_matrix_test.cpp) runs the same pieces on a scaled clock.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QListWidget>
#include <QStringList>

#include <time.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "printer/Printer.h"
#include "tests/e2e/e2e_fixture.h"
#include "tools/umockdev/UsblpTestbed.h"
#include "form1/Form1.h"
#include "ui/window/Widgets.h"

namespace {

using namespace std::chrono_literals;
using vprinter::UsblpTestbed;

// CPU time of the calling thread, in milliseconds.
double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// A field of /proc/self/status in KiB (VmRSS, VmHWM).
long StatusKiB(const std::string& field) {
    std::ifstream in("/proc/self/status");
    std::string key;
    while (in >> key) {
        long value = 0;
        if (key == field + ":" && (in >> value)) {
            return value;
        }
    }
    return -1;
}

// Restarts the peak resident size (VmHWM) at the present one.
void ResetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

class UpdateEndToEnd : public e2e::Fixture {
protected:
    UpdateEndToEnd()
        : Fixture({.clock = UsblpTestbed::Clock::RealTime,
                   .timing = {.leaveDelayMs = 500, .restartDelayMs = 1000, .applyDelayMs = 2000}}) {
    }

    // Runs START and reports what the user-interface thread spent on it.
    void Start() {
        const auto wall0 = std::chrono::steady_clock::now();
        const double cpu0 = ThreadCpuMs();
        form->App_StartButton_Handler();
        const double cpu = ThreadCpuMs() - cpu0;
        const double wall =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall0)
                .count();
        std::printf("[ measure  ] update run: %.0f ms wall, UI thread CPU %.0f ms\n", wall, cpu);
        RecordProperty("run_wall_ms", static_cast<int>(wall));
        RecordProperty("run_ui_cpu_ms", static_cast<int>(cpu));
    }
};

TEST_F(UpdateEndToEnd, TwoPrintersAreUpdated) {
    ASSERT_GT(packageSize_, 2u * 1024 * 1024) << "the embedded test package";
    const auto a = Add("E2E-A");
    const auto x = Add("E2E-X", [](vprinter::Config& c) { c.identity.model = "RXP5101"; });
    const auto b = Add("E2E-B");
    Load();
    ASSERT_TRUE(WaitForEntries(2));
    EXPECT_EQ(Entries(), (QStringList{"NOL PKR6600u[SN#:E2E-A]", "NOL PKR6600u[SN#:E2E-B]"}));
    form->SupportedPrinterCheckedListBox->setEntryChecked(0, true);
    form->SupportedPrinterCheckedListBox->setEntryChecked(1, true);

    // The package pages are resident already (the fixture read them): a private copy of the
    // package during a transfer would lift the peak by the package's size.
    ResetPeakResident();
    const long resident0 = StatusKiB("VmRSS");
    Start();
    std::printf("[ measure  ] peak resident growth during the run: %ld KiB (package %zu KiB)\n",
                StatusKiB("VmHWM") - resident0, packageSize_ / 1024);

    EXPECT_EQ(SerialColumn(), (QStringList{"E2E-A", "E2E-B"}));
    EXPECT_EQ(history[0], e2e::rows::kUpdated);
    EXPECT_EQ(history[1], e2e::rows::kUpdated);
    EXPECT_TRUE(ReceivedEverything(a));
    EXPECT_TRUE(ReceivedEverything(b));
    const e2e::Received other = ReceivedBy(x);
    EXPECT_TRUE(other.commands.empty());
    EXPECT_EQ(other.strayBytes + other.packageBytes, 0u);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].type, ui::MSG_TYPE_RESULT);
    EXPECT_EQ(shown[0].text, form->LookupString(ui::StrRes_AllUpdated));
    EXPECT_EQ(shown[0].resultLine, QStringLiteral("[2/2]  printers updated"));
    EXPECT_EQ(shown[0].icon, ui::UI_Message::IMAGE_CHECK_MARK);
}

TEST_F(UpdateEndToEnd, UnplugDuringTheTransferFailsThatRowOnly) {
    const auto a =
        Add("E2E-A", [](vprinter::Config& c) { c.faults.unplugAfterBytes = 1536 * 1024; });
    const auto b = Add("E2E-B");
    Load();
    ASSERT_TRUE(WaitForEntries(2));
    form->SupportedPrinterCheckedListBox->setEntryChecked(0, true);
    form->SupportedPrinterCheckedListBox->setEntryChecked(1, true);

    Start();

    // The system's error text came first, then the row's verdict.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].type, ui::MSG_TYPE_MESSAGE);
    EXPECT_EQ(shown[0].text, QString::fromUtf8(std::strerror(ENODEV)));
    EXPECT_EQ(history[0], e2e::rows::kTransferFailed);
    EXPECT_EQ(history[1], e2e::rows::kUpdated);
    EXPECT_TRUE(ReceivedEverything(b));
    const e2e::Received partial = ReceivedBy(a);
    EXPECT_EQ(partial.commands, e2e::BothCommands());
    EXPECT_EQ(partial.packageBytes, 1536u * 1024);
    EXPECT_FALSE(partial.packageComplete);
    EXPECT_EQ(shown[1].type, ui::MSG_TYPE_RESULT);
    EXPECT_EQ(shown[1].text, form->LookupString(ui::StrRes_SomeUpdated));
    EXPECT_EQ(shown[1].total, 2);
    EXPECT_EQ(shown[1].updated, 1);
    EXPECT_EQ(shown[1].resultLine, QStringLiteral("[1/2]  printers updated"));
    EXPECT_EQ(shown[1].icon, ui::UI_Message::IMAGE_CROSS);
}

// The list follows the udev monitor's notices: a new printer rebuilds it without check marks,
// and unplugging every printer empties it.
TEST_F(UpdateEndToEnd, ListFollowsPluggingAndUnplugging) {
    const auto a = Add("E2E-A");
    Load();
    ASSERT_TRUE(WaitForEntries(1));
    form->SupportedPrinterCheckedListBox->setEntryChecked(0, true);

    const auto b = Add("E2E-B");
    ASSERT_TRUE(WaitForEntries(2));
    EXPECT_EQ(Entries(), (QStringList{"NOL PKR6600u[SN#:E2E-A]", "NOL PKR6600u[SN#:E2E-B]"}));
    EXPECT_TRUE(form->SupportedPrinterCheckedListBox->checkedIndices().empty());

    bed.unplug(a);
    bed.unplug(b);
    EXPECT_TRUE(WaitForEntries(0));
}

// The switch's longest wait (a printer that never leaves: checks at about 10 s and 20 s). What
// the user-interface thread spends meanwhile is printed, not asserted.
TEST_F(UpdateEndToEnd, SwitchThatNeverHappensFailsAfterTheSecondCheck) {
    const auto a = Add("E2E-A", [](vprinter::Config& c) { c.faults.neverLeaves = true; });
    Load();
    ASSERT_TRUE(WaitForEntries(1));
    form->SupportedPrinterCheckedListBox->setEntryChecked(0, true);

    Start();

    EXPECT_EQ(history[0], e2e::rows::kNotSwitched);
    const e2e::Received r = ReceivedBy(a);
    EXPECT_EQ(r.commands, e2e::BothCommands());
    EXPECT_TRUE(r.framesExact);
    EXPECT_EQ(r.strayBytes + r.packageBytes, 0u);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].type, ui::MSG_TYPE_RESULT);
    EXPECT_EQ(shown[0].text, form->LookupString(ui::StrRes_SomeUpdated));
    EXPECT_EQ(shown[0].resultLine, QStringLiteral("[0/1]  printers updated"));
    EXPECT_EQ(shown[0].icon, ui::UI_Message::IMAGE_CROSS);
}

}  // namespace
