/*
 * Implements the test platform's device bus, devices, watchers, clock hooks and in-memory
 * resources. A FakeBus holds one slot per attached virtual printer behind a single mutex, and
 * FakePlatform, each opened FakeDevice and each FakeWatcher share it through a shared_ptr. Moving
 * the clock calls passTime, which steps every printer to each due transition in order. settle()
 * then turns the printers' presence events into arrivals and departures on the bus, which hand out
 * minors and paths and ring every watcher's doorbell. A device is named by slot index plus
 * generation, so its calls fail with ENODEV once that appearance has ended, and its writes may
 * wait at a per-printer gate first.
 */
#include "platform/fake/FakePlatform.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <stdexcept>

namespace platform {

namespace {

// Gives fixed texts for the errno values the bus itself sets. Any other code becomes "Error " and
// its number, e.g. 42 gives "Error 42".
std::string errorText(int code) {
    switch (code) {
        case ENODEV:
            return "No such device";
        case ENOENT:
            return "No such file or directory";
        case EBUSY:
            return "Device or resource busy";
        case EIO:
            return "Input/output error";
        case EACCES:
            return "Permission denied";
        default:
            return "Error " + std::to_string(code);
    }
}

// A null pointer means the caller wants no details, so only a non-null one is filled in.
void setError(Error* error, int code) {
    if (error != nullptr) {
        *error = {code, errorText(code)};
    }
}

// Builds the digits least significant first, inserting each at the front: 305 gives "5", then
// "05", then "305". The do-while makes 0 give "0" rather than an empty string.
std::u16string decimal(std::uint64_t value) {
    std::u16string digits;
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
    } while (value != 0);
    return digits;
}

// A wait handle that becomes ready when rung and stays so until drained. Ringing never blocks.
// On Linux an eventfd. On Windows a manual-reset event beside a flag: the event wakes the waiter,
// the flag says whether it was rung, so a ring that lands while a drain resets the event is never
// lost (at worst it leaves one spurious wake-up, which drains to false).
class Doorbell {
public:
    // If creation fails, valid() reports false and watchDevices hands out no watcher.
    Doorbell() {
#ifdef _WIN32
        event_ = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
#else
        // Non-blocking, so neither ring nor drain can block. Each ring adds one to the counter,
        // and a read returns the total and zeroes it.
        fd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
#endif
    }
    ~Doorbell() {
#ifdef _WIN32
        if (event_ != nullptr) {
            ::CloseHandle(event_);
        }
#else
        if (fd_ >= 0) {
            ::close(fd_);
        }
#endif
    }
    Doorbell(const Doorbell&) = delete;
    Doorbell& operator=(const Doorbell&) = delete;

#ifdef _WIN32
    bool valid() const {
        return event_ != nullptr;
    }
    WaitHandle handle() const {
        return event_;
    }
#else
    bool valid() const {
        return fd_ >= 0;
    }
    WaitHandle handle() const {
        return fd_;
    }
#endif

    // On Windows the flag is set before the event, so a waiter the event wakes finds the flag
    // already true. On Linux the write's result is not looked at.
    void ring() {
#ifdef _WIN32
        rung_.store(true);
        ::SetEvent(event_);
#else
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(fd_, &one, sizeof one);
#endif
    }

    // Consumes what is pending; true when it had been rung.
    bool drain() {
#ifdef _WIN32
        ::ResetEvent(event_);
        // The reset comes before the exchange, so a ring landing between them sets both again and
        // the next wait still wakes.
        return rung_.exchange(false);
#else
        std::uint64_t count = 0;
        // With EFD_NONBLOCK a read on a zero counter fails at once (EAGAIN), which gives false. A
        // successful read yields the number of rings since the last drain.
        return ::read(fd_, &count, sizeof count) == sizeof count && count > 0;
#endif
    }

private:
#ifdef _WIN32
    HANDLE event_ = nullptr;
    std::atomic<bool> rung_ = false;
#else
    int fd_ = -1;
#endif
};

}  // namespace

