/*
 * Turns Win32 error codes into the platform's Error, carrying the system's own text, and checks
 * paths before they reach the W functions.
 */
#include "platform/windows/WindowsErrors.h"

#include <array>
#include <string>

namespace platform::windows_backend {

std::string systemMessage(DWORD code) {
    std::array<wchar_t, 512> buffer{};
    // Language 0 lets the system choose its language; a code without a text makes this return 0,
    // which leaves the text empty and leads to the "Error <code>" fallback.
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
        nullptr, code, 0, buffer.data(), static_cast<DWORD>(buffer.size()), nullptr);
    // The bound keeps a returned length from ever reaching past the buffer.
    std::u16string text(buffer.data(),
                        buffer.data() + std::min<std::size_t>(length, buffer.size()));
    // The system ends its texts with a line end (and MAX_WIDTH_MASK leaves a blank in its place).
    while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n' || text.back() == u' ')) {
        text.pop_back();
    }
    if (text.empty()) {
        return "Error " + std::to_string(code);
    }
    return toUtf8(text);
}

void setError(Error* error, DWORD code) {
    if (error != nullptr) {
        *error = {static_cast<int>(code), systemMessage(code)};
    }
}

bool toWidePath(std::u16string_view path, std::wstring& out) {
    static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide text is UTF-16");
    if (path.find(u'\0') != std::u16string_view::npos) {
        return false;
    }
    out.assign(path.begin(), path.end());
    return true;
}

}  // namespace platform::windows_backend
