// The update run's failure behaviour, end to end: the real window (offscreen) and the real Linux
// backend (libudev listing, open(2), the usblp ioctls, reads and writes, the udev monitor) against
// virtual printers on a umockdev testbed, one case per fault. For each case: every status row as it
// changed, the final state of each printer, the result dialog as it showed (text, count, icon),
// and what each virtual printer took from the utility.
//
// What is scaled: only time. The workflow's tick and sleeps run on ScaledClockPlatform (20 times
// faster than real time), and the virtual printers' delays (leaving, restarting, switching off)
// run on the testbed's manual clock, advanced from those same sleeps. So the workflow's 10 s
// checks and its 190 s limit keep their exact meaning, and a run takes seconds.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QListWidget>
#include <QStringList>
#include <QTabWidget>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "app/RunRules.h"
#include "printer/Printer.h"
#include "tests/e2e/e2e_fixture.h"
#include "tools/umockdev/NodeHolder.h"
#include "form1/Form1.h"
#include "ui/window/Widgets.h"

namespace {

using namespace std::chrono_literals;
using e2e::UsblpTestbed;
using PrinterId = UsblpTestbed::PrinterId;
namespace rows = e2e::rows;

// Virtual milliseconds per real one.
constexpr std::uint32_t kSpeedUp = 20;

class FaultMatrix : public e2e::Fixture {
protected:
    // Printer delays as a real printer might have them: it leaves 1.5 s after the command, is back
    // in flash mode 5 s later, and switches off 25 s after the package.
    FaultMatrix()
        : Fixture(
              {.clock = UsblpTestbed::Clock::Manual,
               .speedUp = kSpeedUp,
               .timing = {.leaveDelayMs = 1500, .restartDelayMs = 5000, .applyDelayMs = 25000}}) {}

    void TearDown() override {
        // The printer layer reports its own troubles in the system error box: none is expected.
        EXPECT_TRUE(scaled->errorBoxes().empty());
    }

    // Whether the printer has taken "udw.srec_download;" and not yet left for it.
    bool CommandedAndStillThere(PrinterId id) {
        return bed.withPrinter(id, [](vprinter::VirtualPrinter& p) {
            const auto commands = p.commands();
            return p.mode() == vprinter::Mode::Normal &&
                   std::find(commands.begin(), commands.end(), kSrecDownloadCommand) !=
                       commands.end();
        });
    }

    // The final FDUStatus of each run row's printer.
    std::vector<std::int32_t> RowStatuses() const {
        std::vector<std::int32_t> out;
        for (int r = 0; r < form->FDUStatusListBox->count(); ++r) {
            const int slot = app::IdleSlotOfRow(gFDUPrinterInfo.IdleModePrinters, r);
            out.push_back(slot < 0 ? -1
                                   : gFDUPrinterInfo.FDUStatus[static_cast<std::size_t>(slot)]);
        }
        return out;
    }

    void ExpectNothingReceived(PrinterId id, std::size_t from = 0) {
        const e2e::Received r = ReceivedBy(id, from);
        EXPECT_TRUE(r.commands.empty()) << "printer " << id;
        EXPECT_EQ(r.strayBytes, 0u) << "printer " << id;
        EXPECT_EQ(r.packageBytes, 0u) << "printer " << id;
    }

    void ExpectResult(int updated, int total) {
        ASSERT_FALSE(shown.empty());
        const e2e::Shown& result = shown.back();
        EXPECT_EQ(result.type, ui::MSG_TYPE_RESULT);
        EXPECT_EQ(result.total, total);
        EXPECT_EQ(result.updated, updated);
        EXPECT_EQ(result.text, form->LookupString(updated == total ? ui::StrRes_AllUpdated
                                                                   : ui::StrRes_SomeUpdated));
        EXPECT_EQ(result.resultLine,
                  QStringLiteral("[%1/%2]  printers updated").arg(updated).arg(total));
        EXPECT_EQ(result.icon, updated == total ? ui::UI_Message::IMAGE_CHECK_MARK
                                                : ui::UI_Message::IMAGE_CROSS);
    }

