// zz-bench-send [--plain [--populate]] [--memory] [--copy] <device path>
//
// One transfer of the embedded package, as the utility does it: firmware::transferPackage through
// platform::current(), which is the real Linux platform. The driver times this process from spawn
// to exit, exactly as it times `cat` and `dd` to the same sink.
//
// --plain   the path is a plain file or FIFO, not a usblp path. The Linux backend opens only
//           usblp paths (and checks the node's USB address with a usblp ioctl, which a FIFO does
//           not answer), so a platform that is the real one in everything else opens the path
//           with a device whose write loop is the backend's own (see PlainDevice).
// --memory  samples /proc/self/smaps_rollup on a thread during the transfer and prints the peak
//           of private dirty and anonymous memory added to what was there before it.
// --copy    the peer of --memory: the same transfer from a private copy of the package.
// --populate (with --plain) the write loop prefaults each piece first: a proposed change to the
//           backend, measured beside the unchanged loop.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/Bench.h"
#include "firmware/PackageAccess.h"
#include "firmware/Transfer.h"
#include "platform/Platform.h"
#include "platform/linux/LinuxPlatform.h"
#include "tools/support/ForwardingPlatform.h"

namespace {

void setError(platform::Error* error, int code) {
    if (error != nullptr) {
        *error = {code, std::strerror(code)};
    }
}

// A written-to file descriptor with the write loop of the Linux backend's usblp device:
// platform::linux_backend::writeAllBlocking, the very function that device writes through.
class PlainDevice final : public platform::Device {
public:
    explicit PlainDevice(int fd, bool populate) : fd_(fd), populate_(populate) {}
    ~PlainDevice() override { ::close(fd_); }
    PlainDevice(const PlainDevice&) = delete;
    PlainDevice& operator=(const PlainDevice&) = delete;

    bool writeAll(std::span<const std::uint8_t> bytes, platform::Error* error) override {
        if (populate_) {
            prefault(bytes);
        }
        return platform::linux_backend::writeAllBlocking(fd_, bytes, error);
    }
    std::ptrdiff_t readSome(std::span<std::uint8_t>, platform::Error*) override { return 0; }
    std::ptrdiff_t queryDeviceId(std::span<std::uint8_t>, platform::Error* error) override {
        setError(error, ENOTTY);
        return -1;
    }
    bool flush(platform::Error*) override { return true; }

private:
    // The proposed change to the backend's write loop (--populate): map the source pages in
    // with one call before the write, instead of taking one page fault per fault-around block
    // (64 KiB) inside write(2).
    static void prefault(std::span<const std::uint8_t> bytes) {
        const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        const auto begin = reinterpret_cast<std::uintptr_t>(bytes.data()) & ~(page - 1);
        const auto end = reinterpret_cast<std::uintptr_t>(bytes.data() + bytes.size());
        // Advice only: a kernel without MADV_POPULATE_READ (before 5.14) faults as before.
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_READ);
    }

    int fd_;
    bool populate_;
};

// The real platform, except that device paths are plain paths.
class PlainPathPlatform final : public platform::ForwardingPlatform {
public:
    PlainPathPlatform(platform::Platform& real, bool populate)
        : ForwardingPlatform(real), populate_(populate) {}
    std::unique_ptr<platform::Device> openDevice(std::u16string_view path, platform::Access,
                                                 platform::Error* error) override {
        const std::string file = platform::toUtf8(path);
        int fd = -1;
        do {
            fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            setError(error, errno);
            return nullptr;
        }
        return std::make_unique<PlainDevice>(fd, populate_);
    }

private:
    bool populate_;
};

class StderrMessages final : public firmware::TransferMessages {
public:
    void showKey(const char* key) override { std::fprintf(stderr, "zz-bench-send: %s\n", key); }
    void showText(std::u16string_view text) override {
        std::fprintf(stderr, "zz-bench-send: %s\n", platform::toUtf8(text).c_str());
    }
};

// Reads the private dirty and anonymous totals of this process without allocating: the sampler
// must not add to what it measures.
struct MemoryReading {
    long privateDirtyKiB = 0;
    long anonymousKiB = 0;
};

