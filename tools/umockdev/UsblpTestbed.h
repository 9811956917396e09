// Virtual printers as kernel usblp devices, on a umockdev testbed: the real Linux backend (libudev
// enumeration, open, the usblp ioctls, read, write, the udev monitor) runs against them unchanged.
//
// Each present appearance of a printer is, as with a real one: a usb_device (busnum, devnum,
// idVendor, idProduct, serial, manufacturer, product), its printer-class interface (7/1/2), and a
// usbmisc device lpN with the node /dev/usb/lpN. The node's ioctls, reads and writes go to the
// printer's model (platform/fake/VirtualPrinter.h). The kernel's habits are kept: the lowest free
// lp minor on every arrival (a printer that restarts comes back as the same lp0) and a new device
// address on every arrival; one open at a time, across processes (a second one gets EBUSY; see
// NodeHolder.h for another process that holds a node); ENODEV on an fd whose device has gone,
// and on every request through a node no printer sits on. The node's file inside the testbed has a
// mode like a real node's: run unprivileged, a test that takes away its read and write permission
// (setNodeMode) sees open() refused with EACCES, and that refused open holds nothing.
//
// The process must run under umockdev's preload (see ensureUmockdevPreload). While a testbed
// exists, every /dev/usb/lp0../dev/usb/lp15 of this process resolves inside the testbed, whether a
// printer is plugged there or not: nothing can reach a real printer.
//
// Thread-safe: umockdev's handler thread, the clock thread and the test share one lock.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/fake/VirtualPrinter.h"

namespace vprinter {

// Restarts the process under libumockdev-preload unless it already runs there (keeping a
// sanitizer runtime first in LD_PRELOAD). Call first thing in main(); returns only when the
// preload is active.
void ensureUmockdevPreload(char** argv);
bool umockdevPreloadActive();

class UsblpTestbed {
public:
    enum class Clock {
        RealTime,  // a thread lets the models' time pass with the wall clock
        Manual,    // time passes only in advance(): deterministic tests
    };

    struct Options {
        Clock clock = Clock::Manual;
        unsigned busNumber = 1;     // every printer hangs on this bus
        unsigned firstAddress = 2;  // addresses are handed out from here, never twice in a row
        // How long a second open waits for the first holder's close to reach the handler
        // thread before it is refused with EBUSY (closing an emulated fd is asynchronous).
        std::chrono::milliseconds busyGrace{500};
    };

    using PrinterId = std::size_t;

    // Where one appearance sits: its node and USB address.
    struct Appearance {
        unsigned minor = 0;
        unsigned bus = 0;
        unsigned address = 0;
        std::string node;  // "/dev/usb/lpN"
    };

    UsblpTestbed();
    explicit UsblpTestbed(Options options);
    ~UsblpTestbed();
    UsblpTestbed(const UsblpTestbed&) = delete;
    UsblpTestbed& operator=(const UsblpTestbed&) = delete;

    // A new printer, plugged in at once (if a minor is free, as with usblp's 16).
    PrinterId addPrinter(Config config = {});
    void unplug(PrinterId id);
    void replug(PrinterId id);

    // Lets `ms` of model time pass for every printer, carrying out their presence events in time
    // order. With Clock::RealTime the clock thread does this by itself.
    void advance(std::uint64_t ms);

    // The present appearance, or nullopt while the printer is off the bus.
    std::optional<Appearance> appearance(PrinterId id) const;

    // Runs `f` on the printer's model under the testbed's lock (the model is not thread-safe),
    // then carries out any presence events it caused.
    template <typename F>
    auto withPrinter(PrinterId id, F&& f) -> decltype(f(std::declval<VirtualPrinter&>())) {
        using R = decltype(f(std::declval<VirtualPrinter&>()));
        if constexpr (std::is_void_v<R>) {
            withPrinterImpl(id, [&](VirtualPrinter& p) { f(p); });
        } else {
            std::optional<R> result;
            withPrinterImpl(id, [&](VirtualPrinter& p) { result.emplace(f(p)); });
            return std::move(*result);
        }
    }

    // The node answers the id request with this big-endian length prefix instead of the true one
    // (a device with a broken descriptor); nullopt restores the true length.
    void setDeviceIdLengthPrefix(PrinterId id, std::optional<std::uint16_t> prefix);

    // Polls `done` until it holds or `timeout` passes (for Clock::RealTime); `done` runs without
    // the lock and may use withPrinter() and appearance(). Returns the last answer.
    bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

    // Sets the mode of the printer's node file (chmod), as a test that takes away or gives back
    // this user's access does. Opens the old mode refused stay refused: before the new mode
    // applies, the handler thread has taken in every client that connected so far. False with
    // errno when the printer is off the bus or chmod fails.
    bool setNodeMode(PrinterId id, unsigned mode);

    // Testbed root (for diagnostics).
    std::string rootDir() const;

    class Impl;

private:
    void withPrinterImpl(PrinterId id, const std::function<void(VirtualPrinter&)>& f);
    std::unique_ptr<Impl> impl_;
};

}  // namespace vprinter
