// The demo's fleet: virtual usblp printers on a umockdev testbed, running in real time, with
// short but realistic delays, and a narration of what they see. Every process started afterwards
// under umockdev's preload with this process's UMOCKDEV_DIR sees the fleet as real printers: the
// testbed's handler thread answers their opens, ioctls, reads and writes through the sockets in
// the testbed directory, and its uevents reach their udev monitors.
//
// Not thread-safe: one thread (the demo's loop) drives it. The testbed itself has its own threads.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/demo/Commands.h"
#include "tools/umockdev/NodeHolder.h"
#include "tools/umockdev/UsblpTestbed.h"
#include "platform/Sha256.h"
#include "platform/fake/VirtualPrinter.h"

namespace demo {

// The embedded package as the printers should receive it.
struct ExpectedPackage {
    std::uint64_t size = 0;
    platform::Sha256::Digest digest{};
};

struct FleetOptions {
    std::string productName;    // "MANUFACTURER MODEL" of this build's printers
    std::string flashModeName;  // "MANUFACTURER MODEL" a printer reports in flash mode
    std::optional<ExpectedPackage> package;
    vprinter::Timing timing = demoTiming();

    // Short enough for a whole two-printer run well under a minute, in the order the utility
    // expects: the printer leaves while the utility still settles after the switch command, is
    // back in flash mode well within the pause before the flash-mode listing, and has switched
    // off after the package by the time the completion wait first looks (or its next poll).
    static vprinter::Timing demoTiming();
};

class Fleet {
public:
    explicit Fleet(FleetOptions options);

    // A new printer, plugged in at once. `model` empty: this build's product; "other": another
    // model of the same maker; "MODEL" or "MANUFACTURER/MODEL" otherwise. `serial` empty: the
    // next one of the fleet's own series. Returns its 1-based number.
    std::size_t plug(std::string_view model = {}, std::string_view serial = {});

    // False (with a reason in `why`) for a number that names no printer or nothing to do.
    bool unplug(std::size_t number, std::string* why);
    bool replug(std::size_t number, std::string* why);
    bool setFault(std::size_t number, FaultChoice fault, std::string* why);
    // Another program (zz-hold-node) opens the printer's present node and keeps it open, until
    // release() or the fleet's end.
    bool hold(std::size_t number, std::string* why);
    bool release(std::size_t number, std::string* why);

    std::size_t size() const { return printers_.size(); }
    // One line per printer: identity, where it is, mode, faults, what it received.
    std::vector<std::string> describe();
    // One line per event the printers saw since the last call, in time order, each stamped with
    // the seconds since the fleet was created.
    std::vector<std::string> takeEventLines();

    std::string rootDir() const { return bed_.rootDir(); }

    static constexpr std::size_t kMaxPrinters = 16;  // the lp minors usblp hands out

private:
    struct Member {
        vprinter::UsblpTestbed::PrinterId id = 0;
        std::string label;                            // "printer 2 (PK66A10002)"
        std::chrono::steady_clock::time_point added;  // the model's time 0
        std::size_t logSeen = 0;                      // log entries already narrated
        std::uint64_t packageBytes = 0;               // of the transfer under way
        unsigned packageQuarter = 0;                  // quarters of it already narrated
        bool announced = false;  // its current appearance has answered an id request
        std::shared_ptr<vprinter::NodeHolder> holder;  // another program holding its node
    };
    struct Event {
        std::chrono::steady_clock::duration at;
        std::string text;
    };

    Member* member(std::size_t number, std::string* why);
    std::string where(const Member& m);
    void narrate(Member& m, const vprinter::LogEntry& e, std::vector<Event>& out);
    std::string stamp(std::chrono::steady_clock::duration at) const;

    FleetOptions options_;
    std::string manufacturer_;  // of this build's product
    std::string model_;
    vprinter::UsblpTestbed bed_;
    std::chrono::steady_clock::time_point start_;
    std::vector<Member> printers_;
    std::vector<Event> pluggedLines_;  // first appearances: the model logs no arrival for them
    unsigned productSerials_ = 0;
    unsigned otherSerials_ = 0;
};

// "MANUFACTURER MODEL" split at its first blank (a product name is manufacturer, blank, model).
std::pair<std::string, std::string> splitProductName(std::string_view name);

}  // namespace demo