    // The device paths the workers opened (only those `only` names, when it names any),
    // consecutive repeats folded into one.
    std::vector<std::u16string> WorkerOpens(std::size_t from = 0,
                                            const std::vector<std::u16string>& only = {}) const {
        std::vector<std::u16string> paths;
        const auto opens = scaled->opens();
        for (std::size_t i = from; i < opens.size(); ++i) {
            if (!only.empty() && std::find(only.begin(), only.end(), opens[i].path) == only.end()) {
                continue;
            }
            if (opens[i].thread != uiThread && (paths.empty() || paths.back() != opens[i].path)) {
                paths.push_back(opens[i].path);
            }
        }
        return paths;
    }
};

// --- the table of single faults ------------------------------------------------------------------

// What a printer is to take from the utility.
enum class Gets {
    Nothing,       // not a byte
    CommandsOnly,  // the two frames of the switch, no package byte
    Package,       // the two frames, then `packageBytes` of the package (short of its end)
    Everything,    // the two frames and the whole package, its SHA-256 the embedded package's
};

// Something that happens to the printers while the run goes on.
enum class Event {
    None,
    SecondUnpluggedWhenFirstCommanded,  // before the second printer's turn in step [1/3]
    UnpluggedWhenCommanded,             // after the command, before it has left the bus
    UnpluggedBeforeTheTransferOpens,    // in flash mode, gone as its row shows "Sending ..."
    // Once the first printer took the package: another program holds its flash-mode node open.
    FlashNodeHeldAfterThePackage,
    // Once the first printer took the package: it restarts in flash mode instead of switching off
    // (a new appearance with its serial number, most likely on the same node).
    BackInFlashModeAfterThePackage,
};

struct PrinterCase {
    const char* serial;
    void (*fault)(vprinter::Config&);  // null: a printer that behaves
    QStringList rows;                  // every text of its row, in order
    std::int32_t status;               // its FDUStatus at the end
    Gets gets;
    std::int64_t packageBytes = 0;  // Gets::Package: bytes; a negative count is from the end
};

struct FaultCase {
    const char* name;
    std::vector<PrinterCase> printers;  // all checked, in list order
    Event event;
    bool deviceErrorShown;  // the system's error text of a failed transfer, before the result
    int updated;
};

// Names the case in test listings.
void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

void Busy(vprinter::Config& c) {
    c.faults.stateCode = 2;  // "PRINTING JOB": no command goes through
}
void NoStateField(vprinter::Config& c) {
    c.faults.noStateField = true;
}
void NeverReturns(vprinter::Config& c) {
    c.faults.neverReturns = true;
}
void ReturnsWithAnotherSerial(vprinter::Config& c) {
    c.faults.returnSerial = c.identity.serial + "-2";
}
void ReturnsWithTheSecondPrintersSerial(vprinter::Config& c) {
    c.faults.returnSerial = "E2E-B";
}
void UnpluggedAtTheFirstByte(vprinter::Config& c) {
    c.faults.unplugAfterBytes = 0;
}
void UnpluggedBeforeTheLastByte(vprinter::Config& c) {
    c.faults.unplugAfterBytes = c.expectedPackageSize.value_or(1) - 1;
}
void NeverSwitchesOff(vprinter::Config& c) {
    c.faults.neverSwitchesOff = true;
}

const std::vector<FaultCase>& Cases() {
    static const std::vector<FaultCase> cases{
        {"UnpluggedBeforeItsTurn",
         {{"E2E-A", nullptr, rows::kUpdated, Status_UpdateCompleted, Gets::Everything},
          {"E2E-B", nullptr, rows::kNotSwitched, Status_Failed, Gets::Nothing}},
         Event::SecondUnpluggedWhenFirstCommanded,
         false,
         1},
        // Indistinguishable from a switch by what the utility can see (its path is gone after
        // the command); it is then missing in flash mode.
        {"UnpluggedWhileSwitching",
         {{"E2E-A", nullptr, rows::kNotFoundInFlashMode, Status_Failed, Gets::CommandsOnly}},
         Event::UnpluggedWhenCommanded,
         false,
         0},
        {"BusyTakesNoCommand",
         {{"E2E-A", Busy, rows::kNotSwitched, Status_Failed, Gets::Nothing}},
         Event::None,
         false,
         0},
        {"NoStateFieldTakesNoCommand",
         {{"E2E-A", NoStateField, rows::kNotSwitched, Status_Failed, Gets::Nothing}},
         Event::None,
         false,
         0},
        {"LeavesAndNeverComesBack",
         {{"E2E-A", NeverReturns, rows::kNotFoundInFlashMode, Status_Failed, Gets::CommandsOnly}},
         Event::None,
         false,
         0},
        // The flash-mode device with the other serial number is no printer of the run: it never
        // gets the package.
        {"ComesBackWithAnotherSerial",
         {{"E2E-A", ReturnsWithAnotherSerial, rows::kNotFoundInFlashMode, Status_Failed,
           Gets::CommandsOnly}},
         Event::None,
         false,
         0},
        // Two flash-mode devices carry B's serial number: neither can be told to be B, so
        // neither gets B's package (nor A's).
        {"ComesBackWithTheSerialOfAnotherCheckedPrinter",
         {{"E2E-A", ReturnsWithTheSecondPrintersSerial, rows::kNotFoundInFlashMode, Status_Failed,
           Gets::CommandsOnly},
          {"E2E-B", nullptr, rows::kNotFoundInFlashMode, Status_Failed, Gets::CommandsOnly}},
         Event::None,
         false,
         0},
        // The open fails: nothing to tell beyond the row.
        {"GoneBeforeTheTransferOpens",
         {{"E2E-A", nullptr, rows::kTransferFailed, Status_Failed, Gets::CommandsOnly}},
         Event::UnpluggedBeforeTheTransferOpens,
         false,
         0},
        {"UnpluggedAtTheStartOfTheTransfer",
         {{"E2E-A", UnpluggedAtTheFirstByte, rows::kTransferFailed, Status_Failed, Gets::Package,
           0}},
         Event::None,
         true,
         0},
        {"UnpluggedBeforeTheLastByte",
         {{"E2E-A", UnpluggedBeforeTheLastByte, rows::kTransferFailed, Status_Failed, Gets::Package,
           -1}},
         Event::None,
         true,
         0},
        // Sent completely (so `flashed` is 1) but never done: the status stays "storing".
        {"NeverSwitchesOff",
         {{"E2E-A", NeverSwitchesOff, rows::kNeverSwitchedOff, Status_StoringAndUpdating,
           Gets::Everything}},
         Event::None,
         false,
         0},
        // Still on the bus, however its node answers: never "completed".
        {"FlashNodeHeldByAnotherProgram",
         {{"E2E-A", NeverSwitchesOff, rows::kNeverSwitchedOff, Status_StoringAndUpdating,
           Gets::Everything},
          {"E2E-B", nullptr, rows::kUpdated, Status_UpdateCompleted, Gets::Everything}},
         Event::FlashNodeHeldAfterThePackage,
         false,
         1},
        {"BackInFlashModeAfterThePackage",
         {{"E2E-A", nullptr, rows::kNeverSwitchedOff, Status_StoringAndUpdating, Gets::Everything},
          {"E2E-B", nullptr, rows::kUpdated, Status_UpdateCompleted, Gets::Everything}},
         Event::BackInFlashModeAfterThePackage,
         false,
         1},
        {"FirstFailsTheSwitchSecondIsUpdated",
         {{"E2E-A", Busy, rows::kNotSwitched, Status_Failed, Gets::Nothing},
          {"E2E-B", nullptr, rows::kUpdated, Status_UpdateCompleted, Gets::Everything}},
         Event::None,
         false,
         1},
    };
    return cases;
}

class SingleFaults : public FaultMatrix, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(SingleFaults, RowsResultAndWhatEachPrinterTook) {
    const FaultCase& c = GetParam();
    std::vector<PrinterId> ids;
    QStringList serials;
    for (const PrinterCase& p : c.printers) {
        ids.push_back(Add(p.serial, p.fault ? std::function<void(vprinter::Config&)>(p.fault)
                                            : std::function<void(vprinter::Config&)>()));
        serials << QString::fromLatin1(p.serial);
    }
    Load();
    ASSERT_TRUE(WaitForEntries(static_cast<int>(ids.size())));
    CheckAll();

