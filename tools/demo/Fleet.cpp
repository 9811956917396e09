/*
 * Builds and drives the demo's fleet of virtual printers on a real-time umockdev testbed and turns
 * what they log into stamped narration lines. Each Member pairs a testbed printer id with the
 * bookkeeping the narration needs: its label, its time 0, how much of its log was already told,
 * and how far its package transfer has been reported. Commands reach a printer through member(),
 * which maps the 1-based number that list shows, and then act on it inside bed_.withPrinter.
 * takeEventLines() collects the plug-in lines and each printer's new log entries, narrates them
 * and returns them sorted by time since the fleet was created.
 */
#include "tools/demo/Fleet.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <utility>

namespace demo {
namespace {

using vprinter::LogEntry;
using vprinter::Mode;
using vprinter::VirtualPrinter;

// Short texts only: longer ones are cut, never overrun.
__attribute__((format(printf, 1, 2))) std::string format(const char* pattern, ...) {
    // vsnprintf writes at most 255 characters plus the terminator, so a longer result is silently
    // shortened to its first 255 characters.
    std::array<char, 256> text{};
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(text.data(), text.size(), pattern, args);
    va_end(args);
    return text.data();
}

// 76943602 -> "76,943,602"
std::string grouped(std::uint64_t n) {
    // Commas go in from the right every three digits: for "76943602" (8 digits) i is 5, then 2,
    // giving "76943,602" and then "76,943,602"; for 3 digits or fewer i starts at 0 or below and
    // nothing is inserted.
    std::string digits = std::to_string(n);
    for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(digits.size()) - 3; i > 0; i -= 3) {
        digits.insert(static_cast<std::size_t>(i), ",");
    }
    return digits;
}

std::string_view modeName(Mode mode) {
    switch (mode) {
        case Mode::Normal:
            return "normal mode";
        case Mode::Restarting:
            return "restarting";
        case Mode::Flash:
            return "flash mode";
        case Mode::Applying:
            return "applying the firmware";
        case Mode::Off:
            return "switched off";
        case Mode::Unplugged:
            return "unplugged";
    }
    // Reached only for a Mode value outside the listed cases.
    return "?";
}

// Names every active fault in a fixed order, comma-separated, using the same names the fault
// command accepts; a printer with no fault gives "none".
std::string faultList(const vprinter::Faults& f) {
    std::string out;
    const auto add = [&](std::string_view name) {
        if (!out.empty()) {
            out += ", ";
        }
        out += name;
    };
    if (f.stateCode == 2) {
        add(faultName(FaultChoice::Busy));
    }
    if (f.neverLeaves) {
        add(faultName(FaultChoice::NeverLeaves));
    }
    if (f.neverReturns) {
        add(faultName(FaultChoice::NeverReturns));
    }
    if (f.unplugAtFraction) {
        add(faultName(FaultChoice::UnplugMid));
    }
    if (f.neverSwitchesOff) {
        add(faultName(FaultChoice::NeverOff));
    }
    return out.empty() ? "none" : out;
}

// What a reply or a command looks like on one line: control characters escaped.
std::string printable(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
            out += format("\\x%02x", static_cast<unsigned>(static_cast<unsigned char>(c)));
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

// Splits only at the first blank, so "A B C" gives ("A", "B C"); a name without a blank becomes
// the manufacturer with an empty model.
std::pair<std::string, std::string> splitProductName(std::string_view name) {
    const auto blank = name.find(' ');
    if (blank == std::string_view::npos) {
        return {std::string(name), std::string()};
    }
    return {std::string(name.substr(0, blank)), std::string(name.substr(blank + 1))};
}

vprinter::Timing FleetOptions::demoTiming() {
    vprinter::Timing t;
    // The utility lets 200 ms pass after each command frame before it looks again: a printer gone
    // by then is not waited for (a still-present one costs a 10 s poll).
    t.leaveDelayMs = 50;
    // Back in flash mode long before the 3 s pause before the flash-mode listing ends.
    t.restartDelayMs = 1500;
    // Zero: the printer has its reply ready as soon as the frame arrives.
    t.replyDelayMs = 0;
    t.applyDelayMs = 2500;
    // About USB 2.0 full throughput of a printer: the package takes a few seconds per printer,
    // long enough to watch the transfer, short enough for a demo.
    t.writeBytesPerSecond = 40 * 1000 * 1000;
    return t;
}

// start_ is the fleet's time 0: every stamp and every event time is measured from here.
Fleet::Fleet(FleetOptions options)
    : options_(std::move(options)),
      bed_(vprinter::UsblpTestbed::Options{.clock = vprinter::UsblpTestbed::Clock::RealTime}),
      start_(std::chrono::steady_clock::now()) {
    std::tie(manufacturer_, model_) = splitProductName(options_.productName);
}

// Returns 0 once kMaxPrinters are plugged, which the caller reports as a full fleet; otherwise the
// printer's 1-based number.
std::size_t Fleet::plug(std::string_view model, std::string_view serial) {
    if (printers_.size() >= kMaxPrinters) {
        return 0;
    }
    // The identity starts as this build's product in normal mode, and its flash-mode name always
    // comes from the options, whatever model is chosen.
    vprinter::Config config;
    config.identity.manufacturer = manufacturer_;
    config.identity.model = model_;
    std::tie(config.identity.flashManufacturer, config.identity.flashModel) =
        splitProductName(options_.flashModeName);
    bool product = true;
    // "other" picks a model different from this build's one, so the utility sees a printer it must
    // not update.
    if (model == "other") {
        config.identity.model = model_ == "PKR4400u" ? "PKR3300u" : "PKR4400u";
        config.identity.productId = 0x7a03;
        product = false;
    } else if (!model.empty()) {
        // "MANUFACTURER/MODEL" is split at the first slash; a model alone keeps this build's
        // manufacturer.
        if (const auto slash = model.find('/'); slash != std::string_view::npos) {
            config.identity.manufacturer = model.substr(0, slash);
            config.identity.model = model.substr(slash + 1);
        } else {
            config.identity.model = model;
        }
        // A name that equals this build's manufacturer and model counts as the product, keeping
        // the default product id and drawing from the product series.
        product = config.identity.manufacturer == manufacturer_ && config.identity.model == model_;
        if (!product) {
            config.identity.productId = 0x7a03;
        }
    }
    // Each series has its own counter, pre-incremented, so the first printer of each series gets
    // number 0001.
    if (serial.empty()) {
        config.identity.serial = product ? format("PK66A1%04u", ++productSerials_)
                                         : format("PK44A2%04u", ++otherSerials_);
    } else {
        config.identity.serial = serial;
    }
    config.timing = options_.timing;
    // Without a package the printers get no expected size or digest, and their package comparison
    // has nothing to match against.
    if (options_.package) {
        config.expectedPackageSize = options_.package->size;
        config.expectedPackageSha256 = options_.package->digest;
    }
    Member m;
    // The label uses size() + 1 before the push_back below, so it carries the same number that
    // plug returns.
    m.label = format("printer %zu (%s)", printers_.size() + 1, config.identity.serial.c_str());
    m.added = std::chrono::steady_clock::now();
    // Read before config is moved into the testbed, since the move leaves config unusable.
    const std::string name = config.identity.manufacturer + " " + config.identity.model;
    m.id = bed_.addPrinter(std::move(config));
    const auto at = m.added - start_;
    // The model logs no arrival for a first appearance, so this line stands in for it and waits in
    // pluggedLines_ for the next takeEventLines call.
    pluggedLines_.push_back(
        {at, stamp(at) + m.label + ": " + name + " plugged in in normal mode as " + where(m)});
    printers_.push_back(std::move(m));
    return printers_.size();
}

// Numbers are 1-based: 0 and anything past the fleet's size fail with a reason in why, which must
// not be null.
Fleet::Member* Fleet::member(std::size_t number, std::string* why) {
    if (number == 0 || number > printers_.size()) {
        *why = format("there is no printer %zu (the fleet has %zu; see list)", number,
                      printers_.size());
        return nullptr;
    }
    return &printers_[number - 1];
}

bool Fleet::unplug(std::size_t number, std::string* why) {
    Member* m = member(number, why);
    if (m == nullptr) {
        return false;
    }
    const Mode mode = bed_.withPrinter(m->id, [](VirtualPrinter& p) { return p.mode(); });
    // An Off printer counts as not plugged in, so only a printer on the bus or on its way back to
    // it can be pulled out.
    if (mode == Mode::Unplugged || mode == Mode::Off) {
        *why = m->label + " is not plugged in (" + std::string(modeName(mode)) + ")";
        return false;
    }
    bed_.unplug(m->id);
    return true;
}

bool Fleet::hold(std::size_t number, std::string* why) {
    Member* m = member(number, why);
    if (m == nullptr) {
        return false;
    }
    // One holder per printer: a second hold is refused rather than opening the node twice.
    if (m->holder != nullptr) {
        *why = m->label + " is held already";
        return false;
    }
    // The node to open is the printer's present one, so a printer off the bus cannot be held.
    const auto where = bed_.appearance(m->id);
    if (!where) {
        *why = m->label + " is not on the bus";
        return false;
    }
    auto holder = std::make_shared<vprinter::NodeHolder>(ZZ_HOLD_NODE_PROGRAM, where->node);
    // A holder that failed to open is dropped here and its answer explains why.
    if (!holder->held()) {
        *why = m->label + ": " + where->node + " did not open: " + holder->answer();
        return false;
    }
    m->holder = std::move(holder);
    return true;
}

bool Fleet::release(std::size_t number, std::string* why) {
    Member* m = member(number, why);
    if (m == nullptr) {
        return false;
    }
    if (m->holder == nullptr) {
        *why = m->label + " is not held";
        return false;
    }
    // Dropping the holder is all that release does; the hold lasts as long as this pointer.
    m->holder.reset();
    return true;
}

bool Fleet::replug(std::size_t number, std::string* why) {
    Member* m = member(number, why);
    if (m == nullptr) {
        return false;
    }
    // Succeeds for any existing printer: one on the bus is pulled out and plugged back, one off it
    // is just plugged back.
    bed_.withPrinter(m->id, [](VirtualPrinter& p) {
        // A printer on the bus (or on its way back to it) is pulled out first: a quick replug.
        if (p.mode() != Mode::Unplugged && p.mode() != Mode::Off) {
            p.unplug();
        }
        p.replug();
    });
    return true;
}

bool Fleet::setFault(std::size_t number, FaultChoice fault, std::string* why) {
    Member* m = member(number, why);
    if (m == nullptr) {
        return false;
    }
    // Faults add up: each choice sets one field and leaves the others, and only None resets them
    // all at once.
    bed_.withPrinter(m->id, [fault](VirtualPrinter& p) {
        vprinter::Faults& f = p.faults();
        switch (fault) {
            case FaultChoice::None:
                f = vprinter::Faults{};
                break;
            case FaultChoice::Busy:
                f.stateCode = 2;
                break;
            case FaultChoice::NeverLeaves:
                f.neverLeaves = true;
                break;
            case FaultChoice::NeverReturns:
                f.neverReturns = true;
                break;
            case FaultChoice::UnplugMid:
                // Half the package: the printer leaves the bus once about half of it has arrived.
                f.unplugAtFraction = 0.5;
                break;
            case FaultChoice::NeverOff:
                f.neverSwitchesOff = true;
                break;
        }
    });
    return true;
}

std::string Fleet::where(const Member& m) {
    const auto at = bed_.appearance(m.id);
    if (!at) {
        return "off the bus";
    }
    return format("%s (bus %u, address %u)", at->node.c_str(), at->bus, at->address);
}

std::vector<std::string> Fleet::describe() {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < printers_.size(); ++i) {
        Member& m = printers_[i];
        const std::string place = where(m);
        // Each line is built from the printer's state as the testbed holds it; the place is found
        // before, outside the callback.
        lines.push_back(bed_.withPrinter(m.id, [&](VirtualPrinter& p) {
            const vprinter::Identity& id = p.identity();
            std::string line = format("%2zu  %s %s  SN %s  ", i + 1, id.manufacturer.c_str(),
                                      id.model.c_str(), id.serial.c_str());
            line += std::string(modeName(p.mode())) + ", " + place;
            if (m.holder != nullptr) {
                line += "; held open by another program";
            }
            line += "; faults: " + faultList(p.faults());
            line += format("; %zu frame(s)", p.commands().size());
            // The package part appears once bytes arrive, and the SHA-256 verdict only once the
            // printer has one to give.
            if (p.packageBytesReceived() > 0 || p.packageComplete()) {
                line += "; package " + grouped(p.packageBytesReceived()) + " bytes";
                if (const auto matched = p.packageMatched()) {
                    line += *matched ? ", SHA-256 matches" : ", SHA-256 MISMATCH";
                }
            }
            return line;
        }));
    }
    return lines;
}

std::string Fleet::stamp(std::chrono::steady_clock::duration at) const {
    const double seconds = std::chrono::duration<double>(at).count();
    // For example 12.34 s after creation gives "[  12.3s] ": width 6, one decimal, so stamps line
    // up.
    return format("[%6.1fs] ", seconds);
}

// The entry's atMs counts from the member's own time 0, so adding it to added - start_ puts events
// of every printer on the fleet's one clock.
void Fleet::narrate(Member& m, const LogEntry& e, std::vector<Event>& out) {
    const auto at = m.added - start_ + std::chrono::milliseconds(e.atMs);
    const auto say = [&](std::string text) {
        out.push_back({at, stamp(at) + m.label + ": " + std::move(text)});
    };
    // With no package the size is 0, so no progress quarters are told and the incomplete line
    // reports "0" as the total.
    const std::uint64_t size = options_.package ? options_.package->size : 0;
    switch (e.kind) {
        case LogEntry::Kind::IdQueried:
            // Every listing asks every printer: only the first answer of an appearance is news.
            if (!m.announced) {
                m.announced = true;
                say(e.text.empty() ? "its id request failed"
                                   : "answered an id request: " + printable(e.text));
            }
            break;
        case LogEntry::Kind::FrameReceived:
            say(format("frame received (%zu bytes): \"", e.bytes.size()) + printable(e.text) +
                "\"");
            break;
        case LogEntry::Kind::StrayBytes:
            say(format("%llu byte(s) outside any frame", static_cast<unsigned long long>(e.count)));
            break;
        case LogEntry::Kind::ReplyQueued:
            break;  // the frame line said it; the read is the news
        case LogEntry::Kind::ReplyRead:
            say(format("reply read by the host (%llu bytes)",
                       static_cast<unsigned long long>(e.count)));
            break;
        case LogEntry::Kind::Left:
            // Leaving and arriving both reset announced, so the first id answer of the next
            // appearance is told again.
            m.announced = false;
            if (e.text != "switched off") {  // the switch-off has its own line
                say("left the bus (" + e.text + ")");
            }
            break;
        case LogEntry::Kind::Arrived:
            m.announced = false;
            say("plugged in " +
                std::string(e.text == "flash" ? "in flash mode" : "in normal mode") + " as " +
                where(m));
            break;
        case LogEntry::Kind::PackageStarted:
            m.packageBytes = 0;
            m.packageQuarter = 0;
            say("package: first bytes received");
            break;
        case LogEntry::Kind::PackageBytes: {
            // packageBytes is reset by PackageStarted, so a new transfer counts from zero.
            m.packageBytes += e.count;
            // One line per quarter, not per write: a package is a thousand writes.
            const unsigned quarter =
                size > 0
                    ? static_cast<unsigned>(std::min<std::uint64_t>(m.packageBytes * 4 / size, 4))
                    : 0;
            // Only a new quarter below 4 is told: with size 1000, 260 bytes gives 1040 / 1000 = 1,
            // "25 %"; the full 100 % is left to the completion line.
            if (quarter > m.packageQuarter && quarter < 4) {
                m.packageQuarter = quarter;
                say("package: " + grouped(m.packageBytes) + " of " + grouped(size) + " bytes (" +
                    std::to_string(quarter * 25) + " %)");
            }
            break;
        }
        case LogEntry::Kind::PackageComplete: {
            std::string verdict = "no digest of the embedded package to compare with";
            if (e.matched) {
                verdict = *e.matched ? "matches the embedded package"
                                     : "DOES NOT MATCH the embedded package";
            }
            say("package complete: " + grouped(e.count) + " bytes, SHA-256 " +
                e.text.substr(0, 16) + "... " + verdict);
            break;
        }
        case LogEntry::Kind::PackageIncomplete:
            say("package INCOMPLETE: " + grouped(e.count) + " of " + grouped(size) + " bytes");
            break;
        case LogEntry::Kind::WriteRefused:
            say(format("refused %llu byte(s)", static_cast<unsigned long long>(e.count)));
            break;
        case LogEntry::Kind::SwitchedOff:
            say("stored the firmware and switched off");
            break;
    }
}

std::vector<std::string> Fleet::takeEventLines() {
    // The moved-from vector is cleared explicitly so it is empty for the next plug.
    std::vector<Event> events = std::move(pluggedLines_);
    pluggedLines_.clear();
    for (Member& m : printers_) {
        std::vector<LogEntry> fresh;
        // Only entries past logSeen are copied, and logSeen moves to the log's end, so each entry
        // is narrated once; narrate runs after the callback, and it calls into the testbed through
        // where.
        bed_.withPrinter(m.id, [&](VirtualPrinter& p) {
            const std::vector<LogEntry>& log = p.log();
            for (std::size_t i = m.logSeen; i < log.size(); ++i) {
                // Frames keep their bytes for tests; the narration needs only the size.
                fresh.push_back(log[i]);
            }
            m.logSeen = log.size();
        });
        for (const LogEntry& e : fresh) {
            narrate(m, e, events);
        }
    }
    // stable_sort keeps events with equal times in the order they were gathered: plug-in lines
    // first, then each printer in fleet order, each in log order.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.at < b.at; });
    std::vector<std::string> lines;
    lines.reserve(events.size());
    for (Event& e : events) {
        lines.push_back(std::move(e.text));
    }
    return lines;
}

}  // namespace demo
