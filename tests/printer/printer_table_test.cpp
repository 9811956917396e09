/*
 * Checks the fixed-size building blocks of the printer table: FixedU16String's bounded,
 * NUL-terminated writes, the table's capacities and status names, and how a
 * USBPrinterClassDeviceInfo block is cleared. Fill puts every slot at full capacity, and IsClear
 * then checks count, names, paths and serials, so any field a clear misses shows up. Selection
 * flags are checked apart from IsClear because the two clears treat them differently.
 */
#include <gtest/gtest.h>

#include <string>

#include "printer/PrinterTable.h"

namespace {

TEST(FixedU16String, EveryWriteIsBoundedAndTerminated) {
    FixedU16String<8> s;  // 7 characters of text
    struct Case {
        std::u16string input;
        std::u16string expected;
    };
    const Case cases[] = {
        {u"", u""},
        {u"abc", u"abc"},
        {u"1234567", u"1234567"},
        {u"12345678", u"1234567"},
        {std::u16string(300, u'x'), std::u16string(7, u'x')},
        {std::u16string(u"ab\0cd", 5), u"ab"},  // ends at its first NUL, like a C string
    };
    for (const Case& c : cases) {
        // A full seven-character text is written first, so a shorter assignment proves the old
        // characters are gone.
        s.assign(u"zzzzzzz");
        s.assign(c.input);
        EXPECT_EQ(s.view(), c.expected);
        EXPECT_EQ(s.c_str()[s.size()], u'\0');
    }
    s.assign(u"12345");
    // append returns how many characters fit. Five are held, so two characters of "6789" are
    // taken, and a further append takes none.
    EXPECT_EQ(s.append(u"6789"), 2u);
    EXPECT_EQ(s.view(), u"1234567");
    EXPECT_EQ(s.append(u"x"), 0u);

    // 0xE9 widens to U+00E9 and the control byte 0x01 is kept; the 'x' after the zero byte is
    // never copied.
    const std::uint8_t bytes[] = {'M', 0xE9, 0x01, '<', 0, 'x'};
    s.assignBytes(bytes);  // one byte per character, up to the NUL
    EXPECT_EQ(s.view(), std::u16string_view(u"M\u00e9\u0001<"));
}

TEST(FixedU16String, AssigningItsOwnTextKeepsIt) {
    FixedU16String<16> s;
    s.assign(u"keep me");
    // The source views the string's own storage, first whole and then from offset 5, and the text
    // must survive both.
    s.assign(s.view());
    EXPECT_EQ(s.view(), u"keep me");
    s.assign(s.view().substr(5));
    EXPECT_EQ(s.view(), u"me");
}

TEST(PrinterTable, CapacitiesAndStatusNames) {
    static_assert(MAX_PRINTER_DEVICES == 6);
    static_assert(PRINTER_STRING_CHARS == 256);
    // The capacity is one less than PRINTER_STRING_CHARS, which leaves room for the terminator.
    static_assert(PrinterString::kCapacity == 255);
    const std::u16string_view names[] = {u"Status_None",
                                         u"Status_InIdleMode",
                                         u"Status_SettingFlashMode",
                                         u"Status_InFlashMode",
                                         u"Status_SendingFhx",
                                         u"Status_StoringAndUpdating",
                                         u"Status_UpdateCompleted",
                                         u"Status_Failed"};
    for (std::int32_t v = 0; v <= 7; ++v) {
        EXPECT_EQ(PrinterFDUStatusName(v), names[v]);
    }
    // Values outside 0 through 7 give an empty name.
    EXPECT_TRUE(PrinterFDUStatusName(8).empty());
    EXPECT_TRUE(PrinterFDUStatusName(-1).empty());
}

void Fill(USBPrinterClassDeviceInfo& block, char16_t tag) {
    block.DeviceCount = MAX_PRINTER_DEVICES;
    for (std::size_t i = 0; i < MAX_PRINTER_DEVICES; ++i) {
        block.IsSelected[i] = 1;
        block.ProductName[i].assign(std::u16string(3, tag));
        block.DevicePath[i].assign(std::u16string(255, tag));
        block.SerialNumber[i].assign(std::u16string(1, tag));
    }
}

bool IsClear(const USBPrinterClassDeviceInfo& block) {
    if (block.DeviceCount != 0) {
        return false;
    }
    for (std::size_t i = 0; i < MAX_PRINTER_DEVICES; ++i) {
        if (!block.ProductName[i].empty() || !block.DevicePath[i].empty() ||
            !block.SerialNumber[i].empty()) {
            return false;
        }
    }
    return true;
}

TEST(PrinterTable, ClearingByModeTouchesOnlyTheNamedBlock) {
    struct Case {
        std::u16string_view mode;
        bool clearsIdle;
    };
    for (const Case c :
         {Case{u"IDLE", true}, Case{u"FLASH", false}, Case{u"idle", false}, Case{u"", false}}) {
        Fill(gFDUPrinterInfo.IdleModePrinters, u'i');
        Fill(gFDUPrinterInfo.FlashModePrinters, u'f');
        gFDUPrinterInfo.FDUStatus.fill(Status_StoringAndUpdating);

        ClearPrinterInfoBlock(c.mode);

        const auto& cleared =
            c.clearsIdle ? gFDUPrinterInfo.IdleModePrinters : gFDUPrinterInfo.FlashModePrinters;
        const auto& kept =
            c.clearsIdle ? gFDUPrinterInfo.FlashModePrinters : gFDUPrinterInfo.IdleModePrinters;
        EXPECT_TRUE(IsClear(cleared));
        EXPECT_EQ(cleared.IsSelected[5], 1);  // the workflow's clear leaves the selection
        EXPECT_EQ(kept.DeviceCount, MAX_PRINTER_DEVICES);
        EXPECT_EQ(kept.DevicePath[5].size(), 255u);
        EXPECT_EQ(gFDUPrinterInfo.FDUStatus[0], Status_StoringAndUpdating);
    }
    // The enumeration's own clear also drops the selection.
    Fill(gUSBPrinterClassDeviceInfo, u'u');
    ClearDeviceBlock(gUSBPrinterClassDeviceInfo, true);
    EXPECT_TRUE(IsClear(gUSBPrinterClassDeviceInfo));
    EXPECT_EQ(gUSBPrinterClassDeviceInfo.IsSelected[3], 0);
}

}  // namespace