    std::atomic<bool> happened{false};
    std::optional<vprinter::NodeHolder> holder;
    switch (c.event) {
        case Event::None:
            break;
        case Event::SecondUnpluggedWhenFirstCommanded:
        case Event::UnpluggedWhenCommanded:
            // On the sleeping worker: the command has just gone out (the frame's 200 ms settle).
            afterSlice = [&] {
                if (!happened && CommandedAndStillThere(ids[0])) {
                    happened = true;
                    bed.unplug(c.event == Event::UnpluggedWhenCommanded ? ids[0] : ids[1]);
                }
            };
            break;
        case Event::UnpluggedBeforeTheTransferOpens:
            // On the UI thread, before the transfer's worker starts.
            onRowStatus = [&](int row, const QString& text) {
                if (row == 0 && text == rows::kSending && !happened) {
                    happened = true;
                    bed.unplug(ids[0]);
                }
            };
            break;
        case Event::FlashNodeHeldAfterThePackage:
        case Event::BackInFlashModeAfterThePackage:
            // On the UI thread, between the transfer and the completion wait.
            onRowStatus = [&](int row, const QString& text) {
                if (row != 0 || text != rows::kStoring || happened) {
                    return;
                }
                happened = true;
                if (c.event == Event::FlashNodeHeldAfterThePackage) {
                    holder.emplace(ZZ_HOLD_NODE_PROGRAM, bed.appearance(ids[0])->node);
                    EXPECT_TRUE(holder->held()) << holder->answer();
                    return;
                }
                bed.unplug(ids[0]);
                vprinter::Config back;
                back.identity.manufacturer = "ZR";
                back.identity.model = "reflash";
                back.identity.serial = c.printers[0].serial;
                bed.addPrinter(back);
            };
            break;
    }

