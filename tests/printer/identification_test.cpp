/*
 * Exercises the printer layer's enumeration, product-name filter and current-device queries
 * against a fake platform, reading results from the process-wide blocks
 * gUSBPrinterClassDeviceInfo, gFDUPrinterInfo, CurrentDevicePath and DeviceIdText. Enumerate fills
 * one slot per listed device from that device's identification string.
 * Lib_GetSupportedPrinterDeviceInfo copies exact name matches into another block, and
 * Lib_SetUSBDeviceFilePath chooses the device that QueryPrinterState, QueryDeviceId and
 * GetDeviceIdField read. Tests that need a lone printer install a local FakePlatform through
 * ScopedPlatform. ExplodingPlatform throws, to show that such errors end in an error box.
 */
#include <cerrno>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "tests/printer/printer_test_support.h"

namespace {

using printer_test::Ascii;
using printer_test::PrinterConfig;
using printer_test::PrinterWithId;

// The fixture resets the layer and installs its fake platform in SetUp, so each test starts with
// no printers attached.
class Enumeration : public printer_test::PrinterLayerTest {};

TEST_F(Enumeration, NothingPresentGivesZeroAndAnEmptyBlock) {
    // Stale values are planted first, so the test proves that an empty enumeration clears the
    // block, selection flags included.
    gUSBPrinterClassDeviceInfo.DeviceCount = 3;
    gUSBPrinterClassDeviceInfo.ProductName[0].assign(u"stale");
    gUSBPrinterClassDeviceInfo.IsSelected[1] = 1;
    EXPECT_EQ(Enumerate(), 0);
    EXPECT_EQ(gUSBPrinterClassDeviceInfo.DeviceCount, 0);
    EXPECT_TRUE(gUSBPrinterClassDeviceInfo.ProductName[0].empty());
    EXPECT_EQ(gUSBPrinterClassDeviceInfo.IsSelected[1], 0);
}

// Slots run out after six, in the fake bus's attachment order and whatever the model. Each product
// name is the manufacturer field, one space, then the model.
TEST_F(Enumeration, RecordsTheFirstSixInTheSystemsOrder) {
    // Six printers of another model come first: the two supported ones beyond them are not seen.
    for (int i = 0; i < 8; ++i) {
        vprinter::Config config = PrinterConfig("SN" + std::to_string(i));
        if (i < 6) {
            config.identity.model = "Other";
        }
        fake.attachPrinter(config);
    }
    ASSERT_EQ(Enumerate(), 6);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(gUSBPrinterClassDeviceInfo.DevicePath[i].view(), fake.pathOf(i));
        EXPECT_EQ(gUSBPrinterClassDeviceInfo.ProductName[i].view(), u"NOL Other");
        EXPECT_EQ(gUSBPrinterClassDeviceInfo.SerialNumber[i].view(),
                  Ascii("SN" + std::to_string(i)));
    }
    // None of the six recorded names equals the supported name, so filtering yields zero.
    EXPECT_EQ(Lib_GetSupportedPrinterDeviceInfo(u"NOL PKR6600u", &gFDUPrinterInfo.IdleModePrinters,
                                                &gUSBPrinterClassDeviceInfo),
              0);
    // The current device is the last one examined.
    EXPECT_EQ(CurrentDevicePath.view(), fake.pathOf(5));
}

// One readable printer comes first, then five that cannot be identified: a failing query, no MFG:
// key (even with MDL: and SN: present), an empty answer, a leading NUL, and a device the test
// holds open. All six are counted, and the five get "unknown" for both fields.
TEST_F(Enumeration, UnreadableIdentificationsAreUnknown) {
    fake.attachPrinter(PrinterConfig("A"));
    vprinter::Config failing = PrinterConfig("B");
    failing.faults.idQueryFails = true;
    fake.attachPrinter(failing);
    fake.attachPrinter(PrinterWithId("MDL:PKR6600u;SN:C;S:000000000000000000;"));  // no MFG:
    fake.attachPrinter(PrinterWithId(""));
    fake.attachPrinter(PrinterWithId(std::string("\0MFG:NOL;", 9)));  // empty before its NUL
    const auto busy = fake.attachPrinter(PrinterConfig("F"));
    platform::Error error;
    // This handle stays open for the whole test, so the enumeration's own open of that device
    // fails.
    auto holder = fake.openDevice(fake.pathOf(busy), platform::Access::SharedReadWrite, &error);
    ASSERT_NE(holder, nullptr);  // another program holds it: it cannot be opened

    ASSERT_EQ(Enumerate(), 6);
    EXPECT_EQ(gUSBPrinterClassDeviceInfo.ProductName[0].view(), u"NOL PKR6600u");
    EXPECT_EQ(gUSBPrinterClassDeviceInfo.SerialNumber[0].view(), u"A");
    for (std::size_t i = 1; i < 6; ++i) {
        EXPECT_EQ(gUSBPrinterClassDeviceInfo.ProductName[i].view(), u"unknown") << i;
        EXPECT_EQ(gUSBPrinterClassDeviceInfo.SerialNumber[i].view(), u"unknown") << i;
    }
}

