// A platform for tests: a clock that only moves when told (sleeping advances it at once), a device
// bus of virtual printers that the clock drives, resources held in memory with every access step
// able to fail on request, and a recorder of error boxes.
//
// Thread-safe: a worker thread may sleep, open and write while the test's thread reads the clock
// and the error boxes. The bus and its printers sit behind one mutex.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/Platform.h"
#include "platform/fake/VirtualPrinter.h"

namespace platform {

class FakeBus;

class FakePlatform : public Platform {
public:
    FakePlatform();
    ~FakePlatform() override;

    // --- clock ---------------------------------------------------------------------------------
    // Moving the clock forward (sleepMs, advance) also lets that much time pass for the printers on
    // the bus, running what falls due in between. setTick only places the counter (e.g. just before
    // its wrap); the printers' time does not jump.
    std::uint32_t tickMs() override { return tick_; }
    void sleepMs(std::uint32_t ms) override;
    void setTick(std::uint32_t tick) { tick_ = tick; }
    void advance(std::uint32_t ms);  // wraps like the real counter
    std::uint64_t sleptMs() const { return slept_; }

    // --- devices -------------------------------------------------------------------------------
    std::unique_ptr<InterfaceList> listPrinterInterfaces() override;
    std::unique_ptr<Device> openDevice(std::u16string_view path, Access access,
                                       Error* error) override;
    std::unique_ptr<DeviceWatcher> watchDevices() override;
    // The bus's errors are errno values on every system (see refuseOpen).
    OpenFailure classifyOpenError(const Error& error) const override {
        return openFailureOfErrno(error.code);
    }
    // Whether a watcher's wait handle is ready now, without draining it.
    static bool isReady(WaitHandle handle);

    // --- the bus of virtual printers
    // --------------------------------------------------------------- Paths look like
    // "fake:lp0?gen=3": the node (lowest free minor, as usblp hands them out) and the bus-wide
    // number of the appearance, so a printer that comes back as lp0 again is not reachable under
    // its old path. Only one handle may be open per device (a second open gets EBUSY, whatever the
    // access), as with usblp.
    using PrinterId = std::size_t;
    PrinterId attachPrinter(vprinter::Config config = {});  // plugged in at once
    void unplugPrinter(PrinterId id);
    void replugPrinter(PrinterId id);
    // The present path of a printer, or empty while it is off the bus.
    std::u16string pathOf(PrinterId id) const;
    // Runs `fn(VirtualPrinter&)` under the bus lock and then carries out the presence changes it
    // caused. Use it to read the record or set faults while another thread may use the bus.
    template <typename Fn>
    auto withPrinter(PrinterId id, Fn&& fn)
        -> decltype(fn(std::declval<vprinter::VirtualPrinter&>()));
    // Direct access, for a test's own thread while no worker runs.
    vprinter::VirtualPrinter& printer(PrinterId id);

    // Writes that wait, as to a printer that stops taking data: while a printer's writes are held,
    // every write to it waits without taking a byte, and only the writing thread waits (the
    // clock, the bus and the other printers go on). A held write goes on once it is passed
    // (passWrites lets that many through, the hold staying for the next ones) or the hold is
    // lifted, and fails as a write to an unplugged printer does when the printer leaves the bus
    // meanwhile. Destroying the platform lifts every hold.
    void holdWrites(PrinterId id, bool hold);
    void passWrites(PrinterId id, unsigned count = 1);
    std::size_t writesWaiting(PrinterId id) const;  // held writes waiting at this moment
    std::size_t bytesWaiting(PrinterId id) const;   // the bytes they offer

    // Failure injection: listing returns null; one printer's path cannot be had; every open of
    // one printer fails with `code` (EACCES: a node the user may not open; 0: opens again).
    void failListing(bool fail);
    void setPathUnavailable(PrinterId id, bool unavailable);
    void refuseOpen(PrinterId id, int code);
    // Every arrival and departure so far (watchers see the same ones).
    std::uint64_t presenceChanges() const;
    // Whether some watcher has a change it has not drained yet.
    bool noticesWaiting() const;

    // --- resources -----------------------------------------------------------------------------
    enum class ResourceStep { None, Module, Find, Load, Lock };
    void addResource(int type, int id, std::vector<std::uint8_t> bytes);
    void failResourceStep(ResourceStep step) { failStep_ = step; }
    int resourcesHeld() const { return held_; }  // loaded and not yet freed

    ModuleHandle ownModule() override;
    ResourceHandle findResource(ModuleHandle module, int type, int id) override;
    ResourceHandle loadResource(ModuleHandle module, ResourceHandle found) override;
    std::size_t sizeofResource(ModuleHandle module, ResourceHandle found) override;
    const std::uint8_t* lockResource(ResourceHandle loaded) override;
    void freeResource(ResourceHandle loaded) override;

    // --- error boxes ---------------------------------------------------------------------------
    struct Box {
        std::u16string caption;
        std::u16string text;
    };
    std::vector<Box> errorBoxes() const;  // a copy: boxes may come from another thread

protected:
    std::atomic<std::uint32_t> tick_ = 0;
    std::atomic<std::uint64_t> slept_ = 0;

private:
    std::mutex& busMutex();
    vprinter::VirtualPrinter& modelLocked(PrinterId id);
    void settleLocked();

    std::shared_ptr<FakeBus> bus_;
    std::map<std::pair<int, int>, std::vector<std::uint8_t>> resources_;
    std::atomic<ResourceStep> failStep_ = ResourceStep::None;
    std::atomic<int> held_ = 0;
    mutable std::mutex boxesMutex_;
    std::vector<Box> boxes_;
    char moduleTag_ = 0;
};

template <typename Fn>
auto FakePlatform::withPrinter(PrinterId id, Fn&& fn)
    -> decltype(fn(std::declval<vprinter::VirtualPrinter&>())) {
    std::lock_guard lock(busMutex());
    struct Settle {
        FakePlatform* self;
        ~Settle() { self->settleLocked(); }
    } settle{this};
    return fn(modelLocked(id));
}

}  // namespace platform
