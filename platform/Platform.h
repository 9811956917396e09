// The small layer that stands in for the operating system. Everything above it reaches devices,
// time, the embedded resources and the system error box only through `platform::current()`,
// which tests replace with a fake (a fake bus of virtual printers and a fake clock).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// A failure as the platform describes it: an errno-style code and the system's own text.
struct Error {
    int code = 0;
    std::string message;
    // A failed writeAll: the bytes the device took before the write failed.
    std::uint64_t written = 0;
};

// Why a device did not open, in the terms an operator can act on. Every caller that tells an
// operator or support why (the printer list's line, the support probe) classifies through
// Platform::classifyOpenError, so that they always agree.
enum class OpenFailure {
    NoPermission,  // this user may not open it (Linux EACCES, EPERM; Windows ERROR_ACCESS_DENIED)
    Busy,          // another program holds it (Linux EBUSY: usblp admits one open at a time;
                   // Windows ERROR_SHARING_VIOLATION, ERROR_BUSY)
    Gone,          // it is not there any more: unplugged meanwhile, or another appearance by now
    Other,
};

// The two systems' codes, each compiled on every system (their values are fixed), so that either
// mapping can be checked anywhere.
OpenFailure openFailureOfErrno(int code);
OpenFailure openFailureOfWin32Error(std::uint32_t code);

// A short English name of the class ("no permission", "busy", "gone", "other") for logs and the
// support probe.
const char* openFailureName(OpenFailure failure);

enum class Access {
    SharedReadWrite,  // identification, state, commands, replies, presence tests
    ExclusiveWrite,   // the firmware transfer: no other handle may be open meanwhile
};

// One open device. Closing is the destructor; every operation on a printer opens, acts, closes.
class Device {
public:
    virtual ~Device() = default;

    // Writes every byte, in order, waiting for the device to take each piece. False on the first
    // failure (the device refused, was unplugged, or stopped making progress).
    virtual bool writeAll(std::span<const std::uint8_t> bytes, Error* error) = 0;

    // Reads what the device has to say, at most out.size() bytes, without ever blocking forever.
    // Returns the count (0 when nothing came) or -1 on failure.
    virtual std::ptrdiff_t readSome(std::span<std::uint8_t> out, Error* error) = 0;

    // The IEEE 1284 device id as text, without its two-byte length prefix, truncated to out.size().
    // Returns the number of bytes stored or -1 when the request fails.
    virtual std::ptrdiff_t queryDeviceId(std::span<std::uint8_t> out, Error* error) = 0;

    // Waits until what was written has gone to the device.
    virtual bool flush(Error* error) = 0;
};

// The printer-class interfaces present at one moment, in a stable order.
class InterfaceList {
public:
    enum class Entry { Ok, NoMore, Unavailable };
    virtual ~InterfaceList() = default;

    // Copies the device path of the interface at `index` into `out`, terminated with a zero.
    // NoMore past the last interface; Unavailable when this interface's path cannot be had
    // (or does not fit), in which case the caller moves on to the next index.
    virtual Entry pathAt(std::size_t index, std::span<char16_t> out) = 0;
};

// What an event loop waits on for a watcher: a descriptor that becomes readable (POSIX), or an
// event object that becomes signalled (Windows, whose pipes cannot be waited on).
#ifdef _WIN32
using WaitHandle = void*;  // HANDLE
#else
using WaitHandle = int;
#endif

// Device-change notices. `waitHandle()` becomes ready when something may have changed; `drain()`
// consumes what is pending and tells whether a printer-class interface came or went.
class DeviceWatcher {
public:
    virtual ~DeviceWatcher() = default;
    virtual WaitHandle waitHandle() const = 0;
    virtual bool drain() = 0;
};

// Opaque handles of the module-resource steps.
using ModuleHandle = const void*;
using ResourceHandle = const void*;

inline constexpr int kResourceTypeRcData = 10;

class Platform {
public:
    virtual ~Platform() = default;

    // Millisecond tick of a monotonic clock, truncated to 32 bits: it wraps, so only differences
    // taken modulo 2^32 mean anything.
    virtual std::uint32_t tickMs() = 0;
    virtual void sleepMs(std::uint32_t ms) = 0;

    // Null when the set of interfaces cannot be obtained at all.
    virtual std::unique_ptr<InterfaceList> listPrinterInterfaces() = 0;
    // Null when the path cannot be opened (gone, busy, or no longer the same appearance).
    virtual std::unique_ptr<Device> openDevice(std::u16string_view path, Access access,
                                               Error* error) = 0;
    // Null when notices are not available.
    virtual std::unique_ptr<DeviceWatcher> watchDevices() = 0;
    // What an Error of this platform's openDevice means. By default the codes of the system this
    // build runs on: Win32 errors on Windows, errno values elsewhere.
    virtual OpenFailure classifyOpenError(const Error& error) const;

    // The module resources, one step each, each able to fail on its own (null or 0).
    virtual ModuleHandle ownModule() = 0;
    virtual ResourceHandle findResource(ModuleHandle module, int type, int id) = 0;
    virtual ResourceHandle loadResource(ModuleHandle module, ResourceHandle found) = 0;
    virtual std::size_t sizeofResource(ModuleHandle module, ResourceHandle found) = 0;
    virtual const std::uint8_t* lockResource(ResourceHandle loaded) = 0;
    virtual void freeResource(ResourceHandle loaded) = 0;

    // The system error box: modal, error icon, one OK button. Safe to call from any thread; it
    // returns once the box is dismissed. The window installs the hook that shows it; tests
    // install a recorder. Without a hook the text goes to standard error.
    using ErrorBoxHook = std::function<void(std::u16string_view caption, std::u16string_view text)>;
    void showErrorBox(std::u16string_view caption, std::u16string_view text);
    void setErrorBoxHook(ErrorBoxHook hook) { errorBoxHook_ = std::move(hook); }

private:
    ErrorBoxHook errorBoxHook_;
};

// The process-wide platform: the real one for this operating system unless a test replaced it.
Platform& current();

// Replaces the process-wide platform for the lifetime of this object.
class ScopedPlatform {
public:
    explicit ScopedPlatform(Platform& replacement);
    ~ScopedPlatform();
    ScopedPlatform(const ScopedPlatform&) = delete;
    ScopedPlatform& operator=(const ScopedPlatform&) = delete;

private:
    Platform* previous_;
};

// The real platform of this build: Linux (usblp, libudev) or Windows (SetupAPI, CreateFileW).
Platform& native();

// UTF-16 <-> UTF-8 for paths and texts that cross the system boundary.
std::string toUtf8(std::u16string_view text);
std::u16string toUtf16(std::string_view text);

// Decodes UTF-8 one code point at a time, allocating nothing: a byte that does not start a
// well-formed sequence (overlong forms aside) becomes U+FFFD, and decoding goes on after it.
// `sink(char32_t)` returns false to stop.
template <typename Sink>
void decodeUtf8(std::string_view text, Sink&& sink) {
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
        if (!sink(c)) {
            return;
        }
    }
}

}  // namespace platform
