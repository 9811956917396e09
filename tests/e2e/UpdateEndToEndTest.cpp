// The whole update as an operator runs it: the real window, the real Linux backend (libudev,
// usblp ioctls, the udev monitor) and virtual printers on a umockdev testbed living in real time.
// The workflow's own waits are real too (10 s between checks), so a run takes tens of seconds.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QListWidget>
#include <QStringList>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "firmware/PackageAccess.h"
#include "printer/Printer.h"
#include "tools/umockdev/UsblpTestbed.h"
#include "ui/window/Form1.h"
#include "ui/window/Widgets.h"

namespace {

using namespace std::chrono_literals;
using vprinter::UsblpTestbed;

struct Shown {
    int type = 0;
    QString text;
    int total = 0;
    int updated = 0;
};

std::vector<std::uint8_t> Frame(std::string_view command) {
    std::vector<std::uint8_t> bytes(COMMAND_FRAME_BYTES);
    bytes.resize(BuildCommandFrame(command, bytes));
    return bytes;
}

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

class UpdateEndToEnd : public ::testing::Test {
protected:
    UpdateEndToEnd() {
        ClearDeviceBlock(gUSBPrinterClassDeviceInfo, true);
        ClearDeviceBlock(gFDUPrinterInfo.IdleModePrinters, true);
        ClearDeviceBlock(gFDUPrinterInfo.FlashModePrinters, true);
        gFDUPrinterInfo.FDUStatus.fill(Status_None);
        Lib_SetUSBDeviceFilePath(0, {});
        firmware::PackageAccess package;
        if (package.ok()) {
            packageSize_ = package.bytes().size();
            packageSha_ = vprinter::Sha256::of(package.bytes());
        }
    }

    UsblpTestbed::PrinterId Add(const std::string& serial,
                                void (*tweak)(vprinter::Config&) = nullptr) {
        vprinter::Config config;
        config.identity.serial = serial;
        config.timing.leaveDelayMs = 500;
        config.timing.restartDelayMs = 1000;
        config.timing.applyDelayMs = 2000;
        config.expectedPackageSize = packageSize_;
        config.expectedPackageSha256 = packageSha_;
        if (tweak != nullptr) {
            tweak(config);
        }
        return bed.addPrinter(config);
    }

    // Shows the window: its load sequence lists the printers once.
    void Load() {
        form = std::make_unique<Form1>();
        form->setMessageRunner([this](const ui::UI_MessageInfo& info, QWidget*) {
            shown.push_back(
                {info.MsgType, info.MessageStr, info.TotalPrinters, info.UpdatedPrinters});
        });
        form->show();
        QObject::connect(form->FDUStatusListBox->model(), &QAbstractItemModel::rowsInserted,
                         form.get(), [this](const QModelIndex&, int first, int) {
                             history[first] << form->FDUStatusListBox->item(first)->text();
                         });
    }

    // Lets the udev monitor's notices reach the window until the list has `count` entries.
    bool WaitForEntries(int count) {
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < until) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            if (form->SupportedPrinterCheckedListBox->count() == count) {
                return true;
            }
        }
        return false;
    }

    QStringList Entries() const {
        QStringList texts;
        for (int i = 0; i < form->SupportedPrinterCheckedListBox->count(); ++i) {
            texts << form->SupportedPrinterCheckedListBox->item(i)->text();
        }
        return texts;
    }

    bool ReceivedEverything(UsblpTestbed::PrinterId id) {
        return bed.withPrinter(id, [&](vprinter::VirtualPrinter& p) {
            const std::vector<std::vector<std::uint8_t>> expected{Frame(kSetFlashModeCommand),
                                                                  Frame(kSrecDownloadCommand)};
            return p.frames() == expected && p.packageComplete() &&
                   p.packageBytesReceived() == packageSize_ && p.packageMatched() == true;
        });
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

    UsblpTestbed bed{UsblpTestbed::Options{.clock = UsblpTestbed::Clock::RealTime}};
    std::size_t packageSize_ = 0;
    vprinter::Sha256::Digest packageSha_{};
    std::vector<Shown> shown;
    std::map<int, QStringList> history;
    std::unique_ptr<Form1> form;
};

const QString kCompleted = QStringLiteral("Firmware update: completed");

TEST_F(UpdateEndToEnd, TwoPrintersAreUpdated) {
    ASSERT_GT(packageSize_, 2u * 1024 * 1024) << "the embedded test package";
    const auto a = Add("E2E-A");
    Add("E2E-X", [](vprinter::Config& c) { c.identity.model = "RXP5101"; });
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

    EXPECT_EQ(history[0].value(history[0].size() - 1), kCompleted);
    EXPECT_EQ(history[1].value(history[1].size() - 1), kCompleted);
    EXPECT_TRUE(ReceivedEverything(a));
    EXPECT_TRUE(ReceivedEverything(b));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].type, ui::MSG_TYPE_RESULT);
    EXPECT_EQ(shown[0].text, form->LookupString(ui::StrRes_AllUpdated));
    EXPECT_EQ(ui::resultLineText(shown[0].updated, shown[0].total,
                                 form->LookupString(ui::StrRes_UIMsgResult)),
              QStringLiteral("[2/2]  printers updated"));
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
    EXPECT_FALSE(shown[0].text.isEmpty());
    std::printf("[ message  ] %s\n", qPrintable(shown[0].text));
    EXPECT_TRUE(history[0].contains(QStringLiteral("Error: Flashing timeout!")));
    EXPECT_EQ(history[1].value(history[1].size() - 1), kCompleted);
    EXPECT_TRUE(ReceivedEverything(b));
    EXPECT_FALSE(
        bed.withPrinter(a, [](vprinter::VirtualPrinter& p) { return p.packageComplete(); }));
    EXPECT_EQ(shown[1].type, ui::MSG_TYPE_RESULT);
    EXPECT_EQ(shown[1].total, 2);
    EXPECT_EQ(shown[1].updated, 1);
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
    Add("E2E-A", [](vprinter::Config& c) { c.faults.neverLeaves = true; });
    Load();
    ASSERT_TRUE(WaitForEntries(1));
    form->SupportedPrinterCheckedListBox->setEntryChecked(0, true);

    Start();

    EXPECT_EQ(
        history[0],
        (QStringList{"Idle mode", "Setting to flash mode ...", "ERROR: Failed to set flash mode",
                     "Error: Printer not connected!", "Error: Printer not found!"}));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().updated, 0);
}

}  // namespace