bool readMemory(MemoryReading& out) {
    std::array<char, 4096> text{};
    const int fd = ::open("/proc/self/smaps_rollup", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    std::size_t used = 0;
    for (;;) {
        const ssize_t n = ::read(fd, text.data() + used, text.size() - 1 - used);
        if (n <= 0) {
            break;
        }
        used += static_cast<std::size_t>(n);
    }
    ::close(fd);
    const std::string_view view(text.data(), used);
    out.privateDirtyKiB = bench::kibField(view, "Private_Dirty:").value_or(0);
    out.anonymousKiB = bench::kibField(view, "Anonymous:").value_or(0);
    return true;
}

class MemorySampler {
public:
    MemorySampler() {
        readMemory(base_);
        peak_ = base_;
        thread_ = std::thread([this] {
            MemoryReading now;
            while (!stop_.load(std::memory_order_acquire)) {
                if (readMemory(now)) {
                    peak_.privateDirtyKiB = std::max(peak_.privateDirtyKiB, now.privateDirtyKiB);
                    peak_.anonymousKiB = std::max(peak_.anonymousKiB, now.anonymousKiB);
                }
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        });
        // The thread's own stack pages are part of the baseline, not of the transfer.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        readMemory(base_);
    }
    // Peak added memory in KiB: the larger of the private dirty and the anonymous growth.
    long stop() {
        stop_.store(true, std::memory_order_release);
        thread_.join();
        MemoryReading last;
        if (readMemory(last)) {
            peak_.privateDirtyKiB = std::max(peak_.privateDirtyKiB, last.privateDirtyKiB);
            peak_.anonymousKiB = std::max(peak_.anonymousKiB, last.anonymousKiB);
        }
        return std::max({0L, peak_.privateDirtyKiB - base_.privateDirtyKiB,
                         peak_.anonymousKiB - base_.anonymousKiB});
    }

private:
    MemoryReading base_;
    MemoryReading peak_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The peer of the memory figure: what sending from a private copy of the package costs.
bool sendFromCopy(std::u16string_view path) {
    firmware::PackageAccess package;
    if (!package.ok()) {
        return false;
    }
    platform::Error error;
    auto device = platform::current().openDevice(path, platform::Access::ExclusiveWrite, &error);
    if (device == nullptr) {
        return false;
    }
    const std::vector<std::uint8_t> copy(package.bytes().begin(), package.bytes().end());
    const std::span<const std::uint8_t> bytes(copy);
    for (std::size_t offset = 0; offset < bytes.size();) {
        const std::size_t n = std::min(firmware::kMaxTransferPieceBytes, bytes.size() - offset);
        if (!device->writeAll(bytes.subspan(offset, n), &error)) {
            return false;
        }
        offset += n;
    }
    return device->flush(&error);
}

}  // namespace

int main(int argc, char** argv) {
    bool plain = false;
    bool memory = false;
    bool copy = false;
    bool populate = false;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--plain") {
            plain = true;
        } else if (arg == "--memory") {
            memory = true;
        } else if (arg == "--copy") {
            copy = true;
        } else if (arg == "--populate") {
            populate = true;
        } else {
            path = arg;
        }
    }
    if (path.empty()) {
        std::fprintf(stderr,
                     "usage: zz-bench-send [--plain [--populate]] [--memory] [--copy] <path>\n");
        return 2;
    }
    PlainPathPlatform plainPlatform(platform::native(), populate);
    std::unique_ptr<platform::ScopedPlatform> scoped;
    if (plain) {
        scoped = std::make_unique<platform::ScopedPlatform>(plainPlatform);
    }
    const std::u16string devicePath = platform::toUtf16(path);

    std::unique_ptr<MemorySampler> sampler;
    if (memory) {
        sampler = std::make_unique<MemorySampler>();
    }
    const double t0 = bench::monotonicMs();
    bool ok = false;
    if (copy) {
        ok = sendFromCopy(devicePath);
    } else {
        StderrMessages messages;
        ok = firmware::transferPackage(devicePath, messages) == 1;
    }
    const double elapsed = bench::monotonicMs() - t0;
    if (sampler) {
        std::printf("added_kib %ld\n", sampler->stop());
    }
    std::printf("transfer_ms %.3f\n", elapsed);
    return ok ? 0 : 1;
}
