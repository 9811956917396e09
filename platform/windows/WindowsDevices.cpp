// Opening a printer interface and talking to it: the Device of the Windows platform.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "platform/DeviceIdReply.h"
#include "platform/windows/WindowsDevices.h"
#include "platform/windows/WindowsErrors.h"

namespace platform::windows_backend {
namespace {

// One read waits this long for the printer before it counts as "nothing came": the reader asks
// again while its own reply window lasts.
constexpr DWORD kReadWaitMs = 100;
// The device id comes from a control transfer that the printer answers at once; one that does not
// answer within this time has not answered.
constexpr DWORD kDeviceIdWaitMs = 5000;
// One WriteFile at most this much; writeAll goes on with the rest.
constexpr std::size_t kMaxWriteBytes = std::size_t{64} << 20;
constexpr std::size_t kDeviceIdReplyBytes = 1024;
// The request the printer class driver answers with the IEEE 1284 device id:
// CTL_CODE(FILE_DEVICE_PARALLEL_PORT, 3, METHOD_BUFFERED, FILE_ANY_ACCESS).
constexpr DWORD kIoctlParQueryDeviceId = 0x16000C;

enum class Op { Read, Write, QueryDeviceId };

class WindowsDevice final : public Device {
public:
    // `event` is valid exactly when `file` was opened for overlapped input and output.
    WindowsDevice(UniqueHandle file, UniqueHandle event)
        : file_(std::move(file)), event_(std::move(event)) {}

    bool writeAll(std::span<const std::uint8_t> bytes, Error* error) override {
        std::uint64_t taken = 0;
        const auto fail = [&](DWORD code) {
            setError(error, code);
            if (error != nullptr) {
                error->written = taken;
            }
            return false;
        };
        while (!bytes.empty()) {
            const auto piece = static_cast<DWORD>(std::min(bytes.size(), kMaxWriteBytes));
            DWORD written = 0;
            // A write waits for as long as the device takes, like the blocking write it is.
            const DWORD rc =
                io(Op::Write, const_cast<std::uint8_t*>(bytes.data()), piece, INFINITE, &written);
            if (rc != ERROR_SUCCESS) {
                return fail(rc);  // ERROR_DEVICE_NOT_CONNECTED once the printer is unplugged
            }
            if (written == 0) {
                // A synchronous write that took nothing will take nothing next time either.
                return fail(ERROR_WRITE_FAULT);
            }
            const std::size_t took = std::min<std::size_t>(written, bytes.size());
            bytes = bytes.subspan(took);
            taken += took;
        }
        return true;
    }

    std::ptrdiff_t readSome(std::span<std::uint8_t> out, Error* error) override {
        if (out.empty()) {
            return 0;
        }
        const auto want = static_cast<DWORD>(
            std::min<std::size_t>(out.size(), std::numeric_limits<DWORD>::max()));
        DWORD got = 0;
        const DWORD rc = io(Op::Read, out.data(), want, kReadWaitMs, &got);
        // Cancelled after the wait: the printer had nothing to say. At the end of an ordinary
        // file: nothing more to say.
        if (rc == ERROR_OPERATION_ABORTED || rc == ERROR_HANDLE_EOF) {
            return 0;
        }
        if (rc != ERROR_SUCCESS) {
            setError(error, rc);
            return -1;
        }
        return static_cast<std::ptrdiff_t>(std::min<std::size_t>(got, out.size()));
    }

    std::ptrdiff_t queryDeviceId(std::span<std::uint8_t> out, Error* error) override {
        // Zero-filled, so that whatever the driver leaves unwritten reads as the end of the text.
        std::array<std::uint8_t, kDeviceIdReplyBytes> reply{};
        DWORD got = 0;
        DWORD rc = io(Op::QueryDeviceId, reply.data(), static_cast<DWORD>(reply.size()),
                      kDeviceIdWaitMs, &got);
        if (rc == ERROR_MORE_DATA) {
            rc = ERROR_SUCCESS;  // a longer id: its first part is there, and enough
        } else if (rc == ERROR_OPERATION_ABORTED) {
            rc = ERROR_TIMEOUT;  // cancelled by us after the wait
        }
        if (rc != ERROR_SUCCESS) {
            setError(error, rc);
            return -1;
        }
        const std::size_t length =
            deviceIdText(std::span(reply.data(), std::min<std::size_t>(got, reply.size())), out);
        return static_cast<std::ptrdiff_t>(length);
    }

