// How much of a write to a printer the printer has taken so far, published by the writing thread
// for another one to read. The firmware transfer and the framed commands report into the same
// counter, so that one watch on the user-interface thread sees any printer that stops taking data.
#pragma once

#include <atomic>
#include <cstdint>

namespace platform {

// Called on the writing thread: (0, total) when a write of `total` bytes begins, then (sent,
// total) as the printer takes them, `sent` never decreasing and reaching `total` when all went
// out; onWriteFailed() when the write ended without all of it (the counts stay as they were).
class WriteProgress {
public:
    virtual ~WriteProgress() = default;
    virtual void onProgress(std::uint64_t sent, std::uint64_t total) = 0;
    virtual void onWriteFailed() {}
};

// The progress published for another thread (the window's progress display polls it).
class WriteCounter final : public WriteProgress {
public:
    void onProgress(std::uint64_t sent, std::uint64_t total) override {
        failed_.store(false, std::memory_order_relaxed);
        total_.store(total, std::memory_order_relaxed);
        sent_.store(sent, std::memory_order_release);
    }
    void onWriteFailed() override { failed_.store(true, std::memory_order_release); }
    std::uint64_t sent() const { return sent_.load(std::memory_order_acquire); }
    std::uint64_t total() const { return total_.load(std::memory_order_relaxed); }
    // Some of a write is still to be taken (the printer may be taking it, or not at all).
    bool underWay() const { return !failed_.load(std::memory_order_acquire) && sent() < total(); }

private:
    std::atomic<bool> failed_{false};
    std::atomic<std::uint64_t> sent_{0};
    std::atomic<std::uint64_t> total_{0};
};

}  // namespace platform
