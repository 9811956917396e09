// The hostile ids through the real Linux backend: virtual printers on a umockdev testbed answer
// them to the usblp id ioctl (with its two-byte length prefix), and the printer layer makes of
// them exactly what it makes of them on the fake bus. Also the state gate against a printer whose
// answer changes between queries. Nothing here can reach a real printer: under the testbed every
// /dev/usb/lp* of this process resolves inside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BuildConstants.h"
#include "printer/Printer.h"
#include "tests/hostile/hostile_ids.h"
#include "tests/support/printer_layer_reset.h"
#include "tools/umockdev/UsblpTestbed.h"

namespace {

using vprinter::UsblpTestbed;

class HostileOnLinux : public testing::Test {
protected:
    HostileOnLinux() { ResetPrinterLayer(); }
    ~HostileOnLinux() override { Lib_SetUSBDeviceFilePath(0, {}); }

    static vprinter::Config Answering(std::vector<std::string> ids) {
        vprinter::Config config;
        config.faults.idOverrides = std::move(ids);
        return config;
    }

    UsblpTestbed bed;  // manual clock: nothing moves unless a test says so
};

TEST_F(HostileOnLinux, HostileIdsGiveWhatTheRulesGiveThroughTheIdIoctl) {
    const std::vector<hostile::IdCase> cases = hostile::IdCases();
    // Six at a time, as many as one enumeration records.
    for (std::size_t first = 0; first < cases.size(); first += MAX_PRINTER_DEVICES) {
        const std::size_t n = std::min<std::size_t>(MAX_PRINTER_DEVICES, cases.size() - first);
        std::vector<UsblpTestbed::PrinterId> ids;
        for (std::size_t k = 0; k < n; ++k) {
            ids.push_back(bed.addPrinter(Answering({cases[first + k].id})));
        }
        ASSERT_EQ(Lib_EnumeratePrinterClassPnPDevices(&gUSBPrinterClassDeviceInfo),
                  static_cast<std::int32_t>(n));
        for (std::size_t k = 0; k < n; ++k) {
            SCOPED_TRACE(cases[first + k].what);
            hostile::ExpectBounded(gUSBPrinterClassDeviceInfo, k);
            EXPECT_EQ(gUSBPrinterClassDeviceInfo.ProductName[k].view(), cases[first + k].product);
            EXPECT_EQ(gUSBPrinterClassDeviceInfo.SerialNumber[k].view(), cases[first + k].serial);
        }
        for (const auto id : ids) {
            bed.unplug(id);
        }
    }
}

TEST_F(HostileOnLinux, ALengthPrefixBeyondTheReplyTakesOnlyWhatArrived) {
    // A 1 KiB answer whose prefix claims the most a prefix can, and one that claims less than
    // the text: the layer never reads past what the device delivered.
    const auto big = bed.addPrinter(Answering({hostile::IdCases()[0].id}));
    bed.setDeviceIdLengthPrefix(big, 0xFFFF);
    const auto shortened = bed.addPrinter(Answering({hostile::Id("NOL", "PKR6600u", "12345")}));
    // "MFG:NOL;MDL:PKR6600u;SN:12" and its two prefix bytes.
    bed.setDeviceIdLengthPrefix(shortened, 2 + 26);
    ASSERT_EQ(Lib_EnumeratePrinterClassPnPDevices(&gUSBPrinterClassDeviceInfo), 2);
    EXPECT_EQ(gUSBPrinterClassDeviceInfo.ProductName[0].view(), FDU_PRODUCT_NAME);
    EXPECT_EQ(gUSBPrinterClassDeviceInfo.SerialNumber[0].view(), u"42");
    EXPECT_EQ(gUSBPrinterClassDeviceInfo.ProductName[1].view(), FDU_PRODUCT_NAME);
    EXPECT_EQ(gUSBPrinterClassDeviceInfo.SerialNumber[1].view(), u"12");
}

TEST_F(HostileOnLinux, AnIdThatTurnsBusyBetweenQueriesGetsNoFrameWhileBusy) {
    const auto id = bed.addPrinter(Answering(
        {hostile::Id("NOL", "PKR6600u", "42", 0), hostile::Id("NOL", "PKR6600u", "42", 2)}));
    ASSERT_EQ(Lib_EnumeratePrinterClassPnPDevices(&gUSBPrinterClassDeviceInfo), 1);  // query 1
    Lib_SetUSBDeviceFilePath(1, gUSBPrinterClassDeviceInfo.DevicePath[0].view());

    // Query 2 answers busy: nothing goes out. Query 3 answers idle: the frame goes out.
    EXPECT_EQ(SendPrinterCommand(kSetFlashModeCommand), 0);
    EXPECT_EQ(SendPrinterCommand(kSetFlashModeCommand), 1);
    EXPECT_EQ(bed.withPrinter(id, [](vprinter::VirtualPrinter& p) { return p.commands(); }),
              std::vector<std::string>{std::string(kSetFlashModeCommand)});
}

}  // namespace
