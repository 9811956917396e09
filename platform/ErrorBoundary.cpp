#include "platform/ErrorBoundary.h"

#include <array>
#include <cstddef>

#include "platform/Platform.h"

namespace platform {

void showUnexpectedError(std::string_view what) noexcept {
    try {
        // Error texts come from the C++ library and the system, so they may be localised: decoded
        // into a fixed buffer, cut where the buffer ends, never in the middle of a surrogate pair.
        std::array<char16_t, 1023> text{};
        std::size_t length = 0;
        decodeUtf8(what, [&](char32_t c) {
            if (c >= 0x10000) {
                if (length + 2 > text.size()) {
                    return false;
                }
                c -= 0x10000;
                text[length++] = static_cast<char16_t>(0xD800 + (c >> 10));
                text[length++] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
                return true;
            }
            if (length + 1 > text.size()) {
                return false;
            }
            text[length++] = static_cast<char16_t>(c == 0 ? 0xFFFD : c);
            return true;
        });
        current().showErrorBox(u"DIV Eza", {text.data(), length});
    } catch (...) {
        // Even the box failed: there is no one left to tell, and nothing may escape.
    }
}

}  // namespace platform
