// The real Linux platform with a fast clock, for end-to-end runs that would otherwise wait minutes.
//
// Every device, listing, watcher and resource call goes to the real platform unchanged (libudev,
// open(2), the usblp ioctls, the udev monitor, the linked-in package). Only time is scaled: the
// tick is a virtual millisecond count that moves only when the workflow sleeps, and sleepMs(ms)
// lets ms of virtual time pass in ms / speedUp of real time, in small slices. After each slice the
// `timePassed` hook runs on the sleeping thread: the test lets the virtual printers' own time
// (the testbed's manual clock) pass there, so printers leave, come back and switch off at the
// same virtual moments at which the workflow looks for them.
//
// It also keeps what the test wants to see afterwards: every open (path, access, the thread that
// asked, whether it opened), the number of listings, and the system error boxes.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Platform.h"
#include "tools/support/ForwardingPlatform.h"

namespace e2e {

class ScaledClockPlatform final : public platform::ForwardingPlatform {
public:
    struct Open {
        std::u16string path;
        platform::Access access;
        std::thread::id thread;
        bool opened;
    };

    // `speedUp`: virtual milliseconds per real millisecond. `firstTick`: the tick at the start
    // (a value just below 2^32 makes every run cross the counter's wrap).
    ScaledClockPlatform(platform::Platform& real, std::uint32_t speedUp, std::uint32_t firstTick,
                        std::function<void(std::uint32_t ms)> timePassed);

    std::uint32_t tickMs() override;
    // Meant for one sleeper at a time (the workflow runs one worker at a time).
    void sleepMs(std::uint32_t ms) override;

    std::unique_ptr<platform::InterfaceList> listPrinterInterfaces() override;
    std::unique_ptr<platform::Device> openDevice(std::u16string_view path, platform::Access access,
                                                 platform::Error* error) override;

    // Virtual milliseconds slept so far.
    std::uint64_t virtualMs() const { return virtualMs_.load(); }
    std::vector<Open> opens() const;
    int listings() const { return listings_.load(); }
    // Those made on one thread.
    int listingsOn(std::thread::id thread) const;
    std::vector<std::u16string> errorBoxes() const;

private:
    const std::uint32_t speedUp_;
    const std::uint32_t firstTick_;
    std::function<void(std::uint32_t)> timePassed_;
    std::atomic<std::uint64_t> virtualMs_{0};
    std::atomic<int> listings_{0};
    mutable std::mutex mutex_;
    std::vector<Open> opens_;
    std::vector<std::thread::id> listingThreads_;
    std::vector<std::u16string> errorBoxes_;
};

}  // namespace e2e