TEST_F(Enumeration, ProductNameAndSerialFromTheIdentification) {
    struct Case {
        std::string id;
        std::u16string product;
        std::u16string serial;
    };
    // Rules traced here: without MDL: the manufacturer keeps its trailing space; SN: at the very
    // end gives an empty serial; a value with no closing ';' runs to the end; key order does not
    // matter; "SN:" also matches inside "ISN:", and the first occurrence wins; each byte becomes
    // one UTF-16 unit, so 0xE9 reads as U+00E9.
    const Case cases[] = {
        {"MFG:Maker;MDL:X 1;SN:42;", u"Maker X 1", u"42"},
        {"MFG:Maker;SN:42;", u"Maker ", u"42"},
        {"MFG:Maker;MDL:X;SN:", u"Maker X", u""},
        {"MFG:NOL;MDL:PKR6600u", u"NOL PKR6600u", u""},
        {"MDL:PKR6600u;MFG:NOL;", u"NOL PKR6600u", u""},
        // The keys are plain substrings, not anchored to a field boundary.
        {"MFG:NOL;MDL:PKR6600u;ISN:9;SN:7;", u"NOL PKR6600u", u"9"},
        // Texts from a device are kept as they are (the window shows them as plain text).
        {"MFG:<b>NOL</b>;MDL:\x01\x7f;SN:a&b;", u"<b>NOL</b> \x01\x7f", u"a&b"},
        {"MFG:N\xe9;MDL:x;SN:1;", u"N\u00e9 x", u"1"},
    };
    for (const Case& c : cases) {
        // The layer's state is process-wide, so it is reset by hand for each case. The local
        // platform makes this case's printer the only one listed.
        SetUp();
        platform::FakePlatform local;
        platform::ScopedPlatform scoped(local);
        local.attachPrinter(PrinterWithId(c.id));
        ASSERT_EQ(Enumerate(), 1) << c.id;
        EXPECT_EQ(gUSBPrinterClassDeviceInfo.ProductName[0].view(), c.product) << c.id;
        EXPECT_EQ(gUSBPrinterClassDeviceInfo.SerialNumber[0].view(), c.serial) << c.id;
    }
}

TEST_F(Enumeration, OversizedInputIsCutAtEachBuffer) {
    vprinter::Config longFields = PrinterConfig("1");
    // Manufacturer 100 + space 1 + model 100 = 201 characters. Cut to 127, that leaves only 26
    // model characters.
    longFields.identity.manufacturer = std::string(100, 'M');
    longFields.identity.model = std::string(100, 'm');
    fake.attachPrinter(longFields);
    fake.attachPrinter(PrinterConfig(std::string(300, 's')));
    // 1 KiB of identification: only the first 511 bytes are read.
    std::string huge = "MFG:NOL;MDL:PKR6600u;SN:" + std::string(1000, '9');
    // 24 bytes of fields plus 1000 nines make 1024. After the 511-byte cut, 487 serial characters
    // remain, and the slot still cuts them to 127.
    fake.attachPrinter(PrinterWithId(huge));

    ASSERT_EQ(Enumerate(), 3);
    // The product name is composed in a 127-character buffer.
    EXPECT_EQ(gUSBPrinterClassDeviceInfo.ProductName[0].view(),
              Ascii(std::string(100, 'M') + " " + std::string(26, 'm')));
    EXPECT_EQ(gUSBPrinterClassDeviceInfo.SerialNumber[1].view(), Ascii(std::string(127, 's')));
    EXPECT_EQ(DeviceIdText.view(), Ascii(huge.substr(0, 511)));
    EXPECT_EQ(gUSBPrinterClassDeviceInfo.SerialNumber[2].size(), 127u);

    // Paths share the 255-character PrinterString capacity, so this path is cut rather than
    // refused.
    Lib_SetUSBDeviceFilePath(1, std::u16string(300, u'p'));
    EXPECT_EQ(CurrentDevicePath.view(), std::u16string(255, u'p'));
}

