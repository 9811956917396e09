// Sending the embedded firmware package, complete and unchanged, to one printer in flash mode.
// Meant for a background worker: it blocks for as long as the device takes the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/Platform.h"
#include "platform/WriteProgress.h"

namespace firmware {

// How the transfer tells the operator about a failure. The window implements it by showing a
// modal plain message (type 1) on its own thread; both calls return once it has been dismissed.
class TransferMessages {
public:
    virtual ~TransferMessages() = default;
    // A message looked up by its `StrRes_` key in the current language.
    virtual void showKey(const char* strResKey) = 0;
    // A text as it is, such as the system's description of an error.
    virtual void showText(std::u16string_view text) = 0;
};

// The size of each write follows the printer. A blocking write returns only once the printer has
// taken all of it, so the progress a window shows moves once per write: a slow printer gets small
// writes, so that its progress moves every few seconds and it is never taken for one that stopped
// taking data (15 s without a byte). A fast one gets large writes: the usblp driver moves 8 KiB
// per USB transfer, and large writes keep it busy without a system call per transfer.
inline constexpr std::size_t kMinTransferPieceBytes = std::size_t{8} << 10;     // one USB transfer
inline constexpr std::size_t kFirstTransferPieceBytes = std::size_t{16} << 10;  // 4 s at 4 KB/s
inline constexpr std::size_t kMaxTransferPieceBytes = std::size_t{1} << 20;
// A piece taken faster than this doubles the next one; one that took longer than kSlowPieceMs
// halves it.
inline constexpr std::uint32_t kFastPieceMs = 1000;
inline constexpr std::uint32_t kSlowPieceMs = 4000;

// The next piece's size after a piece of `bytes` took `ms` milliseconds.
constexpr std::size_t nextTransferPieceBytes(std::size_t bytes, std::uint32_t ms) {
    if (ms < kFastPieceMs) {
        return bytes >= kMaxTransferPieceBytes / 2 ? kMaxTransferPieceBytes : bytes * 2;
    }
    if (ms > kSlowPieceMs) {
        return bytes <= kMinTransferPieceBytes * 2 ? kMinTransferPieceBytes : bytes / 2;
    }
    return bytes;
}

// What a transfer did, for whoever tells the printer's story: how far it came and, for a failure,
// where it stopped and what the system said.
struct TransferReport {
    enum class Outcome {
        Sent,                // every byte went out and was flushed
        PackageUnavailable,  // the embedded package could not be accessed: nothing was opened
        NotOpened,           // the device did not open for exclusive writing (error)
        WriteFailed,         // a write or the flush failed after `sent` bytes (error)
        Unexpected,          // anything else (error.message holds its text)
    };
    Outcome outcome = Outcome::Unexpected;
    std::uint64_t sent = 0;   // bytes the device took
    std::uint64_t total = 0;  // the package's size (0 when it could not be accessed)
    platform::Error error;
};

// Accesses the package, opens `devicePath` for exclusive writing, writes every byte in order
// straight from the embedded package, and flushes. Returns 1 when all of it went out, 0
// otherwise. Failures are told through `messages`: the package-access message where the failing
// step has one, the system's error text for a failed write or flush, the failure's text for
// anything unexpected; a device that does not open is silent. Nothing is thrown. `progress` hears
// (0, size) once the device is open, then the bytes taken after every piece (see
// nextTransferPieceBytes for their sizes, timed on the platform's tick), and of a failure
// before it is told: no write is under way while the operator reads it. `report`, when given,
// receives what happened.
std::int32_t transferPackage(std::u16string_view devicePath, TransferMessages& messages,
                             platform::WriteProgress* progress = nullptr,
                             TransferReport* report = nullptr) noexcept;

}  // namespace firmware