    form->App_StartButton_Handler();

    holder.reset();
    EXPECT_TRUE(c.event == Event::None || happened) << "the event never came";
    EXPECT_EQ(SerialColumn(), serials);
    std::vector<std::int32_t> statuses;
    for (std::size_t i = 0; i < c.printers.size(); ++i) {
        const PrinterCase& p = c.printers[i];
        SCOPED_TRACE(p.serial);
        EXPECT_EQ(history[static_cast<int>(i)], p.rows);
        statuses.push_back(p.status);

        const e2e::Received r = ReceivedBy(ids[i]);
        EXPECT_TRUE(r.framesExact);
        EXPECT_EQ(r.strayBytes, 0u);
        switch (p.gets) {
            case Gets::Nothing:
                EXPECT_TRUE(r.commands.empty());
                EXPECT_EQ(r.packageBytes, 0u);
                break;
            case Gets::CommandsOnly:
                EXPECT_EQ(r.commands, e2e::BothCommands());
                EXPECT_EQ(r.packageBytes, 0u);
                break;
            case Gets::Package: {
                EXPECT_EQ(r.commands, e2e::BothCommands());
                const std::int64_t expected =
                    p.packageBytes >= 0 ? p.packageBytes
                                        : static_cast<std::int64_t>(packageSize_) + p.packageBytes;
                EXPECT_EQ(static_cast<std::int64_t>(r.packageBytes), expected);
                EXPECT_FALSE(r.packageComplete);
                break;
            }
            case Gets::Everything:
                EXPECT_TRUE(ReceivedEverything(ids[i]));
                break;
        }
    }
    EXPECT_EQ(RowStatuses(), statuses);

    // A failed transfer tells the system's reason first; nothing else is shown but the result.
    ASSERT_EQ(shown.size(), c.deviceErrorShown ? 2u : 1u);
    if (c.deviceErrorShown) {
        EXPECT_EQ(shown[0].type, ui::MSG_TYPE_MESSAGE);
        EXPECT_EQ(shown[0].text, QString::fromUtf8(std::strerror(ENODEV)));
    }
    ExpectResult(c.updated, static_cast<int>(c.printers.size()));
}

INSTANTIATE_TEST_SUITE_P(Run, SingleFaults, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<FaultCase>& param) {
                             return std::string(param.param.name);
                         });