TEST_F(Enumeration, UnavailablePathsAreSkippedAndAFailedListingKeepsTheBlockEmpty) {
    const auto a = fake.attachPrinter(PrinterConfig("A"));
    fake.attachPrinter(PrinterConfig("B"));
    // An unavailable path is skipped entirely: B moves up to slot 0 and the count is one.
    fake.setPathUnavailable(a, true);
    ASSERT_EQ(Enumerate(), 1);
    EXPECT_EQ(gUSBPrinterClassDeviceInfo.SerialNumber[0].view(), u"B");

    fake.failListing(true);
    EXPECT_EQ(Enumerate(), 1);  // the previous count, with nothing recorded
    EXPECT_EQ(gUSBPrinterClassDeviceInfo.DeviceCount, 0);
    EXPECT_TRUE(gUSBPrinterClassDeviceInfo.DevicePath[0].empty());
    // Even with no block, the call returns the count kept from the last successful listing.
    EXPECT_EQ(Lib_EnumeratePrinterClassPnPDevices(nullptr), 1);
}

// The devices that do not open are kept with the platform's own error and its class, in slot
// order; one that opens is never among them, whatever its id says, and every enumeration (a
// failed listing too) starts afresh.
TEST_F(Enumeration, KeepsTheDevicesThatDoNotOpenWithTheirErrors) {
    fake.attachPrinter(PrinterConfig("A"));
    const auto refused = fake.attachPrinter(PrinterConfig("B"));
    vprinter::Config unreadable = PrinterConfig("C");
    unreadable.faults.idQueryFails = true;  // opens, but says nothing: not kept
    fake.attachPrinter(unreadable);
    const auto held = fake.attachPrinter(PrinterConfig("D"));
    const auto gone = fake.attachPrinter(PrinterConfig("E"));
    fake.refuseOpen(refused, EACCES);
    fake.refuseOpen(gone, ENODEV);
    platform::Error error;
    auto holder = fake.openDevice(fake.pathOf(held), platform::Access::SharedReadWrite, &error);
    ASSERT_NE(holder, nullptr);

    ASSERT_EQ(Enumerate(), 5);

    struct Expected {
        platform::FakePlatform::PrinterId id;
        int code;
        const char* message;
        platform::OpenFailure failure;
    };
    // D's EBUSY is not configured by the test; it follows from the handle held open above. C
    // opened, so it is absent.
    const Expected expected[] = {
        {refused, EACCES, "Permission denied", platform::OpenFailure::NoPermission},
        {held, EBUSY, "Device or resource busy", platform::OpenFailure::Busy},
        {gone, ENODEV, "No such device", platform::OpenFailure::Gone},
    };
    const std::vector<UnopenedDevice>& unopened = UnopenedDevicesOfLastEnumeration();
    ASSERT_EQ(unopened.size(), std::size(expected));
    for (std::size_t i = 0; i < unopened.size(); ++i) {
        EXPECT_EQ(unopened[i].path, fake.pathOf(expected[i].id)) << i;
        EXPECT_EQ(unopened[i].error.code, expected[i].code) << i;
        EXPECT_EQ(unopened[i].error.message, expected[i].message) << i;
        EXPECT_EQ(unopened[i].failure, expected[i].failure) << i;
    }

    // Releasing the handle and passing 0 to refuseOpen let B and D open, so only E remains.
    holder.reset();
    fake.refuseOpen(refused, 0);
    ASSERT_EQ(Enumerate(), 5);
    ASSERT_EQ(UnopenedDevicesOfLastEnumeration().size(), 1u);
    EXPECT_EQ(UnopenedDevicesOfLastEnumeration()[0].path, fake.pathOf(gone));

    fake.failListing(true);
    Enumerate();
    EXPECT_TRUE(UnopenedDevicesOfLastEnumeration().empty());
}

