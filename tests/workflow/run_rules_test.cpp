// The waits of the update run's workers and the link between a flash-mode device and the
// operator's selection, without a window.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "app/RunRules.h"
#include "platform/fake/FakePlatform.h"
#include "printer/Printer.h"
#include "tests/support/held_device.h"
#include "tests/support/printer_layer_reset.h"
#include "tools/support/ForwardingPlatform.h"

namespace {

constexpr std::uint32_t kTickMax = std::numeric_limits<std::uint32_t>::max();

static_assert(app::ElapsedWholeSeconds(kTickMax - 499, 10500) == 11, "across the wrap");
static_assert(app::ElapsedWholeSeconds(1000, 16999) == 15, "whole seconds");

class WaitTest : public ::testing::Test {
protected:
    void SetUp() override { ResetPrinterLayer(); }
    void UsePrinter(platform::FakePlatform::PrinterId id) {
        Lib_SetUSBDeviceFilePath(0, {});
        Lib_SetUSBDeviceFilePath(1, fake.pathOf(id));
    }
    platform::FakePlatform fake;
    platform::ScopedPlatform scope{fake};
};

struct SwitchCase {
    const char* name;
    std::uint32_t startTick;     // where the 32-bit counter stands when the command goes out
    std::uint32_t leaveDelayMs;  // after "udw.srec_download;"
    bool neverLeaves;
    bool expectLeft;
    std::uint64_t minMs, maxMs;  // fake time the worker spent in all
};

// The command itself takes a little over a second (two frames, the reply read), so the check
// after 10 s ends the wait at about 11 s and the one after 20 s at about 21 s.
const SwitchCase kSwitchCases[] = {
    {"GoneAtFirstCheck", 5000, 1500, false, true, 10000, 12000},
    {"GoneAtSecondCheck", 5000, 12000, false, true, 20000, 22000},
    {"NeverLeavesGivesUpAtSecondCheck", 5000, 0, true, false, 20000, 22000},
    {"WrapDuringFirstSleep", kTickMax - 4000, 1500, false, true, 10000, 12000},
    {"WrapDuringSecondSleep", kTickMax - 12000, 12000, false, true, 20000, 22000},
    {"WrapNeverLeaves", kTickMax - 12000, 0, true, false, 20000, 22000},
};

class SwitchWaitTest : public WaitTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchWaitTest, EndsAtTheRightCheck) {
    const SwitchCase& c = GetParam();
    vprinter::Config config;
    config.timing.leaveDelayMs = c.leaveDelayMs;
    config.faults.neverLeaves = c.neverLeaves;
    const auto id = fake.attachPrinter(config);
    UsePrinter(id);
    fake.setTick(c.startTick);
    const std::uint64_t before = fake.sleptMs();

    const app::FlashModeSwitchResult result = app::SwitchCurrentDeviceToFlashMode();

    const std::uint64_t spent = fake.sleptMs() - before;
    EXPECT_TRUE(result.commandSent);
    EXPECT_EQ(result.leftTheBus, c.expectLeft);
    EXPECT_GE(spent, c.minMs);
    EXPECT_LT(spent, c.maxMs);
}

