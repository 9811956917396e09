// Identification of hostile ids on the fake bus: whatever a device answers, every recorded string
// stays inside its buffer and is what the rules make of the answer (the text ends at its first NUL
// and after 511 bytes, a value runs from the first occurrence of its key to the next ";", values
// and the composed product name are cut to 127 characters, bytes become characters one to one).
#include <string>

#include "BuildConstants.h"
#include "tests/hostile/HostileIds.h"
#include "tests/printer/PrinterTestSupport.h"

namespace {

using hostile::Chars;
using hostile::Id;

struct Case {
    const char* what;
    std::string id;
    std::u16string product;
    std::u16string serial;
};

std::string PadTo(std::string text, std::size_t size, char fill) {
    text.resize(size, fill);
    return text;
}

std::vector<Case> Cases() {
    const std::u16string kProduct = FDU_PRODUCT_NAME;
    const std::u16string m127(127, u'M');
    return {
        {"KiB id, fields in its first 511 bytes",
         PadTo(Id("NOL", "PKR6600u", "42") + "DES:", 1024, 'A'), kProduct, u"42"},
        {"KiB id, serial number past byte 511",
         PadTo("MFG:NOL;MDL:PKR6600u;DES:" + std::string(600, 'd') + ";SN:late;", 1024, 'z'),
         kProduct, u""},
        {"KiB id of one field", PadTo("MFG:", 1024, 'M'), m127, u""},
        {"every field longer than its buffer",
         Id(std::string(130, 'M'), std::string(130, 'D'), std::string(130, '9')), m127,
         std::u16string(127, u'9')},
        {"product name longer than its buffer",
         Id(std::string(100, 'M'), std::string(100, 'D'), "1"),
         std::u16string(100, u'M') + u" " + std::u16string(26, u'D'), u"1"},
        {"control bytes", "MFG:N\x01O\x1bL;MDL:PKR\t6600u\r\n;SN:4\x7f\x08;",
         Chars("N\x01O\x1bL PKR\t6600u\r\n"), Chars("4\x7f\x08")},
        {"bytes above ASCII",
         "MFG:N\xc3\x96L;MDL:\xff\xfe\x80;SN:\xe2\x82\xac"
         "42;",
         Chars("N\xc3\x96L \xff\xfe\x80"),
         Chars("\xe2\x82\xac"
               "42")},
        {"embedded NUL ends the id", std::string("MFG:NOL;MDL:PKR6600u\0;SN:hidden;", 33), kProduct,
         u""},
        {"rich-text markup stays text",
         "MFG:<b>NOL</b>;MDL:<img src=\"x.png\">;SN:<a href=\"http://x\">42</a>&lt;;",
         u"<b>NOL</b> <img src=\"x.png\">", u"<a href=\"http://x\">42</a>&lt"},
        {"SN: hidden inside the model", "MFG:NOL;MDL:XSN:evil;SN:42;", u"NOL XSN:evil", u"evil"},
        {"SN: hidden in a field before MFG:", "CMD:SN:77;MFG:NOL;MDL:PKR6600u;SN:42;", kProduct,
         u"77"},
        {"MFG: hidden in a field before MFG:", "DES:MFG:ZR;MFG:NOL;MDL:reflash;SN:1;",
         u"ZR reflash", u"1"},
        {"KiB of NULs", std::string(1024, '\0'), u"unknown", u"unknown"},
        {"KiB of 0xFF", std::string(1024, '\xff'), u"unknown", u"unknown"},
        {"MFG: only past byte 511", std::string(600, 'x') + "MFG:NOL;MDL:PKR6600u;SN:1;",
         u"unknown", u"unknown"},
    };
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
