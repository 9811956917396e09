#include "printer/ErrorBoundary.h"

#include <cstdint>

#include "platform/Platform.h"
#include "printer/FixedString.h"

namespace printer_detail {

namespace {

// UTF-8 into a fixed buffer, one code unit at a time; what does not decode or fit is replaced or
// cut. Error texts come from the C++ library and the system, so they may be localised.
void DecodeInto(std::string_view text, FixedU16String<1024>& out) {
    out.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        char32_t c = 0xFFFD;
        std::size_t len = 1;
        if (b < 0x80) {
            c = b;
        } else {
            const std::size_t want = (b & 0xE0) == 0xC0   ? 2
                                     : (b & 0xF0) == 0xE0 ? 3
                                     : (b & 0xF8) == 0xF0 ? 4
                                                          : 1;
            if (want > 1 && i + want <= text.size()) {
                char32_t v = b & (0xFFu >> (want + 1));
                bool ok = true;
                for (std::size_t k = 1; k < want && ok; ++k) {
                    const auto t = static_cast<unsigned char>(text[i + k]);
                    ok = (t & 0xC0) == 0x80;
                    v = (v << 6) | (t & 0x3F);
                }
                if (ok && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
                    c = v;
                    len = want;
                }
            }
        }
        i += len;
        if (c >= 0x10000) {
            const char16_t pair[2] = {static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)),
                                      static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF))};
            if (out.size() + 2 > out.kCapacity) {
                return;
            }
            out.append({pair, 2});
        } else {
            const char16_t one = static_cast<char16_t>(c == 0 ? 0xFFFD : c);
            if (out.append({&one, 1}) == 0) {
                return;
            }
        }
    }
}

}  // namespace

void ShowUnexpectedError(std::string_view what) noexcept {
    try {
        FixedU16String<1024> text;
        DecodeInto(what, text);
        platform::current().showErrorBox(u"DIV Eza", text.view());
    } catch (...) {
        // Even the box failed: there is no one left to tell, and nothing may escape.
    }
}

}  // namespace printer_detail