// Names must match whole and case-sensitively. The trailing space, lower-case prefix and shortened
// model all miss, so slots 2 and 5 are packed into output slots 0 and 1 in input order.
TEST(SupportedPrinterFilter, MatchesTheWholeNameExactly) {
    USBPrinterClassDeviceInfo in;
    const std::u16string_view names[] = {u"NOL PKR6600u ", u"nol PKR6600u", u"NOL PKR6600u",
                                         u"NOL PKR6600",   u"ZR reflash",   u"NOL PKR6600u"};
    in.DeviceCount = 6;
    for (std::size_t i = 0; i < 6; ++i) {
        in.ProductName[i].assign(names[i]);
        in.DevicePath[i].assign(u"path" + std::u16string(1, static_cast<char16_t>(u'0' + i)));
        in.SerialNumber[i].assign(u"sn" + std::u16string(1, static_cast<char16_t>(u'0' + i)));
    }
    USBPrinterClassDeviceInfo out;
    // These planted values show that the filter leaves IsSelected alone, even in slots it fills,
    // and does not clear slots past its new count.
    out.IsSelected[0] = 1;
    out.SerialNumber[4].assign(u"left alone");
    ASSERT_EQ(Lib_GetSupportedPrinterDeviceInfo(u"NOL PKR6600u", &out, &in), 2);
    EXPECT_EQ(out.DeviceCount, 2);
    EXPECT_EQ(out.DevicePath[0].view(), u"path2");
    EXPECT_EQ(out.SerialNumber[1].view(), u"sn5");
    EXPECT_EQ(out.IsSelected[0], 1);
    EXPECT_EQ(out.SerialNumber[4].view(), u"left alone");
    EXPECT_EQ(Lib_GetSupportedPrinterDeviceInfo(u"ZR reflash", &out, &in), 1);
    EXPECT_EQ(Lib_GetSupportedPrinterDeviceInfo(u"NOL PKR6600u", nullptr, &in), 0);
    // Filtering a block into itself keeps what it copies.
    ASSERT_EQ(Lib_GetSupportedPrinterDeviceInfo(u"NOL PKR6600u", &in, &in), 2);
    // Filtering in place works because each match moves to an index no higher than its source (2
    // to 0, 5 to 1), so nothing is overwritten before it is read.
    EXPECT_EQ(in.DevicePath[0].view(), u"path2");
    EXPECT_EQ(in.DevicePath[1].view(), u"path5");
}

class CurrentDevice : public printer_test::PrinterLayerTest {};

// Of the modes tried, only 1 with a non-empty path sets the current device. Modes 2 and -1 change
// nothing, and mode 0 clears it whatever path is passed.
TEST_F(CurrentDevice, SetPathByMode) {
    Lib_SetUSBDeviceFilePath(1, u"first");
    Lib_SetUSBDeviceFilePath(1, u"");
    EXPECT_EQ(CurrentDevicePath.view(), u"first");
    Lib_SetUSBDeviceFilePath(2, u"second");
    Lib_SetUSBDeviceFilePath(-1, u"second");
    EXPECT_EQ(CurrentDevicePath.view(), u"first");
    Lib_SetUSBDeviceFilePath(1, u"second");
    EXPECT_EQ(CurrentDevicePath.view(), u"second");
    Lib_SetUSBDeviceFilePath(0, u"ignored");
    EXPECT_TRUE(CurrentDevicePath.empty());
}

TEST_F(CurrentDevice, StateCodeFromCharacters17And18) {
    struct Case {
        std::string value;  // of ";S:"
        std::int32_t state;
    };
    // The state is the 17th and 18th characters of the S: value, read as signed hexadecimal. "ff"
    // gives 255 and "-1" gives -1; a leading space or '+' is skipped. Reading stops at a non-hex
    // character, so "2G" gives 2 while "zz" and "0x" give 0. Later characters are ignored, and a
    // value too short to reach the 17th character gives 0.
    const Case cases[] = {
        {"0123456789ABCDEF03", 3},  {"0123456789ABCDEF0399", 3},
        {"0123456789ABCDEF", 0},    {"", 0},
        {"0123456789ABCDEF5", 5},   {"0123456789ABCDEFff", 255},
        {"0123456789ABCDEF 7", 7},  {"0123456789ABCDEF+a", 10},
        {"0123456789ABCDEF-1", -1}, {"0123456789ABCDEF0x", 0},
        {"0123456789ABCDEFzz", 0},  {"0123456789ABCDEF2G", 2},
    };
    for (const Case& c : cases) {
        platform::FakePlatform local;
        platform::ScopedPlatform scoped(local);
        const auto id =
            local.attachPrinter(PrinterWithId("MFG:NOL;MDL:PKR6600u;SN:1;S:" + c.value + ";"));
        Use(local.pathOf(id));
        EXPECT_EQ(QueryPrinterState(), c.state) << c.value;
    }
}

