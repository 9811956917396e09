// The printer layer over the real Linux backend, against virtual printers on a umockdev testbed
// that live in real time: enumeration, identification, the state gate and the flash-mode switch.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "printer/Printer.h"
#include "tests/linux/testbed_paths.h"
#include "tools/umockdev/UsblpTestbed.h"

namespace {

using namespace std::chrono_literals;
using vprinter::UsblpTestbed;

using testbed_paths::frame;
using testbed_paths::pathOf;
using testbed_paths::u16;

// Builds the config for one virtual printer from a serial and a model, and cuts the leave and
// restart delays to 300 ms each so that a flash-mode restart on the real clock ends well inside
// the 10 s the flash test waits.
vprinter::Config printer(std::string serial, std::string model = "PKR6600u") {
    vprinter::Config config;
    config.identity.serial = std::move(serial);
    config.identity.model = std::move(model);
    config.timing.leaveDelayMs = 300;
    config.timing.restartDelayMs = 300;
    return config;
}

// Each test gets a fresh testbed on the real clock; TearDown hands the library 0 and an empty
// path, where the tests hand it 1 and a testbed path.
class PrinterLayerOnLinux : public testing::Test {
protected:
    UsblpTestbed bed{UsblpTestbed::Options{.clock = UsblpTestbed::Clock::RealTime}};

    void TearDown() override { Lib_SetUSBDeviceFilePath(0, u""); }

