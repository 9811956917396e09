// The package name check with any product name, any file name and any build-text buffer.
//
// Input: two bytes (little endian) choosing the buffer size (-2 to 1024 code units), one flag
// byte (bit 0: no product name, bit 1: no file name, bit 2: no buffer although a size is given),
// then UTF-16LE code units: the product name, a 0x0000 unit, the file name (each ends at its first
// zero unit, as the zero-terminated strings of the interface do).
//
// The buffer is a heap block of exactly the size given, so the sanitizer sees the first unit past
// it. Besides memory safety: the result is one of the documented codes, code 0 comes exactly from
// a missing name, a refusal leaves the buffer untouched, and an acceptance leaves it terminated.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "firmware/FlashFileCheck.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_platform.h"

namespace {
constexpr char16_t kUntouched = 0xA5A5;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    const auto selector = static_cast<std::uint16_t>(data[0] | (data[1] << 8));
    const std::int32_t bufferSize = static_cast<std::int32_t>(selector % 1027) - 2;
    const std::uint8_t flags = data[2];

    std::u16string units;
    for (std::size_t i = 3; i + 1 < size; i += 2) {
        units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    }
    const std::size_t split = std::min(units.find(u'\0'), units.size());
    const std::u16string product = units.substr(0, split);
    std::u16string file = split < units.size() ? units.substr(split + 1) : std::u16string{};
    file = file.substr(0, file.find(u'\0'));

    zzfuzz::ScriptedPlatform fake;
    platform::ScopedPlatform scope(fake);

    std::vector<char16_t> buffer(static_cast<std::size_t>(std::max(bufferSize, 0)), kUntouched);
    const bool noProduct = (flags & 1) != 0;
    const bool noFile = (flags & 2) != 0;
    char16_t* const out = (flags & 4) != 0 || buffer.empty() ? nullptr : buffer.data();

    const std::int32_t code = Lib_FlashFileValidityCheck(
        noProduct ? nullptr : product.c_str(), noFile ? nullptr : file.c_str(), out, bufferSize);

    ZZ_FUZZ_CHECK(code >= firmware::kFlashFileNameMissing &&
                  code <= firmware::kFlashFileUnsupportedProduct);
    ZZ_FUZZ_CHECK((code == firmware::kFlashFileNameMissing) == (noProduct || noFile));
    ZZ_FUZZ_CHECK(fake.errorBoxes == (code == firmware::kFlashFileNameMissing ? 1u : 0u));
    const bool untouched =
        std::all_of(buffer.begin(), buffer.end(), [](char16_t c) { return c == kUntouched; });
    if (code != firmware::kFlashFileSuitsProduct || out == nullptr) {
        ZZ_FUZZ_CHECK(untouched);
    } else {
        ZZ_FUZZ_CHECK(std::find(buffer.begin(), buffer.end(), u'\0') != buffer.end());
    }
    return 0;
}