// The bus proper. Shared with the devices and watchers it hands out, so that a handle a test
// forgot to drop never points at freed memory.
class FakeBus {
public:
    // One per attached printer. It stays in the vector while its printer is off the bus, so a
    // PrinterId remains a plain index.
    struct Slot {
        std::unique_ptr<vprinter::VirtualPrinter> model;
        bool present = false;
        unsigned minor = 0;
        std::uint64_t generation = 0;  // bus-wide number of the current appearance
        std::u16string path;
        bool open = false;  // a handle on this appearance is open
        bool pathUnavailable = false;
        bool writesHeld = false;
        // How many held writes may still go through while the hold stays; holdWrites resets it to
        // zero.
        unsigned writesToPass = 0;
        std::size_t writesWaiting = 0;
        std::size_t bytesWaiting = 0;  // of the held writes waiting
        int refuseOpen = 0;  // an errno every open gets, as for a node the user may not open
    };

    // Guards every field of the bus and every printer model in the slots.
    std::mutex mutex;
    std::condition_variable writeGate;  // a hold was lifted or passed, or a printer left
    std::vector<Slot> slots;
    std::uint64_t now = 0;  // the printers' time
    std::uint64_t nextGeneration = 1;
    // Incremented by each notify, so it counts arrivals plus departures.
    std::uint64_t changes = 0;
    bool listingFails = false;
    std::vector<Doorbell*> watchers;             // of live watchers
    std::atomic<std::uint32_t>* tick = nullptr;  // the owning platform's counter, while it lives

    // Throws for an id never handed out. The internal paths that have already checked an id index
    // slots directly.
    Slot& slot(std::size_t id) {
        if (id >= slots.size()) {
            throw std::out_of_range("no such virtual printer");
        }
        return slots[id];
    }

    // Runs with the mutex held; ringing never blocks, so it cannot stall the bus.
    void notify() {
        ++changes;
        for (Doorbell* bell : watchers) {
            bell->ring();
        }
    }

    // Minors are reused: with lp0 and lp2 present, the next arrival gets 1. Only present slots
    // hold a minor.
    unsigned lowestFreeMinor() const {
        for (unsigned minor = 0;; ++minor) {
            const bool taken = std::any_of(slots.begin(), slots.end(), [&](const Slot& s) {
                return s.present && s.minor == minor;
            });
            if (!taken) {
                return minor;
            }
        }
    }

    // A new appearance starts with no handle open. Handles from the previous generation now fail
    // alive(). Minor 0 with generation 3 gives the path "fake:lp0?gen=3".
    void arrive(Slot& s) {
        s.minor = lowestFreeMinor();
        s.present = true;
        s.open = false;
        s.generation = nextGeneration++;
        s.path = u"fake:lp" + decimal(s.minor) + u"?gen=" + decimal(s.generation);
        notify();
    }

    // Does nothing for a printer already off the bus, so a repeated Leave event changes nothing
    // and counts no change.
    void leave(Slot& s) {
        if (!s.present) {
            return;
        }
        s.present = false;
        s.open = false;
        s.path.clear();
        writeGate.notify_all();  // its held writes fail now
        notify();
    }

    // Carries out what the printers announced.
    void settle() {
        // Handles each printer's events in the order it announced them. Callers run this after
        // anything that can move a printer's mode.
        for (Slot& s : slots) {
            for (const vprinter::PresenceEvent& e : s.model->takePresenceEvents()) {
                if (e.kind == vprinter::PresenceEvent::Kind::Leave) {
                    leave(s);
                } else {
                    leave(s);  // an arrival without a departure still ends the old appearance
                    arrive(s);
                }
            }
        }
    }

    // Lets time pass for every printer, stopping at each transition so that the printers' arrivals
    // and departures happen in time order across the bus (minors are handed out in that order).
    void passTime(std::uint64_t ms) {
        // The target is fixed up front; transitions found in the loop are stepped to one by one
        // before the final step.
        const std::uint64_t target = now + ms;
        while (true) {
            std::optional<std::uint64_t> due;
            for (const Slot& s : slots) {
                const auto next = s.model->nextDueMs();
                if (next && (!due || *next < *due)) {
                    due = next;
                }
            }
            if (!due || *due > target) {
                break;
            }
            // An item already overdue (due before now) is stepped to now, so the bus clock never
            // moves back. The models run such items with a zero advance.
            stepTo(std::max(*due, now));
        }
        // The final step brings every printer to the target even when nothing fell due.
        stepTo(target);
    }

