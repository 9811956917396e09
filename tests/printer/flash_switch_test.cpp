// The flash-mode switch as the workflow drives it, against virtual printers on the fake bus.
#include <atomic>
#include <thread>

#include "tests/printer/printer_test_support.h"

namespace {

using printer_test::Ascii;
using printer_test::PrinterConfig;

class FlashSwitch : public printer_test::PrinterLayerTest {
protected:
    // Lists the printers that report `name`, into the scratch block; returns how many.
    int ListAs(std::u16string_view name, USBPrinterClassDeviceInfo& into) {
        ClearDeviceBlock(into, false);
        Enumerate();
        return Lib_GetSupportedPrinterDeviceInfo(name, &into, &gUSBPrinterClassDeviceInfo);
    }
};

TEST_F(FlashSwitch, PrinterLeavesAndReturnsInFlashModeWithTheSameSerial) {
    const auto id = fake.attachPrinter(PrinterConfig("S-4711"));
    auto& idle = gFDUPrinterInfo.IdleModePrinters;
    ASSERT_EQ(ListAs(u"NOL PKR6600u", idle), 1);
    const std::u16string oldPath(idle.DevicePath[0].view());
    ASSERT_EQ(oldPath, u"fake:lp0?gen=1");

    Lib_SetUSBDeviceFilePath(1, oldPath);
    ASSERT_EQ(Lib_SendFlashCommand(), 1);
    fake.sleepMs(10000);  // the workflow's first look
    EXPECT_EQ(Lib_IsConnectionValid(), 0);

    auto& flash = gFDUPrinterInfo.FlashModePrinters;
    ASSERT_EQ(ListAs(u"ZR reflash", flash), 1);
    EXPECT_EQ(flash.SerialNumber[0].view(), u"S-4711");
    // The printer is lp0 again, but under a new appearance: the old path stays closed.
    EXPECT_EQ(flash.DevicePath[0].view(), u"fake:lp0?gen=2");
    Lib_SetUSBDeviceFilePath(1, oldPath);
    EXPECT_EQ(Lib_IsConnectionValid(), 0);
    Lib_SetUSBDeviceFilePath(1, flash.DevicePath[0].view());
    EXPECT_EQ(Lib_IsConnectionValid(), 1);
    EXPECT_EQ(fake.printer(id).mode(), vprinter::Mode::Flash);
}

TEST_F(FlashSwitch, MisbehavingPrinters) {
    enum class Expect { StaysInNormalMode, GoneWithoutFlashDevice, ReturnsWithOtherSerial };
    struct Case {
        const char* name;
        void (*fault)(vprinter::Faults&);
        Expect expect;
    };
    const Case cases[] = {
        {"never leaves", [](vprinter::Faults& f) { f.neverLeaves = true; },
         Expect::StaysInNormalMode},
        {"busy", [](vprinter::Faults& f) { f.stateCode = 2; }, Expect::StaysInNormalMode},
        {"never returns", [](vprinter::Faults& f) { f.neverReturns = true; },
         Expect::GoneWithoutFlashDevice},
        {"returns as another", [](vprinter::Faults& f) { f.returnSerial = "OTHER"; },
         Expect::ReturnsWithOtherSerial},
    };
    for (const Case& c : cases) {
        platform::FakePlatform local;
        platform::ScopedPlatform scoped(local);
        vprinter::Config config = PrinterConfig("S1");
        c.fault(config.faults);
        const auto id = local.attachPrinter(config);
        Use(local.pathOf(id));
        Lib_SendFlashCommand();
        local.sleepMs(20000);
        const int flashDevices = ListAs(u"ZR reflash", gFDUPrinterInfo.FlashModePrinters);
        Use(local.pathOf(id).empty() ? u"fake:lp0?gen=1" : local.pathOf(id));
        switch (c.expect) {
            case Expect::StaysInNormalMode:
                EXPECT_EQ(Lib_IsConnectionValid(), 1) << c.name;
                EXPECT_EQ(local.pathOf(id), u"fake:lp0?gen=1") << c.name;
                EXPECT_EQ(flashDevices, 0) << c.name;
                break;
            case Expect::GoneWithoutFlashDevice:
                EXPECT_TRUE(local.pathOf(id).empty()) << c.name;
                EXPECT_EQ(gUSBPrinterClassDeviceInfo.DeviceCount, 0) << c.name;
                break;
            case Expect::ReturnsWithOtherSerial:
                ASSERT_EQ(flashDevices, 1) << c.name;
                EXPECT_EQ(gFDUPrinterInfo.FlashModePrinters.SerialNumber[0].view(), u"OTHER");
                break;
        }
    }
}

TEST_F(FlashSwitch, AFleetKeepsItsOrderAndMinorsAcrossTheSwitch) {
    // Three printers; the middle one is switched and comes back in the lowest free minor.
    const auto a = fake.attachPrinter(PrinterConfig("A"));
    const auto b = fake.attachPrinter(PrinterConfig("B"));
    const auto c = fake.attachPrinter(PrinterConfig("C"));
    fake.unplugPrinter(a);  // lp0 free
    Use(fake.pathOf(b));
    ASSERT_EQ(Lib_SendFlashCommand(), 1);
    fake.sleepMs(10000);
    EXPECT_EQ(fake.pathOf(b), u"fake:lp0?gen=4");  // lp0 was the lowest free when B came back
    fake.replugPrinter(a);
    EXPECT_EQ(fake.pathOf(a), u"fake:lp1?gen=5");
    ASSERT_EQ(Enumerate(), 3);
    EXPECT_EQ(gUSBPrinterClassDeviceInfo.SerialNumber[0].view(), u"B");
    EXPECT_EQ(gUSBPrinterClassDeviceInfo.ProductName[0].view(), u"ZR reflash");
    EXPECT_EQ(gUSBPrinterClassDeviceInfo.SerialNumber[1].view(), u"A");
    EXPECT_EQ(gUSBPrinterClassDeviceInfo.SerialNumber[2].view(), Ascii("C"));
    (void)c;
}

// The workflow's threads: a worker switches the printer, sends it a package and waits for it to
// switch off, while the user-interface thread keeps reading the clock and the bus. Run under
// ThreadSanitizer, this shows the fake bus is safe to share.
TEST_F(FlashSwitch, AWholeUpdateOnAWorkerThread) {
    const std::string package =
        "S00F00007265666C6173682020200000AB\nF00000400\n" + std::string(1024, '\n');
    vprinter::Config config = PrinterConfig("S1");
    config.expectedPackageSha256 = platform::Sha256::of(
        std::span(reinterpret_cast<const std::uint8_t*>(package.data()), package.size()));
    const auto id = fake.attachPrinter(config);
    auto watcher = fake.watchDevices();
    Lib_SetUSBDeviceFilePath(1, fake.pathOf(id));

    std::atomic<bool> done = false;
    std::int32_t switched = 0;
    std::int32_t gone = 0;
    std::thread worker([&] {
        switched = Lib_SendFlashCommand();
        fake.sleepMs(10000);
        const bool left = Lib_IsConnectionValid() == 0;
        // The flash-mode device, found as the workflow would (enumeration belongs to the UI thread,
        // but nothing else runs now).
        std::u16string flashPath;
        for (int tries = 0; tries < 10 && flashPath.empty(); ++tries) {
            flashPath = fake.pathOf(id);
            fake.sleepMs(1000);
        }
        platform::Error error;
        if (auto device = platform::current().openDevice(
                flashPath, platform::Access::ExclusiveWrite, &error)) {
            device->writeAll(
                std::span(reinterpret_cast<const std::uint8_t*>(package.data()), package.size()),
                &error);
        }
        Lib_SetUSBDeviceFilePath(1, flashPath);
        for (int polls = 0; polls < 19 && Lib_IsConnectionValid() == 1; ++polls) {
            fake.sleepMs(10000);
        }
        gone = left && Lib_IsConnectionValid() == 0 ? 1 : 0;
        done = true;
    });
    std::uint64_t changesSeen = 0;
    while (!done) {
        (void)fake.tickMs();
        (void)fake.errorBoxes();
        (void)fake.pathOf(id);
        changesSeen += watcher->drain() ? 1 : 0;
        std::this_thread::yield();
    }
    worker.join();
    EXPECT_EQ(switched, 1);
    EXPECT_EQ(gone, 1);
    const auto& printer = fake.printer(id);
    EXPECT_EQ(printer.mode(), vprinter::Mode::Off);
    EXPECT_EQ(printer.packageMatched(), true);
    EXPECT_EQ(fake.presenceChanges(), 4u);  // arrived, left, arrived in flash mode, switched off
    EXPECT_TRUE(fake.errorBoxes().empty());
}

}  // namespace
