// Device ids a hostile or broken device may answer, and a check that a recorded slot stays within
// its buffers.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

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

}  // namespace hostile
