/*
 * Holds the process-wide choice of platform and the text conversions used at the system boundary.
 * current() returns the replacement a ScopedPlatform installed, or the native platform when there
 * is none. Each ScopedPlatform puts back the one it displaced, so nested replacements unwind in
 * reverse order. showErrorBox goes to the installed hook, else to standard error.
 */
#include "platform/Platform.h"

#include <atomic>
#include <cstdio>

namespace platform {

namespace {
std::atomic<Platform*> gOverride{nullptr};
}

Platform& current() {
    Platform* p = gOverride.load(std::memory_order_acquire);
    return p != nullptr ? *p : native();
}

ScopedPlatform::ScopedPlatform(Platform& replacement)
    : previous_(gOverride.exchange(&replacement, std::memory_order_acq_rel)) {}

ScopedPlatform::~ScopedPlatform() {
    // Puts back what was installed before, not null, so an inner scope's end leaves the outer
    // replacement in place; scopes must end in reverse order of creation.
    gOverride.store(previous_, std::memory_order_release);
}

void Platform::showErrorBox(std::u16string_view caption, std::u16string_view text) {
    if (errorBoxHook_) {
        errorBoxHook_(caption, text);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", toUtf8(caption).c_str(), toUtf8(text).c_str());
}

std::string toUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // Only a high surrogate followed by a low one forms a pair: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600, written as four bytes.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;  // a lone surrogate has no UTF-8 form
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u16string toUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    decodeUtf8(text, [&out](char32_t c) {
        // decodeUtf8 yields no surrogates and nothing above 0x10FFFF, so the pair stays in range:
        // 0x1F600 becomes 0xF600, then D800 + 0x3D = D83D and DC00 + 0x200 = DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        return true;
    });
    return out;
}

}  // namespace platform