TEST_F(CurrentDevice, NoStateWithoutAReadableStateField) {
    // Without MFG:, or with no text after S:, the state is unreadable and gives -1. The last id
    // has both, and its value, too short to reach the 17th character, gives 0.
    for (const std::string id : {"MFG:NOL;MDL:PKR6600u;SN:1;", "MDL:PKR6600u;S:000000000000000000;",
                                 "MFG:NOL;MDL:PKR6600u;S:", "MFG:NOL;S:00"}) {
        platform::FakePlatform local;
        platform::ScopedPlatform scoped(local);
        const auto printer = local.attachPrinter(PrinterWithId(id));
        Use(local.pathOf(printer));
        EXPECT_EQ(QueryPrinterState(), id == "MFG:NOL;S:00" ? 0 : -1) << id;
    }
    Lib_SetUSBDeviceFilePath(0, {});
    EXPECT_EQ(QueryPrinterState(), -1);  // no device at all
}

TEST_F(CurrentDevice, FieldExtraction) {
    const auto id = fake.attachPrinter(PrinterWithId("MFG:NOL;MDL:PKR6600u;CLS:;SN:"));
    Use(fake.pathOf(id));
    // QueryDeviceId must come first, because GetDeviceIdField searches the identification it read.
    ASSERT_EQ(QueryDeviceId(), 1);
    DeviceIdField field;
    field.assign(u"old");
    // A found key copies the text up to the next ';', replacing the old contents. CLS: with an
    // empty value still counts as found and leaves the field empty.
    EXPECT_EQ(GetDeviceIdField(u"MDL:", field), 1);
    EXPECT_EQ(field.view(), u"PKR6600u");
    EXPECT_EQ(GetDeviceIdField(u"CLS:", field), 1);
    EXPECT_TRUE(field.empty());
    EXPECT_EQ(GetDeviceIdField(u"SN:", field), 0);  // nothing after the key
    EXPECT_EQ(GetDeviceIdField(u"XYZ:", field), 0);
    EXPECT_TRUE(field.empty());
}

// A platform whose every device operation fails unexpectedly.
class ExplodingPlatform : public platform::FakePlatform {
public:
    // False makes listing throw. True lets listing succeed and makes every open throw instead.
    bool explodeOnOpen = false;
    std::unique_ptr<platform::InterfaceList> listPrinterInterfaces() override {
        if (!explodeOnOpen) {
            throw std::runtime_error("listing exploded");
        }
        return FakePlatform::listPrinterInterfaces();
    }
    std::unique_ptr<platform::Device> openDevice(std::u16string_view path, platform::Access access,
                                                 platform::Error* error) override {
        if (explodeOnOpen) {
            throw std::runtime_error("open exploded");
        }
        return FakePlatform::openDevice(path, access, error);
    }
};

TEST_F(CurrentDevice, UnexpectedErrorsStopAtTheBoundaryInTheErrorBox) {
    ExplodingPlatform exploding;
    platform::ScopedPlatform scoped(exploding);
    // The listing exception is caught inside the call, which returns 0, and its text appears in
    // exactly one error box.
    EXPECT_EQ(Enumerate(), 0);
    ASSERT_EQ(exploding.errorBoxes().size(), 1u);
    EXPECT_EQ(exploding.errorBoxes()[0].caption, u"DIV Eza");
    EXPECT_EQ(exploding.errorBoxes()[0].text, u"listing exploded");

    // An error while identifying stops the identification; the devices stay counted.
    exploding.explodeOnOpen = true;
    exploding.attachPrinter(PrinterConfig("A"));
    exploding.attachPrinter(PrinterConfig("B"));
    EXPECT_EQ(Enumerate(), 2);
    EXPECT_TRUE(gUSBPrinterClassDeviceInfo.ProductName[1].empty());
    // These calls return their failure values instead of throwing. Together with the listing error
    // there are at least four boxes, and the newest carries the open exception's text.
    EXPECT_EQ(QueryPrinterState(), -1);
    EXPECT_EQ(Lib_IsConnectionValid(), 0);
    EXPECT_EQ(Lib_SendFlashCommand(), 0);
    const auto boxes = exploding.errorBoxes();
    ASSERT_GE(boxes.size(), 4u);
    EXPECT_EQ(boxes.back().caption, u"DIV Eza");
    EXPECT_EQ(boxes.back().text, u"open exploded");
}

}  // namespace