INSTANTIATE_TEST_SUITE_P(Cases, SwitchWaitTest, ::testing::ValuesIn(kSwitchCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The 15 s count from the first test after the command, not from the command: a first test that
// takes 6 s (a slow bus) leaves room for the test at 10 s and one more after it. The printer
// leaves 18 s after the command, between those two.
TEST_F(WaitTest, SwitchCountsItsLimitFromTheFirstTest) {
    vprinter::Config config;
    config.timing.leaveDelayMs = 18000;
    const auto id = fake.attachPrinter(config);
    UsePrinter(id);
    struct SlowFirstTest final : platform::ForwardingPlatform {
        SlowFirstTest(platform::FakePlatform& f, platform::FakePlatform::PrinterId p)
            : ForwardingPlatform(f), fake(f), printer(p) {}
        std::unique_ptr<platform::Device> openDevice(std::u16string_view path,
                                                     platform::Access access,
                                                     platform::Error* error) override {
            if (!slowed && fake.printer(printer).commands().size() == 2) {
                slowed = true;  // the first open once both commands are in
                fake.advance(6000);
            }
            return inner().openDevice(path, access, error);
        }
        platform::FakePlatform& fake;
        platform::FakePlatform::PrinterId printer;
        bool slowed = false;
    } slow(fake, id);
    const platform::ScopedPlatform withSlowTest(slow);

    const app::FlashModeSwitchResult result = app::SwitchCurrentDeviceToFlashMode();

    EXPECT_TRUE(slow.slowed);
    EXPECT_TRUE(result.commandSent);
    EXPECT_TRUE(result.leftTheBus);
}

TEST_F(WaitTest, SwitchOfABusyPrinterSendsNothingAndDoesNotWait) {
    vprinter::Config config;
    config.faults.stateCode = 2;  // printing
    const auto id = fake.attachPrinter(config);
    UsePrinter(id);
    const std::uint64_t before = fake.sleptMs();

    const app::FlashModeSwitchResult result = app::SwitchCurrentDeviceToFlashMode();

    EXPECT_FALSE(result.commandSent);
    EXPECT_FALSE(result.leftTheBus);
    EXPECT_LT(fake.sleptMs() - before, 5000u);
    EXPECT_TRUE(fake.printer(id).frames().empty());
}

// --- the completion wait: only a printer that is gone completes --------------------------------

// The fake bus as seen through either system's error codes: errno values as they are, or the
// Win32 codes Windows' CreateFileW gives for the same situations, classified as Windows does.
// After each of the worker's sleeps a test's `afterSleep` may change the bus (a printer switches
// off), just before the workflow looks again.
class CodesPlatform final : public platform::ForwardingPlatform {
public:
    CodesPlatform(platform::FakePlatform& fake, bool win32)
        : ForwardingPlatform(fake), win32_(win32) {}

    void sleepMs(std::uint32_t ms) override {
        inner().sleepMs(ms);
        slept_ += ms;
        if (afterSleep) {
            afterSleep(slept_);
        }
    }
    std::unique_ptr<platform::Device> openDevice(std::u16string_view path, platform::Access access,
                                                 platform::Error* error) override {
        auto device = inner().openDevice(path, access, error);
        if (device == nullptr && win32_ && error != nullptr) {
            error->code = win32CodeOf(error->code);
        }
        return device;
    }
    platform::OpenFailure classifyOpenError(const platform::Error& error) const override {
        return win32_ ? platform::openFailureOfWin32Error(static_cast<std::uint32_t>(error.code))
                      : platform::openFailureOfErrno(error.code);
    }

    std::function<void(std::uint64_t sleptMs)> afterSleep;

private:
    static int win32CodeOf(int errnoCode) {
        switch (errnoCode) {
            case EBUSY:
                return 32;  // ERROR_SHARING_VIOLATION: another handle has it without sharing
            case EACCES:
                return 5;  // ERROR_ACCESS_DENIED
            case ENOENT:
            case ENODEV:
                return 2;  // ERROR_FILE_NOT_FOUND: the interface path names nothing any more
            default:
                return 1117;  // ERROR_IO_DEVICE
        }
    }
    const bool win32_;
    std::uint64_t slept_ = 0;
};

using Kind = app::PresenceFinding::Kind;
constexpr std::u16string_view kSerial = u"SN-DONE";

struct DoneCase {
    const char* name;
    std::uint32_t startTick;
    // Puts the bus in the case's state; the printer waited for (serial kSerial) is attached and
    // current. May set what happens after the worker's sleeps.
    std::function<void(platform::FakePlatform&, platform::FakePlatform::PrinterId,
                       std::unique_ptr<platform::Device>& holder, CodesPlatform&)>
        arrange;
    std::uint64_t expectSpentMs;  // the worker's sleeps only: nothing else sleeps here
    bool expectGone;
    Kind expectLast;
};

void PrintTo(const DoneCase& c, std::ostream* out) {
    *out << c.name;
}

vprinter::Config InFlashMode(std::u16string_view serial) {
    vprinter::Config config;
    config.identity.manufacturer = "ZR";
    config.identity.model = "reflash";
    config.identity.serial = platform::toUtf8(serial);
    return config;
}

const DoneCase kDoneCases[] = {
    {"StaysUntilTheLimit", 1000, {}, 190000, false, Kind::Opens},
    {"StaysAcrossTheWrap", kTickMax - 95000, {}, 190000, false, Kind::Opens},
    {"AlreadyGone", 1000, [](auto& fake, auto id, auto&, auto&) { fake.unplugPrinter(id); }, 0,
     true, Kind::Gone},
    // Another program holds its node: the printer is there, whatever the open says.
    {"HeldByAnotherProgram", 1000,
     [](auto& fake, auto id, auto& holder, auto&) { holder = HoldOpenElsewhere(fake, id); }, 190000,
     false, Kind::Held},
    {"RefusedToThisUser", 1000,
     [](auto& fake, auto id, auto&, auto&) { fake.refuseOpen(id, EACCES); }, 190000, false,
     Kind::Refused},
    {"OtherOpenFailure", 1000, [](auto& fake, auto id, auto&, auto&) { fake.refuseOpen(id, EIO); },
     190000, false, Kind::NotOpened},
    // Held, then switched off: gone at the next test, as any printer that leaves.
    {"HeldThenSwitchedOff", 1000,
     [](auto& fake, auto id, auto& holder, auto& codes) {
         holder = HoldOpenElsewhere(fake, id);
         codes.afterSleep = [&fake, id](std::uint64_t slept) {
             if (slept == 40000) {
                 fake.unplugPrinter(id);  // before the test at 40 s
             }
         };
     },
     40000, true, Kind::Gone},
    // Its path is gone because it came back in flash mode under a new address.
    {"BackInFlashModeUnderItsSerial", 1000,
     [](auto& fake, auto id, auto&, auto&) {
         fake.unplugPrinter(id);
         fake.attachPrinter(InFlashMode(kSerial));
     },
     190000, false, Kind::BackInFlashMode},
    {"BackInFlashModeThenSwitchedOff", 1000,
     [](auto& fake, auto id, auto&, auto& codes) {
         fake.unplugPrinter(id);
         const auto back = fake.attachPrinter(InFlashMode(kSerial));
         codes.afterSleep = [&fake, back](std::uint64_t slept) {
             if (slept == 90000) {
                 fake.unplugPrinter(back);
             }
         };
     },
     90000, true, Kind::Gone},
    // Another printer in flash mode is none of its business.
    {"AnotherSerialInFlashMode", 1000,
     [](auto& fake, auto id, auto&, auto&) {
         fake.unplugPrinter(id);
         fake.attachPrinter(InFlashMode(u"SN-OTHER"));
     },
     0, true, Kind::Gone},
};

class DoneWaitTest : public WaitTest,
                     public ::testing::WithParamInterface<std::tuple<DoneCase, bool>> {};

TEST_P(DoneWaitTest, CompletesOnlyAPrinterThatIsGone) {
    const auto& [c, win32] = GetParam();
    CodesPlatform codes(fake, win32);
    const platform::ScopedPlatform withCodes(codes);
    vprinter::Config config;
    config.identity.serial = platform::toUtf8(kSerial);
    const auto id = fake.attachPrinter(config);
    UsePrinter(id);
    const std::u16string path = fake.pathOf(id);
    std::unique_ptr<platform::Device> holder;
    if (c.arrange) {
        c.arrange(fake, id, holder, codes);
    }
    fake.setTick(c.startTick);
    const std::uint64_t before = fake.sleptMs();

    const app::CompletionWaitResult result =
        app::WaitUntilCurrentDeviceLeaves(kSerial, u"ZR reflash");

    EXPECT_EQ(result.gone, c.expectGone);
    EXPECT_EQ(result.last.kind, c.expectLast);
    EXPECT_EQ(fake.sleptMs() - before, c.expectSpentMs);
    EXPECT_EQ(result.seconds, c.expectSpentMs / 1000);
    // Looking for it elsewhere leaves the current device as it was.
    EXPECT_EQ(CurrentDevicePath.view(), path);
    if (c.expectLast == Kind::BackInFlashMode) {
        EXPECT_FALSE(result.last.path.empty());
        EXPECT_NE(result.last.path, path);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DoneWaitTest,
                         ::testing::Combine(::testing::ValuesIn(kDoneCases), ::testing::Bool()),
                         [](const auto& p) {
                             return std::string(std::get<0>(p.param).name) +
                                    (std::get<1>(p.param) ? "_Win32Codes" : "_Errno");
                         });

// --- linking flash-mode devices to the selection ---------------------------------------------

struct Slot {
    const char16_t* serial;
    int selected;  // idle-mode selection; for flash-mode slots the expected mark
};

struct MarkCase {
    const char* name;
    std::vector<Slot> idle;
    std::vector<Slot> flash;
};

const MarkCase kMarkCases[] = {
    {"MatchesWhateverThePosition", {{u"A", 0}, {u"B", 0}, {u"C", 1}}, {{u"C", 1}, {u"A", 0}}},
    {"UncheckedPrinterIsNotMarked", {{u"A", 1}, {u"B", 0}}, {{u"B", 0}, {u"A", 1}}},
    {"CaseSensitive", {{u"abc", 1}}, {{u"ABC", 0}}},
    // An empty serial number names no printer: it links nothing, even one to one.
    {"EmptySerialLinksNothing", {{u"", 1}}, {{u"", 0}}},
    {"EmptySerialBesideALinkedOne", {{u"", 1}, {u"B", 1}}, {{u"", 0}, {u"B", 1}}},
    // Two flash-mode devices with one serial number: which one is the selected printer cannot
    // be told, so neither may receive its firmware.
    {"SharedSerialInFlashModeIsNotMarked", {{u"A", 1}}, {{u"A", 0}, {u"A", 0}}},
    {"TwoSelectedPrintersWithOneSerialAreNotMarked", {{u"A", 1}, {u"A", 1}}, {{u"A", 0}}},
    {"EmptySerialOfAnotherDeviceIsAmbiguous", {{u"", 1}}, {{u"", 0}, {u"", 0}}},
};

class MarkTest : public ::testing::TestWithParam<MarkCase> {};

TEST_P(MarkTest, MarksExactlyTheDevicesOfTheSelection) {
    const MarkCase& c = GetParam();
    USBPrinterClassDeviceInfo idle;
    USBPrinterClassDeviceInfo flash;
    idle.DeviceCount = static_cast<std::int32_t>(c.idle.size());
    for (std::size_t i = 0; i < c.idle.size(); ++i) {
        idle.SerialNumber[i].assign(c.idle[i].serial);
        idle.IsSelected[i] = c.idle[i].selected;
    }
    flash.DeviceCount = static_cast<std::int32_t>(c.flash.size());
    for (std::size_t j = 0; j < c.flash.size(); ++j) {
        flash.SerialNumber[j].assign(c.flash[j].serial);
        flash.IsSelected[j] = 1 - c.flash[j].selected;  // stale flags must be overwritten
    }

    app::MarkSelectedFlashModePrinters(idle, flash);

    for (std::size_t j = 0; j < c.flash.size(); ++j) {
        EXPECT_EQ(flash.IsSelected[j], c.flash[j].selected) << "flash slot " << j;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MarkTest, ::testing::ValuesIn(kMarkCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(FindTest, EmptySerialFindsNoSlotEvenOneMarkedSelected) {
    USBPrinterClassDeviceInfo flash;
    flash.DeviceCount = 2;
    flash.IsSelected = {1, 1, 0, 0, 0, 0};  // as a stale table might hold them
    flash.SerialNumber[1].assign(u"B");
    EXPECT_EQ(app::FindSelectedSlotBySerial(flash, u""), -1);
    EXPECT_EQ(app::FindSelectedSlotBySerial(flash, u"B"), 1);
}

TEST(RowTest, RowIsTheRowthSelectedSlot) {
    USBPrinterClassDeviceInfo idle;
    idle.IsSelected = {0, 1, 0, 1, 1, 0};
    EXPECT_EQ(app::IdleSlotOfRow(idle, 0), 1);
    EXPECT_EQ(app::IdleSlotOfRow(idle, 2), 4);
    EXPECT_EQ(app::IdleSlotOfRow(idle, 3), -1);
}

}  // namespace