// --- seven printer-class devices ----------------------------------------------------------------

class SevenDevices : public FaultMatrix, public ::testing::WithParamInterface<int> {
protected:
    // Seven devices in minor order, the supported one at `position` (1-based); the six others are
    // not this product, near misses of its name among them.
    std::vector<PrinterId> AddSeven(int position, PrinterId& supported) {
        static const std::pair<const char*, const char*> kOthers[] = {
            {"NOL", "RXP5101"}, {"nol", "PKR6600u"}, {"NOL", "PKR6600u "},
            {"NOL", "PKR6600"}, {"ZR", "LabelJet"},  {"ACME", "PKR6600u"},
        };
        std::vector<PrinterId> all;
        int other = 0;
        for (int i = 1; i <= 7; ++i) {
            if (i == position) {
                supported = Add("E2E-A");
                all.push_back(supported);
                continue;
            }
            const auto [manufacturer, model] = kOthers[other];
            all.push_back(Add("OTHER-" + std::to_string(++other), [=](vprinter::Config& c) {
                c.identity.manufacturer = manufacturer;
                c.identity.model = model;
            }));
        }
        return all;
    }
};

// The printer layer lists the first six printer-class devices and filters them by product
// afterwards: a supported printer sixth is updated, one seventh is not listed at all, and no other
// device is ever sent a byte.
TEST_P(SevenDevices, OnlyTheFirstSixAreListed) {
    const int position = GetParam();
    PrinterId supported = 0;
    const std::vector<PrinterId> all = AddSeven(position, supported);
    Load();
    ASSERT_TRUE(WaitForEntries(position <= 6 ? 1 : 0));
    CheckAll();

    form->App_StartButton_Handler();

    if (position <= 6) {
        EXPECT_EQ(Entries(), QStringList{"NOL PKR6600u[SN#:E2E-A]"});
        EXPECT_EQ(history[0], rows::kUpdated);
        EXPECT_TRUE(ReceivedEverything(supported));
        ASSERT_EQ(shown.size(), 1u);
        ExpectResult(1, 1);
    } else {
        EXPECT_TRUE(Entries().empty());
        EXPECT_TRUE(history.empty());
        ExpectNothingReceived(supported);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].type, ui::MSG_TYPE_MESSAGE);
        EXPECT_EQ(shown[0].text, form->LookupString(ui::StrRes_ConnectPrinter));
        EXPECT_EQ(form->MainTabControl->currentWidget(), form->StartTabPage);
    }
    for (const PrinterId id : all) {
        if (id != supported) {
            ExpectNothingReceived(id);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SupportedAt, SevenDevices, ::testing::Values(6, 7),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return param.param == 6 ? std::string("Sixth")
                                                     : std::string("Seventh");
                         });

// --- a hotplug storm during the whole run --------------------------------------------------------

