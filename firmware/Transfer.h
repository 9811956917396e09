// Sending the embedded firmware package, complete and unchanged, to one printer in flash mode.
// Meant for a background worker: it blocks for as long as the device takes the data.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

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

// Called on the transferring thread: once with 0 when the device is open, then after every
// piece the device has taken. `sent` never decreases and reaches `total` on a complete write.
class TransferProgress {
public:
    virtual ~TransferProgress() = default;
    virtual void onProgress(std::uint64_t sent, std::uint64_t total) = 0;
};

// Progress published for another thread to read (the window's progress display polls it).
class TransferCounter final : public TransferProgress {
public:
    void onProgress(std::uint64_t sent, std::uint64_t total) override {
        total_.store(total, std::memory_order_relaxed);
        sent_.store(sent, std::memory_order_release);
    }
    std::uint64_t sent() const { return sent_.load(std::memory_order_acquire); }
    std::uint64_t total() const { return total_.load(std::memory_order_relaxed); }

private:
    std::atomic<std::uint64_t> sent_{0};
    std::atomic<std::uint64_t> total_{0};
};

// The size of each write. The usblp driver moves 8 KiB per USB transfer; large writes keep it
// busy without a system call per transfer, and leave room for a progress report per piece.
inline constexpr std::size_t kTransferPieceBytes = std::size_t{1} << 20;

// Accesses the package, opens `devicePath` for exclusive writing, writes every byte in order
// straight from the embedded package, and flushes. Returns 1 when all of it went out, 0
// otherwise. Failures are told through `messages`: the package-access message where the failing
// step has one, the system's error text for a failed write or flush, the failure's text for
// anything unexpected; a device that does not open is silent. Nothing is thrown.
std::int32_t transferPackage(std::u16string_view devicePath, TransferMessages& messages,
                             TransferProgress* progress = nullptr) noexcept;

}  // namespace firmware
