// Device ids a hostile or broken device may answer, and a check that a recorded slot stays within
// its buffers.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "BuildConstants.h"

#include "printer/Printer.h"

namespace hostile {

// The ";S:" value of 20 characters with the state code at characters 17 and 18.
inline std::string State(int code) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    return std::string("0123456789ABCDEF") + kHex[(code >> 4) & 15] + kHex[code & 15] + "00";
}

inline std::string Id(std::string_view mfg, std::string_view mdl, std::string_view sn,
                      int state = 0) {
    return "MFG:" + std::string(mfg) + ";MDL:" + std::string(mdl) + ";SN:" + std::string(sn) +
           ";S:" + State(state) + ";";
}

// Device bytes as the printer layer shows them: one byte, one character of the same value.
inline std::u16string Chars(std::string_view bytes) {
    std::u16string out;
    for (const char c : bytes) {
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
    return out;
}

// Every string of a slot is terminated inside its buffer and no longer than its rule allows.
inline void ExpectBounded(const USBPrinterClassDeviceInfo& block, std::size_t slot) {
    constexpr std::size_t kField = DEVICE_ID_FIELD_CHARS - 1;
    EXPECT_LE(block.ProductName[slot].size(), kField);
    EXPECT_LE(block.SerialNumber[slot].size(), kField);
    EXPECT_LE(block.DevicePath[slot].size(), PRINTER_STRING_CHARS - 1);
    EXPECT_EQ(block.ProductName[slot].c_str()[block.ProductName[slot].size()], u'\0');
    EXPECT_EQ(block.SerialNumber[slot].c_str()[block.SerialNumber[slot].size()], u'\0');
}

// A hostile id and what the rules make of it (the text ends at its first NUL and after 511 bytes,
// a value runs from the first occurrence of its key to the next ";", values and the composed
// product name are cut to 127 characters, bytes become characters one to one).
struct IdCase {
    const char* what;
    std::string id;
    std::u16string product;
    std::u16string serial;
};

inline std::string PadTo(std::string text, std::size_t size, char fill) {
    text.resize(size, fill);
    return text;
}

inline std::vector<IdCase> IdCases() {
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

}  // namespace hostile