// Printers of another model come and go all through the run. Listing stays blocked (the flash-mode
// listing is the run's only one), the printer list is never rebuilt, and every device a worker
// opens is the printer its step is working on, in row order: a refresh in between would have left
// the current device path on some other device.
TEST_F(FaultMatrix, HotplugStormDuringTheRun) {
    const auto a = Add("E2E-A");
    const auto b = Add("E2E-B");
    std::vector<PrinterId> storm;
    for (const char* serial : {"STORM-1", "STORM-2"}) {
        storm.push_back(Add(serial, [](vprinter::Config& c) { c.identity.model = "RXP5101"; }));
    }
    Load();
    ASSERT_TRUE(WaitForEntries(2));
    CheckAll();
    const QStringList entries = Entries();

    // The connections end with this test's body (the window's own end empties the list).
    int listChanges = 0;
    const auto counted = [&] { ++listChanges; };
    QObject connections;
    QAbstractItemModel* list = form->SupportedPrinterCheckedListBox->model();
    QObject::connect(list, &QAbstractItemModel::rowsRemoved, &connections, counted);
    QObject::connect(list, &QAbstractItemModel::rowsInserted, &connections, counted);
    QObject::connect(list, &QAbstractItemModel::modelReset, &connections, counted);

    // The storm begins once the run has blocked listing (a storm before START would rightly
    // rebuild the list and clear its check marks) and lasts until the result. It keeps pace with
    // the run: a plug or unplug every 400 ms of the workflow's time, or every 100 ms of real time
    // while that stands still (transfers). Fewer than 120 arrivals in all, so that no USB address
    // comes round again: a storm printer at a reused minor with a reused address would be the
    // device an old path names, as with real hardware, and that is not what this test is about.
    constexpr int kMostToggles = 200;
    std::atomic<bool> stop{false};
    std::atomic<int> toggles{0};
    std::thread stormThread;
    onRowStatus = [&](int row, const QString& text) {
        if (row != 0 || text != rows::kSetting || stormThread.joinable()) {
            return;
        }
        stormThread = std::thread([&] {
            std::vector<bool> plugged(storm.size(), true);
            std::uint64_t lastVirtual = scaled->virtualMs();
            auto lastReal = std::chrono::steady_clock::now();
            while (!stop && toggles < kMostToggles) {
                std::this_thread::sleep_for(5ms);
                const std::uint64_t nowVirtual = scaled->virtualMs();
                const auto nowReal = std::chrono::steady_clock::now();
                if (nowVirtual - lastVirtual < 400 && nowReal - lastReal < 100ms) {
                    continue;
                }
                lastVirtual = nowVirtual;
                lastReal = nowReal;
                const std::size_t k = static_cast<std::size_t>(toggles) % storm.size();
                if (plugged[k]) {
                    bed.unplug(storm[k]);
                } else {
                    bed.replug(storm[k]);
                }
                plugged[k] = !plugged[k];
                ++toggles;
            }
        });
    };
    const int uiListingsBefore = scaled->listingsOn(uiThread);
    const std::size_t opensBefore = scaled->opens().size();

    form->App_StartButton_Handler();
    stop = true;
    if (stormThread.joinable()) {
        stormThread.join();
    }

    std::printf("[ storm    ] %d plugs and unplugs during the run\n", toggles.load());
    EXPECT_GT(toggles.load(), 0);
    // One listing for the list's sake, the flash-mode one. (Step [3/3] also lists, on its worker,
    // once a printer's path has gone: whether it came back in flash mode.)
    EXPECT_EQ(scaled->listingsOn(uiThread) - uiListingsBefore, 1);
    EXPECT_EQ(listChanges, 0);
    EXPECT_EQ(Entries(), entries);
    EXPECT_EQ(form->SupportedPrinterCheckedListBox->checkedIndices(), (std::vector<int>{0, 1}));

    EXPECT_EQ(history[0], rows::kUpdated);
    EXPECT_EQ(history[1], rows::kUpdated);
    EXPECT_TRUE(ReceivedEverything(a));
    EXPECT_TRUE(ReceivedEverything(b));
    for (const PrinterId id : storm) {
        ExpectNothingReceived(id);
    }
    ASSERT_EQ(shown.size(), 1u);
    ExpectResult(2, 2);

    // Step [1/3] on the idle paths, then [2/3] and [3/3] on the flash-mode paths, row by row. (The
    // look for a printer back in flash mode opens the devices present to identify them, and
    // writes nothing: ExpectNothingReceived above.)
    const USBPrinterClassDeviceInfo& idle = gFDUPrinterInfo.IdleModePrinters;
    const USBPrinterClassDeviceInfo& flash = gFDUPrinterInfo.FlashModePrinters;
    const auto flashPath = [&](std::u16string_view serial) {
        const int j = app::FindSelectedSlotBySerial(flash, serial);
        return j < 0 ? std::u16string()
                     : std::u16string(flash.DevicePath[static_cast<std::size_t>(j)].view());
    };
    const std::u16string idleA(idle.DevicePath[0].view());
    const std::u16string idleB(idle.DevicePath[1].view());
    const std::u16string flashA = flashPath(u"E2E-A");
    const std::u16string flashB = flashPath(u"E2E-B");
    EXPECT_EQ(WorkerOpens(opensBefore, {idleA, idleB, flashA, flashB}),
              (std::vector<std::u16string>{idleA, idleB, flashA, flashB, flashA, flashB}));
}

// --- a flash-mode device the operator did not choose ---------------------------------------------

