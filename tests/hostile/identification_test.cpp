// Identification of hostile ids on the fake bus: whatever a device answers, every recorded string
// stays inside its buffer and is what the rules make of the answer (see hostile::IdCases).
#include <string>

#include "BuildConstants.h"
#include "tests/hostile/hostile_ids.h"
#include "tests/printer/printer_test_support.h"

namespace {

using Case = hostile::IdCase;
using hostile::Id;

std::vector<Case> Cases() {
    return hostile::IdCases();
}

class HostileIdentification : public printer_test::PrinterLayerTest {};

TEST_F(HostileIdentification, EveryRecordIsBoundedAndFollowsTheRules) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        platform::FakePlatform bus;
        platform::ScopedPlatform use(bus);
        bus.attachPrinter(printer_test::PrinterWithId(c.id));

        ASSERT_EQ(Enumerate(), 1);
        hostile::ExpectBounded(gUSBPrinterClassDeviceInfo, 0);
        EXPECT_EQ(gUSBPrinterClassDeviceInfo.ProductName[0].view(), c.product);
        EXPECT_EQ(gUSBPrinterClassDeviceInfo.SerialNumber[0].view(), c.serial);
        EXPECT_EQ(
            Lib_GetSupportedPrinterDeviceInfo(FDU_PRODUCT_NAME, &gFDUPrinterInfo.IdleModePrinters,
                                              &gUSBPrinterClassDeviceInfo),
            c.product == FDU_PRODUCT_NAME ? 1 : 0);
        EXPECT_LE(DeviceIdText.size(), DEVICE_ID_BYTES - 1);
    }
}

TEST_F(HostileIdentification, SixHostileDevicesAtOnceStayInTheirSlots) {
    const std::vector<Case> cases = Cases();
    for (std::size_t i = 0; i < 6; ++i) {
        fake.attachPrinter(printer_test::PrinterWithId(cases[i].id));
    }
    ASSERT_EQ(Enumerate(), 6);
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(cases[i].what);
        hostile::ExpectBounded(gUSBPrinterClassDeviceInfo, i);
        EXPECT_EQ(gUSBPrinterClassDeviceInfo.ProductName[i].view(), cases[i].product);
        EXPECT_EQ(gUSBPrinterClassDeviceInfo.SerialNumber[i].view(), cases[i].serial);
        EXPECT_EQ(gUSBPrinterClassDeviceInfo.DevicePath[i].view(), fake.pathOf(i));
    }
}

// Each identification takes its fields from one answer: a device that answers differently each
// time is recorded as one of its answers, never as a mix of two.
TEST_F(HostileIdentification, IdThatChangesBetweenQueriesIsRecordedFromOneAnswer) {
    vprinter::Config config;
    config.faults.idOverrides = {Id("NOL", "PKR6600u", "42"), Id("ZR", "reflash", "77"),
                                 "garbage without the key", Id("NOL", "PKR6600u", "43", 2)};
    fake.attachPrinter(config);
    const std::vector<std::pair<std::u16string, std::u16string>> answers{{u"NOL PKR6600u", u"42"},
                                                                         {u"ZR reflash", u"77"},
                                                                         {u"unknown", u"unknown"},
                                                                         {u"NOL PKR6600u", u"43"}};
    for (std::size_t round = 0; round < 8; ++round) {
        ASSERT_EQ(Enumerate(), 1);
        EXPECT_EQ(gUSBPrinterClassDeviceInfo.ProductName[0].view(), answers[round % 4].first);
        EXPECT_EQ(gUSBPrinterClassDeviceInfo.SerialNumber[0].view(), answers[round % 4].second);
    }
}

}  // namespace