    // Looks up where the printer appears now and formats the backend path for it; with no
    // appearance it records a failure and returns an empty path instead of dereferencing an empty
    // optional.
    std::u16string pathOf(UsblpTestbed::PrinterId id) {
        const auto where = bed.appearance(id);
        EXPECT_TRUE(where.has_value());
        return where ? ::pathOf(*where) : std::u16string();
    }
};

TEST_F(PrinterLayerOnLinux, EnumerationRecordsTheFirstSixByMinorWithNameAndSerial) {
    std::vector<UsblpTestbed::PrinterId> ids;
    ids.push_back(bed.addPrinter(printer("SN-A")));
    ids.push_back(bed.addPrinter(printer("SN-B", "OTHER9")));
    ids.push_back(bed.addPrinter(printer("SN-C")));
    for (int i = 3; i < 8; ++i) {
        ids.push_back(bed.addPrinter(printer("SN-" + std::to_string(i), "X" + std::to_string(i))));
    }

    // Eight printers are attached but only six are recorded, and both the returned count and
    // DeviceCount must say so.
    USBPrinterClassDeviceInfo block;
    const auto start = std::chrono::steady_clock::now();
    const std::int32_t count = Lib_EnumeratePrinterClassPnPDevices(&block);
    const auto took = std::chrono::steady_clock::now() - start;
    std::printf("[ MEASURED ] one enumeration of 8 virtual printers (6 recorded): %.2f ms\n",
                std::chrono::duration<double, std::milli>(took).count());

    // Slot i must hold the path of ids[i], so the six recorded are the first six added, in the
    // order they were added.
    ASSERT_EQ(count, 6);
    EXPECT_EQ(block.DeviceCount, 6);
    for (int slot = 0; slot < 6; ++slot) {
        EXPECT_EQ(block.DevicePath[slot].view(), pathOf(ids[slot])) << slot;
    }
    // The product name is the model behind the prefix "NOL ", so model "OTHER9" reads "NOL
    // OTHER9".
    EXPECT_EQ(block.ProductName[0].view(), u"NOL PKR6600u");
    EXPECT_EQ(block.SerialNumber[0].view(), u"SN-A");
    EXPECT_EQ(block.ProductName[1].view(), u"NOL OTHER9");
    EXPECT_EQ(block.SerialNumber[2].view(), u"SN-C");

    // Of the six recorded, only SN-A and SN-C carry PKR6600u; SN-B (OTHER9) and the X3 to X5
    // models drop out, and the two kept stay in enumeration order.
    USBPrinterClassDeviceInfo supported;
    ASSERT_EQ(Lib_GetSupportedPrinterDeviceInfo(u"NOL PKR6600u", &supported, &block), 2);
    EXPECT_EQ(supported.SerialNumber[0].view(), u"SN-A");
    EXPECT_EQ(supported.SerialNumber[1].view(), u"SN-C");
}

// The printer takes both frames, restarts in flash mode and comes back as the same lp0: its old
// path no longer opens although /dev/usb/lp0 is there again, and the new listing finds it under
// the flash-mode name with the same serial.
TEST_F(PrinterLayerOnLinux, FlashCommandSwitchesThePrinterAndRetiresItsOldPath) {
    const auto id = bed.addPrinter(printer("FLASH1"));
    const std::u16string oldPath = pathOf(id);
    Lib_SetUSBDeviceFilePath(1, oldPath);
    ASSERT_EQ(Lib_IsConnectionValid(), 1);

    ASSERT_EQ(Lib_SendFlashCommand(), 1);
    const auto frames = bed.withPrinter(id, [](auto& p) { return p.frames(); });
    ASSERT_EQ(frames.size(), 2u);
    // The 75 and 76 bytes are the 17- and 18-character commands plus the 58 bytes of envelope that
    // frame() puts around each.
    EXPECT_EQ(frames[0], frame("ds2.set 79744, 1;"));
    EXPECT_EQ(frames[0].size(), 75u);
    EXPECT_EQ(frames[1], frame("udw.srec_download;"));
    EXPECT_EQ(frames[1].size(), 76u);

    ASSERT_TRUE(bed.waitUntil(
        [&] {
            return bed.withPrinter(id, [](auto& p) { return p.mode(); }) == vprinter::Mode::Flash;
        },
        10s));
    ASSERT_EQ(bed.appearance(id)->node, "/dev/usb/lp0");
    Lib_SetUSBDeviceFilePath(1, oldPath);
    EXPECT_EQ(Lib_IsConnectionValid(), 0);

    USBPrinterClassDeviceInfo block;
    ASSERT_EQ(Lib_EnumeratePrinterClassPnPDevices(&block), 1);
    EXPECT_EQ(block.ProductName[0].view(), u"ZR reflash");
    EXPECT_EQ(block.SerialNumber[0].view(), u"FLASH1");
    // The node is still /dev/usb/lp0, yet the listed path is new and that path connects while the
    // old one does not.
    EXPECT_NE(block.DevicePath[0].view(), oldPath);
    Lib_SetUSBDeviceFilePath(1, block.DevicePath[0].view());
    EXPECT_EQ(Lib_IsConnectionValid(), 1);
}

TEST_F(PrinterLayerOnLinux, ABusyPrinterGetsNoByteAtAll) {
    auto config = printer("BUSY1");
    // This is the fault the test uses for a busy printer: the send must fail before writing, so
    // the log shows neither a frame nor stray bytes and the mode stays Normal.
    config.faults.stateCode = 2;
    const auto id = bed.addPrinter(config);
    Lib_SetUSBDeviceFilePath(1, pathOf(id));
    EXPECT_EQ(Lib_SendFlashCommand(), 0);
    bed.withPrinter(id, [](auto& p) {
        for (const auto& entry : p.log()) {
            EXPECT_NE(entry.kind, vprinter::LogEntry::Kind::FrameReceived);
            EXPECT_NE(entry.kind, vprinter::LogEntry::Kind::StrayBytes);
        }
        EXPECT_EQ(p.mode(), vprinter::Mode::Normal);
    });
}

TEST_F(PrinterLayerOnLinux, AnUnpluggedOrBusyNodeIsNoConnection) {
    const auto id = bed.addPrinter(printer("GONE1"));
    Lib_SetUSBDeviceFilePath(1, pathOf(id));
    {
        // Another program holds the node: usblp lets nobody else in.
        platform::Error error;
        auto holder =
            platform::native().openDevice(pathOf(id), platform::Access::SharedReadWrite, &error);
        ASSERT_NE(holder, nullptr) << error.message;
        EXPECT_EQ(Lib_IsConnectionValid(), 0);
    }
    // Once the holder goes out of scope the same path is valid again, so a failed check leaves
    // nothing behind that blocks the next one.
    EXPECT_EQ(Lib_IsConnectionValid(), 1);
    bed.unplug(id);
    EXPECT_EQ(Lib_IsConnectionValid(), 0);
}

}  // namespace
