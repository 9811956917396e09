#include "tests/e2e/scaled_clock_platform.h"

#include <algorithm>
#include <chrono>

namespace e2e {

namespace {

// Virtual time passes in slices of at most this much, so that a printer due to leave 1500 ms into
// a 10 s wait leaves then, and its udev notices reach the window while the wait is still going.
constexpr std::uint32_t kSliceMs = 250;

}  // namespace

ScaledClockPlatform::ScaledClockPlatform(platform::Platform& real, std::uint32_t speedUp,
                                         std::uint32_t firstTick,
                                         std::function<void(std::uint32_t)> timePassed)
    : ForwardingPlatform(real),
      speedUp_(std::max<std::uint32_t>(speedUp, 1)),
      firstTick_(firstTick),
      timePassed_(std::move(timePassed)) {
    setErrorBoxHook([this](std::u16string_view caption, std::u16string_view text) {
        std::lock_guard lock(mutex_);
        errorBoxes_.emplace_back(std::u16string(caption) + u": " + std::u16string(text));
    });
}

std::uint32_t ScaledClockPlatform::tickMs() {
    // Truncated to 32 bits like the real tick: differences are taken modulo 2^32.
    return static_cast<std::uint32_t>(firstTick_ + virtualMs_.load());
}

void ScaledClockPlatform::sleepMs(std::uint32_t ms) {
    std::uint32_t left = ms;
    do {
        const std::uint32_t slice = std::min(left, kSliceMs);
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uint64_t{slice} * 1000 / speedUp_));
        virtualMs_ += slice;
        if (timePassed_) {
            timePassed_(slice);
        }
        left -= slice;
    } while (left > 0);
}

std::unique_ptr<platform::InterfaceList> ScaledClockPlatform::listPrinterInterfaces() {
    ++listings_;
    {
        std::lock_guard lock(mutex_);
        listingThreads_.push_back(std::this_thread::get_id());
    }
    return inner().listPrinterInterfaces();
}

int ScaledClockPlatform::listingsOn(std::thread::id thread) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count(listingThreads_.begin(), listingThreads_.end(), thread));
}

std::unique_ptr<platform::Device> ScaledClockPlatform::openDevice(std::u16string_view path,
                                                                  platform::Access access,
                                                                  platform::Error* error) {
    std::unique_ptr<platform::Device> device = inner().openDevice(path, access, error);
    std::lock_guard lock(mutex_);
    opens_.push_back({std::u16string(path), access, std::this_thread::get_id(), device != nullptr});
    return device;
}

std::vector<ScaledClockPlatform::Open> ScaledClockPlatform::opens() const {
    std::lock_guard lock(mutex_);
    return opens_;
}

std::vector<std::u16string> ScaledClockPlatform::errorBoxes() const {
    std::lock_guard lock(mutex_);
    return errorBoxes_;
}

}  // namespace e2e