// B is listed but not checked. While A switches, B restarts into flash mode by itself (as if its
// own panel had been used), so the flash-mode listing finds a "ZR reflash" device carrying B's
// serial number. It is left alone: not a byte, not even an open for writing.
TEST_F(FaultMatrix, FlashModeDeviceOfAnUncheckedPrinterIsLeftAlone) {
    const auto a = Add("E2E-A");
    const auto b = Add("E2E-B");
    Load();
    ASSERT_TRUE(WaitForEntries(2));
    form->SupportedPrinterCheckedListBox->setEntryChecked(0, true);

    std::atomic<bool> restarted{false};
    std::size_t bLogAfterRestart = 0;
    afterSlice = [&] {
        if (!restarted && CommandedAndStillThere(a)) {
            restarted = true;
            // The restart is the printer's own doing, not the utility's: it is left out of what B
            // received.
            bLogAfterRestart = bed.withPrinter(b, [](vprinter::VirtualPrinter& p) {
                p.write(e2e::Frame(kSrecDownloadCommand));
                return p.log().size();
            });
        }
    };

    form->App_StartButton_Handler();

    ASSERT_TRUE(restarted);
    EXPECT_EQ(bed.withPrinter(b, [](vprinter::VirtualPrinter& p) { return p.mode(); }),
              vprinter::Mode::Flash);
    // The listing saw it, and did not link it to the selection.
    const USBPrinterClassDeviceInfo& flash = gFDUPrinterInfo.FlashModePrinters;
    std::u16string flashB;
    for (int j = 0; j < flash.DeviceCount; ++j) {
        if (flash.SerialNumber[static_cast<std::size_t>(j)].view() == u"E2E-B") {
            EXPECT_EQ(flash.IsSelected[static_cast<std::size_t>(j)], 0);
            flashB = flash.DevicePath[static_cast<std::size_t>(j)].view();
        }
    }
    ASSERT_FALSE(flashB.empty()) << "B was not listed in flash mode";
    for (const auto& open : scaled->opens()) {
        EXPECT_FALSE(open.path == flashB && open.access == platform::Access::ExclusiveWrite);
    }
    ExpectNothingReceived(b, bLogAfterRestart);
    const e2e::Received before = ReceivedBy(b);
    EXPECT_EQ(before.commands, std::vector<std::string>{std::string(kSrecDownloadCommand)});

    EXPECT_EQ(SerialColumn(), QStringList{"E2E-A"});
    EXPECT_EQ(history[0], rows::kUpdated);
    EXPECT_EQ(history.size(), 1u);
    EXPECT_TRUE(ReceivedEverything(a));
    ASSERT_EQ(shown.size(), 1u);
    ExpectResult(1, 1);
}

// --- printers without a serial number ----------------------------------------------------------

// A checked printer reports "SN:;" and, once commanded, stays away; a device already in flash mode
// reports no serial number either. An empty serial number names nobody: the stranger gets not a
// byte, the checked printer fails safe, and B beside them is updated as usual.
TEST_F(FaultMatrix, EmptySerialNumberLinksNothing) {
    const auto a = Add("", NeverReturns);
    const auto b = Add("E2E-B");
    const auto stranger = Add("", [](vprinter::Config& c) {
        c.identity.manufacturer = "ZR";
        c.identity.model = "reflash";
    });
    Load();
    ASSERT_TRUE(WaitForEntries(2));
    EXPECT_EQ(Entries(), (QStringList{"NOL PKR6600u[SN#:]", "NOL PKR6600u[SN#:E2E-B]"}));
    CheckAll();

    form->App_StartButton_Handler();

    EXPECT_EQ(history[0], rows::kNotFoundInFlashMode);
    EXPECT_EQ(history[1], rows::kUpdated);
    const e2e::Received fromA = ReceivedBy(a);
    EXPECT_EQ(fromA.commands, e2e::BothCommands());
    EXPECT_EQ(fromA.packageBytes, 0u);
    EXPECT_TRUE(ReceivedEverything(b));
    ExpectNothingReceived(stranger);
    ASSERT_EQ(shown.size(), 1u);
    ExpectResult(1, 2);
}

}  // namespace