    bool flush(Error* error) override {
        if (::FlushFileBuffers(file_.get())) {
            return true;
        }
        const DWORD rc = ::GetLastError();
        // A driver without a flush has nothing held back: WriteFile returned only once the device
        // had taken each piece.
        if (rc == ERROR_INVALID_FUNCTION || rc == ERROR_NOT_SUPPORTED) {
            return true;
        }
        setError(error, rc);
        return false;
    }

private:
    // One request, completed or given up: returns ERROR_SUCCESS or the request's error, and the
    // bytes moved in `done`. On an overlapped handle a request still pending after `waitMs` is
    // cancelled (ERROR_OPERATION_ABORTED unless it completed meanwhile); on a synchronous handle
    // the call itself waits.
    DWORD io(Op op, std::uint8_t* buffer, DWORD size, DWORD waitMs, DWORD* done) {
        *done = 0;
        const bool overlapped = event_.valid();
        OVERLAPPED request{};
        OVERLAPPED* pending = nullptr;
        if (overlapped) {
            // Devices ignore the offset; an ordinary file (a test's stand-in) needs it, as the
            // position a synchronous handle would keep by itself.
            request.Offset = static_cast<DWORD>(position_);
            request.OffsetHigh = static_cast<DWORD>(position_ >> 32);
            request.hEvent = event_.get();
            pending = &request;
        }
        DWORD immediate = 0;
        DWORD* count = overlapped ? nullptr : &immediate;
        BOOL ok = FALSE;
        switch (op) {
            case Op::Read:
                ok = ::ReadFile(file_.get(), buffer, size, count, pending);
                break;
            case Op::Write:
                ok = ::WriteFile(file_.get(), buffer, size, count, pending);
                break;
            case Op::QueryDeviceId:
                ok = ::DeviceIoControl(file_.get(), kIoctlParQueryDeviceId, nullptr, 0, buffer,
                                       size, count, pending);
                break;
        }
        const DWORD started = ok ? ERROR_SUCCESS : ::GetLastError();
        if (!overlapped) {
            *done = immediate;
            if (started == ERROR_SUCCESS || started == ERROR_MORE_DATA) {
                advance(op, immediate);
            }
            return started;
        }
        if (started != ERROR_SUCCESS && started != ERROR_IO_PENDING) {
            return started;
        }
        if (started == ERROR_IO_PENDING && waitMs != INFINITE &&
            ::WaitForSingleObject(event_.get(), waitMs) == WAIT_TIMEOUT) {
            ::CancelIoEx(file_.get(), &request);
        }
        // The buffer and the request belong to the driver until it has completed the request,
        // cancelled or not: wait for that before either goes out of scope.
        DWORD transferred = 0;
        const DWORD rc = ::GetOverlappedResult(file_.get(), &request, &transferred, TRUE)
                             ? ERROR_SUCCESS
                             : ::GetLastError();
        *done = transferred;
        if (rc == ERROR_SUCCESS || rc == ERROR_MORE_DATA) {
            advance(op, transferred);
        }
        return rc;
    }

    void advance(Op op, DWORD bytes) {
        if (op != Op::QueryDeviceId) {
            position_ += bytes;
        }
    }

    UniqueHandle file_;
    UniqueHandle event_;
    std::uint64_t position_ = 0;
};

}  // namespace

std::unique_ptr<Device> openDevice(std::u16string_view path, Access access, Error* error) {
    std::wstring wide;
    if (!toWidePath(path, wide)) {
        setError(error, ERROR_INVALID_NAME);
        return nullptr;
    }
    // OPEN_EXISTING always: a path that names nothing fails, and nothing is created or cut short.
    if (access == Access::ExclusiveWrite) {
        // The transfer: write only, no sharing (no other handle may be open, nor opened
        // meanwhile), plain synchronous output so each WriteFile returns once the device took it.
        UniqueHandle file(
            ::CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        if (!file.valid()) {
            setLastError(error);
            return nullptr;
        }
        return std::make_unique<WindowsDevice>(std::move(file), UniqueHandle());
    }
    // Identification, state, commands, replies, presence tests: read and write, shared. Overlapped,
    // so that a read of a printer with nothing to say can be given up instead of blocking forever.
    UniqueHandle file(::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OVERLAPPED, nullptr));
    if (!file.valid()) {
        setLastError(error);
        return nullptr;
    }
    // Manual reset, as overlapped requests need; each request resets it when it starts.
    UniqueHandle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!event.valid()) {
        setLastError(error);
        return nullptr;
    }
    return std::make_unique<WindowsDevice>(std::move(file), std::move(event));
}

}  // namespace platform::windows_backend