    void stepTo(std::uint64_t when) {
        for (Slot& s : slots) {
            // Each model is advanced by the gap between its clock and the bus's. The clocks agree,
            // because attachPrinter aligns each new model with the bus.
            s.model->advance(when - s.model->nowMs());
        }
        now = when;
        settle();
    }

    // The generation check makes a handle from an earlier appearance fail even though the same
    // slot has come back.
    bool alive(std::size_t id, std::uint64_t generation) const {
        return id < slots.size() && slots[id].present && slots[id].generation == generation;
    }

    // Waits while the printer's writes are held (the lock is let go meanwhile). True when the
    // write may go on, false when the appearance has gone. Slots are looked up anew after the
    // wait: attaching a printer may have moved them.
    bool passWriteGate(std::unique_lock<std::mutex>& lock, std::size_t id, std::uint64_t generation,
                       std::size_t bytes) {
        // Waits only while the printer is held and no pass is left. writesWaiting and bytesWaiting
        // count the waiters so that a test can see the stalled write and its size.
        if (alive(id, generation) && slots[id].writesHeld && slots[id].writesToPass == 0) {
            ++slots[id].writesWaiting;
            slots[id].bytesWaiting += bytes;
            // The wait releases the mutex, so the clock, the other printers and the test's calls
            // go on meanwhile.
            writeGate.wait(lock, [&] {
                return !alive(id, generation) || !slots[id].writesHeld ||
                       slots[id].writesToPass > 0;
            });
            --slots[id].writesWaiting;
            slots[id].bytesWaiting -= bytes;
        }
        if (!alive(id, generation)) {
            return false;
        }
        if (slots[id].writesHeld) {
            // Uses up one pass. After passWrites(id, 2) two writes go through and the third waits.
            // When the hold was lifted instead, nothing is taken.
            --slots[id].writesToPass;
        }
        return true;
    }
};

namespace {

class FakeDevice : public Device {
public:
    // The shared_ptr keeps the bus alive for as long as the handle is, even after the platform is
    // gone.
    FakeDevice(std::shared_ptr<FakeBus> bus, std::size_t id, std::uint64_t generation)
        : bus_(std::move(bus)), id_(id), generation_(generation) {}

    // Clears the open mark only for its own appearance; a later appearance's mark is not its to
    // clear.
    ~FakeDevice() override {
        std::lock_guard lock(bus_->mutex);
        if (bus_->alive(id_, generation_)) {
            bus_->slots[id_].open = false;
        }
    }

    // The whole span goes to the model in one call after the gate. A printer that left while the
    // write waited gives ENODEV with nothing written.
    bool writeAll(std::span<const std::uint8_t> bytes, Error* error) override {
        std::unique_lock lock(bus_->mutex);
        if (!bus_->passWriteGate(lock, id_, generation_, bytes.size())) {
            setError(error, ENODEV);
            return false;
        }
        const vprinter::WriteResult result = bus_->slots[id_].model->write(bytes);
        // The model's write runs due transitions itself, so their presence events are settled
        // before the cost passes.
        bus_->settle();
        // A slow write moves the platform counter and the printers' time forward by its cost. The
        // lock stays held throughout, so other threads see the time as already spent once they get
        // the bus.
        if (result.costMs > 0) {
            // A slow printer: the write takes that long.
            if (bus_->tick != nullptr) {
                *bus_->tick += result.costMs;
            }
            bus_->passTime(result.costMs);
        }
        // A partial write reports how much went through. For 100 of 200 bytes taken, written is
        // 100, and the code is the printer's own error or EIO when it gave none.
        if (result.accepted != bytes.size() || result.error != 0) {
            setError(error, result.error != 0 ? result.error : EIO);
            if (error != nullptr) {
                error->written = result.accepted;
            }
            return false;
        }
        return true;
    }

    // Returns 0 instead of waiting when no reply is pending.
    std::ptrdiff_t readSome(std::span<std::uint8_t> out, Error* error) override {
        std::lock_guard lock(bus_->mutex);
        if (!bus_->alive(id_, generation_)) {
            setError(error, ENODEV);
            return -1;
        }
        return static_cast<std::ptrdiff_t>(bus_->slots[id_].model->read(out));
    }

