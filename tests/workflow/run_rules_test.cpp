// The waits of the update run's workers and the link between a flash-mode device and the
// operator's selection, without a window.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "app/RunRules.h"
#include "platform/fake/FakePlatform.h"
#include "printer/Printer.h"
#include "tests/support/printer_layer_reset.h"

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

struct DoneCase {
    const char* name;
    std::uint32_t startTick;
    bool present;                 // the device is there when the wait begins
    std::uint64_t expectSpentMs;  // the worker's sleeps only: nothing else sleeps here
    bool expectGone;
};

const DoneCase kDoneCases[] = {
    {"StaysUntilTheLimit", 1000, true, 190000, false},
    {"StaysAcrossTheWrap", kTickMax - 95000, true, 190000, false},
    {"AlreadyGone", 1000, false, 0, true},
};

class DoneWaitTest : public WaitTest, public ::testing::WithParamInterface<DoneCase> {};

TEST_P(DoneWaitTest, LastsAtMostAbout190Seconds) {
    const DoneCase& c = GetParam();
    const auto id = fake.attachPrinter();
    UsePrinter(id);
    if (!c.present) {
        fake.unplugPrinter(id);
    }
    fake.setTick(c.startTick);
    const std::uint64_t before = fake.sleptMs();

    EXPECT_EQ(app::WaitUntilCurrentDeviceLeaves(), c.expectGone);
    EXPECT_EQ(fake.sleptMs() - before, c.expectSpentMs);
}

INSTANTIATE_TEST_SUITE_P(Cases, DoneWaitTest, ::testing::ValuesIn(kDoneCases),
                         [](const auto& p) { return std::string(p.param.name); });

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
