// Win32 errors as the platform reports them, and the handles it owns.
#pragma once

#include <windows.h>

#include <string_view>
#include <utility>

#include "platform/Platform.h"

namespace platform::windows_backend {

// The system's own text for a Win32 error code (FormatMessageW), without its trailing line end.
std::string systemMessage(DWORD code);

// Fills `error` (when given) with `code` and the system's text for it.
void setError(Error* error, DWORD code);

// Shorthand for the calling thread's last error.
inline void setLastError(Error* error) {
    setError(error, ::GetLastError());
}

// A path as the wide, zero-terminated text the W functions take. False when the path holds a
// zero of its own: the system would read only the part before it, which names something else.
bool toWidePath(std::u16string_view path, std::wstring& out);

// Owns one kernel handle; closing is the destructor.
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(HANDLE handle) : handle_(handle) {}
    ~UniqueHandle() { reset(); }
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) {
            reset(other.release());
        }
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    HANDLE get() const { return handle_; }
    // CreateFileW fails with INVALID_HANDLE_VALUE, CreateEventW with null: neither is a handle.
    bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
    HANDLE release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }
    void reset(HANDLE handle = INVALID_HANDLE_VALUE) {
        if (valid()) {
            ::CloseHandle(handle_);
        }
        handle_ = handle;
    }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

}  // namespace platform::windows_backend