    // The model gives -1 while it is off the bus or when the query is set to fail; both come out
    // as EIO.
    std::ptrdiff_t queryDeviceId(std::span<std::uint8_t> out, Error* error) override {
        std::lock_guard lock(bus_->mutex);
        if (!bus_->alive(id_, generation_)) {
            setError(error, ENODEV);
            return -1;
        }
        const std::ptrdiff_t n = bus_->slots[id_].model->queryDeviceId(out);
        if (n < 0) {
            setError(error, EIO);
        }
        return n;
    }

    // Only checks that the appearance is still there; the model holds nothing to flush.
    bool flush(Error* error) override {
        std::lock_guard lock(bus_->mutex);
        if (!bus_->alive(id_, generation_)) {
            setError(error, ENODEV);
            return false;
        }
        return true;
    }

private:
    std::shared_ptr<FakeBus> bus_;
    std::size_t id_;
    std::uint64_t generation_;
};

// A snapshot taken at listing time: later arrivals and departures do not show in it.
class FakeInterfaceList : public InterfaceList {
public:
    struct Item {
        unsigned minor;
        std::u16string path;
        bool unavailable;
    };
    explicit FakeInterfaceList(std::vector<Item> items) : items_(std::move(items)) {}

    // The path needs room for its terminating zero: a 14-character path needs 15 slots. A shorter
    // buffer gives Unavailable, as a path marked unavailable does.
    Entry pathAt(std::size_t index, std::span<char16_t> out) override {
        if (index >= items_.size()) {
            return Entry::NoMore;
        }
        const Item& item = items_[index];
        if (item.unavailable || item.path.size() + 1 > out.size()) {
            return Entry::Unavailable;
        }
        std::copy(item.path.begin(), item.path.end(), out.begin());
        out[item.path.size()] = 0;
        return Entry::Ok;
    }

private:
    std::vector<Item> items_;
};

// Registers its doorbell so that each notify rings it. The destructor body removes the doorbell
// before the bell_ member is destroyed, so notify never rings a freed bell.
class FakeWatcher : public DeviceWatcher {
public:
    explicit FakeWatcher(std::shared_ptr<FakeBus> bus) : bus_(std::move(bus)) {
        std::lock_guard lock(bus_->mutex);
        bus_->watchers.push_back(&bell_);
    }
    ~FakeWatcher() override {
        std::lock_guard lock(bus_->mutex);
        std::erase(bus_->watchers, &bell_);
    }
    WaitHandle waitHandle() const override { return bell_.handle(); }
    bool valid() const { return bell_.valid(); }
    bool drain() override { return bell_.drain(); }

private:
    std::shared_ptr<FakeBus> bus_;
    Doorbell bell_;
};

}  // namespace

// Polls with a zero timeout and reads nothing, so a pending notice stays for the watcher's own
// drain.
bool FakePlatform::isReady(WaitHandle handle) {
#ifdef _WIN32
    return ::WaitForSingleObject(handle, 0) == WAIT_OBJECT_0;
#else
    pollfd p{handle, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & POLLIN) != 0;
#endif
}

// Checks under the bus lock, so no watcher can be added or removed during the scan.
bool FakePlatform::noticesWaiting() const {
    std::lock_guard lock(bus_->mutex);
    return std::any_of(bus_->watchers.begin(), bus_->watchers.end(),
                       [](const Doorbell* bell) { return isReady(bell->handle()); });
}

// The tick pointer lets a slow write move this platform's counter. Error boxes go to a list, not
// to the screen.
FakePlatform::FakePlatform() : bus_(std::make_shared<FakeBus>()) {
    bus_->tick = &tick_;
    setErrorBoxHook([this](std::u16string_view caption, std::u16string_view text) {
        std::lock_guard lock(boxesMutex_);
        boxes_.push_back({std::u16string(caption), std::u16string(text)});
    });
}

// Devices and watchers may outlive the platform, and with them the bus. The tick pointer is
// cleared so their writes stop touching this object's counter, and every hold is lifted so any
// write waiting at the gate wakes and returns.
FakePlatform::~FakePlatform() {
    std::lock_guard lock(bus_->mutex);
    bus_->tick = nullptr;
    for (FakeBus::Slot& s : bus_->slots) {
        s.writesHeld = false;
    }
    bus_->writeGate.notify_all();
}

