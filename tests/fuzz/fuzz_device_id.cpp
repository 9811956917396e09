// The identification of printers from whatever their devices answer: enumeration of up to seven
// interfaces (paths that may not fit any buffer), the id query, field extraction for "MFG:",
// "MDL:", "SN:" and ";S:", the supported-printer filter and the state code.
//
// Input: one control byte, then the id replies separated by "\n\x1e" (see fuzz_platform.h).
//   bits 0-2: interfaces listed (0-7)    bit 3: their paths are longer than the path buffer
//   bit 4: the listing fails             bit 5: the replies cycle (an id that changes per query)
//
// Besides memory safety, each result is compared with the rules computed independently on the
// raw bytes: the text ends at its first NUL and has at most 511 bytes, a field value runs from
// the first occurrence of its key to the next ";", and every value is cut to 127 characters.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "BuildConstants.h"
#include "printer/Printer.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_platform.h"
#include "tests/support/printer_layer_reset.h"

namespace {

constexpr std::size_t kFieldLimit = DEVICE_ID_FIELD_CHARS - 1;

// The identification text the rules make of a reply, or nothing when the query must fail.
bool ExpectedText(std::string_view reply, std::u16string& text) {
    reply = reply.substr(0, DEVICE_ID_BYTES - 1);
    reply = reply.substr(0, reply.find('\0'));
    if (reply.empty() || reply.find("MFG:") == std::string_view::npos) {
        return false;
    }
    text.clear();
    for (const char c : reply) {
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
    return true;
}

std::u16string ExpectedField(std::u16string_view text, std::u16string_view key) {
    const std::size_t at = text.find(key);
    if (at == std::u16string_view::npos) {
        return {};
    }
    std::u16string_view value = text.substr(at + key.size());
    value = value.substr(0, value.find(u';'));
    return std::u16string(value.substr(0, kFieldLimit));
}

void CheckBounded(const PrinterString& s, std::size_t limit) {
    ZZ_FUZZ_CHECK(s.size() <= limit);
    ZZ_FUZZ_CHECK(s.c_str()[s.size()] == 0);
}

void CheckEnumeration(const zzfuzz::ScriptedPlatform& fake, std::int32_t count) {
    const USBPrinterClassDeviceInfo& block = gUSBPrinterClassDeviceInfo;
    ZZ_FUZZ_CHECK(count >= 0 && count <= MAX_PRINTER_DEVICES);
    if (fake.listingFails) {
        ZZ_FUZZ_CHECK(block.DeviceCount == 0);
        return;
    }
    const auto listed = static_cast<std::int32_t>(fake.interfacePaths.size());
    ZZ_FUZZ_CHECK(count == std::min(listed, MAX_PRINTER_DEVICES));
    for (std::size_t i = 0; i < static_cast<std::size_t>(MAX_PRINTER_DEVICES); ++i) {
        CheckBounded(block.DevicePath[i], PRINTER_STRING_CHARS - 1);
        CheckBounded(block.ProductName[i], kFieldLimit);
        CheckBounded(block.SerialNumber[i], kFieldLimit);
        if (i >= static_cast<std::size_t>(count)) {
            ZZ_FUZZ_CHECK(block.DevicePath[i].empty() && block.ProductName[i].empty());
            continue;
        }
        // A path longer than the buffer is cut to 255 characters, never written past it.
        const std::u16string_view listedPath = fake.interfacePaths[i];
        ZZ_FUZZ_CHECK(block.DevicePath[i] == listedPath.substr(0, PRINTER_STRING_CHARS - 1));
        // Replies are taken one per slot, in order (every listed path opens).
        std::u16string text;
        const bool readable =
            i < fake.idReplies.size() || (fake.cycleReplies && !fake.idReplies.empty());
        const std::string_view reply =
            readable ? fake.idReplies[i % fake.idReplies.size()] : std::string_view{};
        if (!ExpectedText(reply, text)) {
            ZZ_FUZZ_CHECK(block.ProductName[i] == u"unknown");
            ZZ_FUZZ_CHECK(block.SerialNumber[i] == u"unknown");
            continue;
        }
        std::u16string product = ExpectedField(text, u"MFG:") + u" " + ExpectedField(text, u"MDL:");
        product.resize(std::min(product.size(), kFieldLimit));
        ZZ_FUZZ_CHECK(block.ProductName[i] == product);
        ZZ_FUZZ_CHECK(block.SerialNumber[i] == ExpectedField(text, u"SN:"));
    }
}

void CheckFilter(std::u16string_view name, USBPrinterClassDeviceInfo& out) {
    const std::int32_t n =
        Lib_GetSupportedPrinterDeviceInfo(name, &out, &gUSBPrinterClassDeviceInfo);
    std::int32_t expected = 0;
    for (std::int32_t i = 0; i < gUSBPrinterClassDeviceInfo.DeviceCount; ++i) {
        expected += gUSBPrinterClassDeviceInfo.ProductName[static_cast<std::size_t>(i)] == name;
    }
    ZZ_FUZZ_CHECK(n == expected && out.DeviceCount == n);
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
        ZZ_FUZZ_CHECK(out.ProductName[i] == name);
    }
}

bool IsHex(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

int HexValue(char16_t c) {
    return c <= u'9' ? c - u'0' : (c | 0x20) - u'a' + 10;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint8_t control = data[0];
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);

    zzfuzz::ScriptedPlatform fake;
    platform::ScopedPlatform scope(fake);
    ResetPrinterLayer();
    fake.idReplies = zzfuzz::SplitRecords(rest);
    fake.cycleReplies = (control & 0x20) != 0;
    fake.listingFails = (control & 0x10) != 0;
    for (int i = 0; i < (control & 7); ++i) {
        const std::string node = "fuzz:lp" + std::to_string(i);
        std::u16string path(node.begin(), node.end());
        if ((control & 8) != 0) {
            path.append(300, u'x');
        }
        fake.interfacePaths.push_back(path);
    }

    // Enumeration, identification and both filters.
    CheckEnumeration(fake, Lib_EnumeratePrinterClassPnPDevices(&gUSBPrinterClassDeviceInfo));
    CheckFilter(FDU_PRODUCT_NAME, gFDUPrinterInfo.IdleModePrinters);
    CheckFilter(FDU_FLASH_MODE_DEVICE_NAME, gFDUPrinterInfo.FlashModePrinters);

    // One device on its own: the next reply, its fields and then the state from the reply after.
    Lib_SetUSBDeviceFilePath(1, u"fuzz:lp0");
    const std::size_t before = fake.idQueries;
    const std::int32_t read = QueryDeviceId();
    ZZ_FUZZ_CHECK(fake.idQueries == before + 1);
    ZZ_FUZZ_CHECK(DeviceIdText.size() <= DEVICE_ID_BYTES - 1);
    const std::u16string text(DeviceIdText.view());
    if (read == 1) {
        ZZ_FUZZ_CHECK(text.find(u"MFG:") != std::u16string::npos);
    }
    for (const std::u16string_view key : {u"MFG:", u"MDL:", u"SN:", u";S:"}) {
        DeviceIdField value;
        const std::int32_t found = GetDeviceIdField(key, value);
        ZZ_FUZZ_CHECK(value.size() <= kFieldLimit);
        ZZ_FUZZ_CHECK(value.view().find(u';') == std::u16string_view::npos);
        ZZ_FUZZ_CHECK(value == ExpectedField(text, key));
        ZZ_FUZZ_CHECK(found == 0 || text.find(key) != std::u16string::npos);
    }

    const std::int32_t state = QueryPrinterState();
    // Two characters read as base 16 under wcstol's rules: "-F" is the least, "FF" the most.
    ZZ_FUZZ_CHECK(state == -1 || (state >= -15 && state <= 255));
    if (state != -1) {
        DeviceIdField value;
        ZZ_FUZZ_CHECK(GetDeviceIdField(u";S:", value) == 1);
        const std::u16string_view v = value.view();
        if (v.size() >= 18 && IsHex(v[16]) && IsHex(v[17])) {
            ZZ_FUZZ_CHECK(state == HexValue(v[16]) * 16 + HexValue(v[17]));
        } else if (v.size() <= 16) {
            ZZ_FUZZ_CHECK(state == 0);
        }
    }
    ZZ_FUZZ_CHECK(fake.errorBoxes == 0);
    return 0;
}