// Returns at once: the sleep is only time added to the clock and to the printers.
void FakePlatform::sleepMs(std::uint32_t ms) {
    std::lock_guard lock(bus_->mutex);
    tick_ += ms;
    slept_ += ms;
    bus_->passTime(ms);
}

// The counter is 32 bits, so it wraps like the real one; the printers' 64-bit time does not.
void FakePlatform::advance(std::uint32_t ms) {
    std::lock_guard lock(bus_->mutex);
    tick_ += ms;
    bus_->passTime(ms);
}

// Slots stay in attach order, so the items are sorted by minor to list the nodes in node order.
std::unique_ptr<InterfaceList> FakePlatform::listPrinterInterfaces() {
    std::lock_guard lock(bus_->mutex);
    if (bus_->listingFails) {
        return nullptr;
    }
    std::vector<FakeInterfaceList::Item> items;
    for (const FakeBus::Slot& s : bus_->slots) {
        if (s.present) {
            items.push_back({s.minor, s.path, s.pathUnavailable});
        }
    }
    std::sort(items.begin(), items.end(),
              [](const auto& a, const auto& b) { return a.minor < b.minor; });
    return std::make_unique<FakeInterfaceList>(std::move(items));
}

// The access mode is not looked at. Matching compares the whole path, generation included, so a
// path from an earlier appearance gives ENOENT.
std::unique_ptr<Device> FakePlatform::openDevice(std::u16string_view path, Access, Error* error) {
    std::lock_guard lock(bus_->mutex);
    for (std::size_t id = 0; id < bus_->slots.size(); ++id) {
        FakeBus::Slot& s = bus_->slots[id];
        if (!s.present || s.path != path) {
            continue;
        }
        if (s.refuseOpen != 0) {
            setError(error, s.refuseOpen);
            return nullptr;
        }
        // usblp allows one open at a time, shared or exclusive alike.
        if (s.open) {
            setError(error, EBUSY);
            return nullptr;
        }
        // Marked open before the handle goes out, so a second open gets EBUSY until the handle is
        // dropped or the printer leaves.
        s.open = true;
        return std::make_unique<FakeDevice>(bus_, id, s.generation);
    }
    setError(error, ENOENT);
    return nullptr;
}

// No watcher when its doorbell could not be created.
std::unique_ptr<DeviceWatcher> FakePlatform::watchDevices() {
    auto watcher = std::make_unique<FakeWatcher>(bus_);
    if (!watcher->valid()) {
        return nullptr;
    }
    return watcher;
}

// The id is the slot's index. push_back may move every slot, which is why passWriteGate looks
// slots up anew after waiting.
FakePlatform::PrinterId FakePlatform::attachPrinter(vprinter::Config config) {
    std::lock_guard lock(bus_->mutex);
    FakeBus::Slot slot;
    slot.model = std::make_unique<vprinter::VirtualPrinter>(std::move(config));
    // With the bus at 5000 ms, the new model's clock also reads 5000 ms, which stepTo's
    // subtraction relies on.
    slot.model->advance(bus_->now);  // its clock starts with the bus's
    bus_->slots.push_back(std::move(slot));
    bus_->arrive(bus_->slots.back());
    return bus_->slots.size() - 1;
}

// Goes through withPrinter so that the departure reaches the bus and the watchers before this
// returns.
void FakePlatform::unplugPrinter(PrinterId id) {
    withPrinter(id, [](vprinter::VirtualPrinter& p) { p.unplug(); });
}

void FakePlatform::replugPrinter(PrinterId id) {
    withPrinter(id, [](vprinter::VirtualPrinter& p) { p.replug(); });
}

std::u16string FakePlatform::pathOf(PrinterId id) const {
    std::lock_guard lock(bus_->mutex);
    const FakeBus::Slot& s = bus_->slot(id);
    return s.present ? s.path : std::u16string();
}

// Takes no lock, unlike withPrinter.
vprinter::VirtualPrinter& FakePlatform::printer(PrinterId id) {
    return *bus_->slot(id).model;
}

// Either way the passes are reset. The notification wakes waiting writers so that they see a
// lifted hold.
void FakePlatform::holdWrites(PrinterId id, bool hold) {
    std::lock_guard lock(bus_->mutex);
    FakeBus::Slot& s = bus_->slot(id);
    s.writesHeld = hold;
    s.writesToPass = 0;
    bus_->writeGate.notify_all();
}

// Passes add up. They are used only while the printer is held, and holdWrites resets them.
void FakePlatform::passWrites(PrinterId id, unsigned count) {
    std::lock_guard lock(bus_->mutex);
    bus_->slot(id).writesToPass += count;
    bus_->writeGate.notify_all();
}

std::size_t FakePlatform::writesWaiting(PrinterId id) const {
    std::lock_guard lock(bus_->mutex);
    return bus_->slot(id).writesWaiting;
}

std::size_t FakePlatform::bytesWaiting(PrinterId id) const {
    std::lock_guard lock(bus_->mutex);
    return bus_->slot(id).bytesWaiting;
}

void FakePlatform::failListing(bool fail) {
    std::lock_guard lock(bus_->mutex);
    bus_->listingFails = fail;
}

void FakePlatform::setPathUnavailable(PrinterId id, bool unavailable) {
    std::lock_guard lock(bus_->mutex);
    bus_->slot(id).pathUnavailable = unavailable;
}

void FakePlatform::refuseOpen(PrinterId id, int code) {
    std::lock_guard lock(bus_->mutex);
    bus_->slot(id).refuseOpen = code;
}

std::uint64_t FakePlatform::presenceChanges() const {
    std::lock_guard lock(bus_->mutex);
    return bus_->changes;
}

// The next three serve withPrinter in the header. Their callers already hold this mutex.
std::mutex& FakePlatform::busMutex() {
    return bus_->mutex;
}

vprinter::VirtualPrinter& FakePlatform::modelLocked(PrinterId id) {
    return *bus_->slot(id).model;
}

void FakePlatform::settleLocked() {
    bus_->settle();
}

std::vector<FakePlatform::Box> FakePlatform::errorBoxes() const {
    std::lock_guard lock(boxesMutex_);
    return boxes_;
}

// Replaces any earlier block under the same type and id. It takes no lock, unlike the bus calls.
void FakePlatform::addResource(int type, int id, std::vector<std::uint8_t> bytes) {
    resources_[{type, id}] = std::move(bytes);
}

// The address of a member serves as the module handle; only this address is accepted by the calls
// below.
ModuleHandle FakePlatform::ownModule() {
    return failStep_ == ResourceStep::Module ? nullptr : &moduleTag_;
}

// The handle points at the stored vector. A map node keeps its address while its entry stays, so
// adding other resources does not spoil it.
ResourceHandle FakePlatform::findResource(ModuleHandle module, int type, int id) {
    if (module != &moduleTag_ || failStep_ == ResourceStep::Find) {
        return nullptr;
    }
    auto it = resources_.find({type, id});
    return it == resources_.end() ? nullptr : &it->second;
}

// Hands back the same pointer and counts it as held until freeResource.
ResourceHandle FakePlatform::loadResource(ModuleHandle module, ResourceHandle found) {
    if (module != &moduleTag_ || found == nullptr || failStep_ == ResourceStep::Load) {
        return nullptr;
    }
    ++held_;
    return found;
}

// No failure step applies here. A foreign module or a null handle gives 0.
std::size_t FakePlatform::sizeofResource(ModuleHandle module, ResourceHandle found) {
    if (module != &moduleTag_ || found == nullptr) {
        return 0;
    }
    return static_cast<const std::vector<std::uint8_t>*>(found)->size();
}

// The handle is the stored vector, so the bytes stay readable until that entry is replaced.
const std::uint8_t* FakePlatform::lockResource(ResourceHandle loaded) {
    if (loaded == nullptr || failStep_ == ResourceStep::Lock) {
        return nullptr;
    }
    const auto* bytes = static_cast<const std::vector<std::uint8_t>*>(loaded);
    // An empty block still has an address, as a real zero-sized resource would.
    static const std::uint8_t kEmpty = 0;
    return bytes->empty() ? &kEmpty : bytes->data();
}

// Null is ignored, so only handles that loadResource counted are uncounted.
void FakePlatform::freeResource(ResourceHandle loaded) {
    if (loaded != nullptr) {
        --held_;
    }
}

}  // namespace platform
