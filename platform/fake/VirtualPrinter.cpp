/*
 * Models a printer on the fake bus, driven by writes, reads and the time the bus lets pass. In
 * normal mode written bytes are cut into framed commands: the set command queues a reply that
 * arrives after a delay, and the download command schedules a departure followed by a return in
 * flash mode. In flash mode writes are taken as a package whose size comes from the config or from
 * an "F" line in its text, hashed as it arrives; once complete the printer moves to applying and
 * later switches off. Timed transitions sit in pending_ and run earliest first. Presence changes
 * collect in events_ for the bus to take, and every step is logged with its time.
 */
#include "platform/fake/VirtualPrinter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace vprinter {

namespace {

constexpr std::string_view kUel = "\x1b%-12345X";  // universal exit language
constexpr std::string_view kFrameEnd =
    "exit;\x1b"
    "E\x1b%-12345X";  // trailer of every frame
constexpr std::string_view kCommandStart = "\x1b%P";
constexpr std::string_view kSetCommand = "ds2.set 79744, 1;";
constexpr std::string_view kDownloadCommand = "udw.srec_download;";

// How far into a package the "F" line is looked for when no size was given: the text block of a
// real package ends well before this, so a stream without the line is not a package.
constexpr std::uint64_t kLayoutScanLimit = 4u * 1024 * 1024;

// Searches from `from` onward and returns the match's offset in the whole span, or npos; `from`
// must not exceed the span's size.
std::size_t find(std::span<const std::uint8_t> hay, std::string_view needle, std::size_t from) {
    const auto it = std::search(
        hay.begin() + static_cast<std::ptrdiff_t>(from), hay.end(), needle.begin(), needle.end(),
        [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); });
    return it == hay.end() ? std::string_view::npos : static_cast<std::size_t>(it - hay.begin());
}

bool isUpperHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

}  // namespace

// Two lower-case digits per byte, high nibble first: {0x0A, 0xFF} gives "0aff".
std::string toHex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 0xF];
    }
    return out;
}

// The manufacturer field is left out when empty, while the description still starts with the
// manufacturer, then a space. A state code of 3 gives the field "S:038000000000000000300;". Only
// the low byte is printed, so 0x1A3 gives "A3".
std::string makeDeviceId(std::string_view manufacturer, std::string_view model,
                         std::string_view serial, std::optional<int> stateCode) {
    std::string id;
    if (!manufacturer.empty()) {
        id.append("MFG:").append(manufacturer).append(";");
    }
    id.append("CMD:PCL3GUI,PJL,DW-PCL;MDL:").append(model).append(";CLS:PRINTER;DES:");
    id.append(manufacturer).append(" ").append(model).append(";SN:").append(serial).append(";");
    if (stateCode) {
        // Sixteen characters of other status, then the state as two hex digits, then two more.
        char state[8];
        std::snprintf(state, sizeof state, "%02X", static_cast<unsigned>(*stateCode) & 0xFFu);
        id.append("S:0380000000000000").append(state).append("00;");
    }
    return id;
}

VirtualPrinter::VirtualPrinter(Config config) : config_(std::move(config)) {}

// Unplugged, Restarting and Off count as off the bus: reads, ID queries and presence go by this.
bool VirtualPrinter::present() const {
    return mode_ == Mode::Normal || mode_ == Mode::Flash || mode_ == Mode::Applying;
}

namespace {
// Only normal mode, or unplugged from normal, reports the normal identity. Flash, applying,
// restarting, off, and unplugged from flash report the flash one.
bool flashIdentity(Mode mode, Mode unpluggedFrom) {
    switch (mode) {
        case Mode::Normal:
            return false;
        case Mode::Unplugged:
            return unpluggedFrom != Mode::Normal;
        default:
            return true;
    }
}
}  // namespace

std::string_view VirtualPrinter::currentManufacturer() const {
    return flashIdentity(mode_, unpluggedFrom_) ? config_.identity.flashManufacturer
                                                : config_.identity.manufacturer;
}

std::string_view VirtualPrinter::currentModel() const {
    return flashIdentity(mode_, unpluggedFrom_) ? config_.identity.flashModel
                                                : config_.identity.model;
}

// The configured return serial applies only under the flash identity, and only after an arrival in
// flash mode while it was configured.
std::string_view VirtualPrinter::currentSerial() const {
    if (flashIdentity(mode_, unpluggedFrom_) && flashSerialOverride_ &&
        config_.faults.returnSerial) {
        return *config_.faults.returnSerial;
    }
    return config_.identity.serial;
}

std::uint16_t VirtualPrinter::currentProductId() const {
    return flashIdentity(mode_, unpluggedFrom_) ? config_.identity.flashProductId
                                                : config_.identity.productId;
}

// Overrides cycle by successful queries: with two overrides, the first, second and third query get
// overrides 0, 1 and 0. A failed query does not advance the cycle.
std::string VirtualPrinter::deviceIdText() const {
    const Faults& f = config_.faults;
    if (!f.idOverrides.empty()) {
        return f.idOverrides[idQueries_ % f.idOverrides.size()];
    }
    const bool flash = flashIdentity(mode_, unpluggedFrom_);
    // In flash mode the printer sits in its boot loader, which reports manufacturing mode.
    std::optional<int> state;
    if (!f.noStateField) {
        state = flash ? 3 : f.stateCode;
    }
    return makeDeviceId(f.noManufacturerField ? std::string_view{} : currentManufacturer(),
                        currentModel(), currentSerial(), state);
}

// The text is cut to the buffer without a terminator. A failed query is still logged, with no
// text.
std::ptrdiff_t VirtualPrinter::queryDeviceId(std::span<std::uint8_t> out) {
    if (!present() || config_.faults.idQueryFails) {
        logEntry({.kind = LogEntry::Kind::IdQueried});
        return -1;
    }
    const std::string text = deviceIdText();
    ++idQueries_;
    const std::size_t n = std::min(out.size(), text.size());
    std::copy_n(text.begin(), n, out.begin());
    logEntry({.kind = LogEntry::Kind::IdQueried, .text = text});
    return static_cast<std::ptrdiff_t>(n);
}

// Normal mode takes every byte, whole frames or not. Flash mode takes what the package still
// needs. Applying refuses everything with EIO, and a printer off the bus refuses with ENODEV.
WriteResult VirtualPrinter::write(std::span<const std::uint8_t> bytes) {
    WriteResult result;
    switch (mode_) {
        case Mode::Normal:
            takeCommandBytes(bytes);
            result.accepted = bytes.size();
            break;
        case Mode::Flash:
            result.accepted = takePackageBytes(bytes);
            if (result.accepted < bytes.size()) {
                // Either the printer went away mid-write, or it was offered more than the package.
                result.error = present() ? EIO : ENODEV;
            }
            break;
        case Mode::Applying:
            result.error = EIO;
            break;
        default:
            result.error = ENODEV;
            break;
    }
    if (result.accepted < bytes.size()) {
        logEntry({.kind = LogEntry::Kind::WriteRefused, .count = bytes.size() - result.accepted});
    }
    // The cost rounds up: 1000 bytes at 3000 bytes per second gives (1,000,000 + 2999) / 3000 =
    // 334 ms. It is capped to fit 32 bits.
    if (config_.timing.writeBytesPerSecond > 0 && result.accepted > 0) {
        const std::uint64_t ms =
            (std::uint64_t{result.accepted} * 1000 + config_.timing.writeBytesPerSecond - 1) /
            config_.timing.writeBytesPerSecond;
        result.costMs = static_cast<std::uint32_t>(std::min<std::uint64_t>(ms, UINT32_MAX));
    }
    // A transition already due, such as a reply with zero delay, runs before the write returns.
    runDue();
    return result;
}

// Hands out the front of the pending reply and drops it, so a reply read in pieces comes out in
// order.
std::size_t VirtualPrinter::read(std::span<std::uint8_t> out) {
    if (!present()) {
        return 0;
    }
    const std::size_t n = std::min(out.size(), reply_.size());
    std::copy_n(reply_.begin(), n, out.begin());
    reply_.erase(0, n);
    if (n > 0) {
        logEntry({.kind = LogEntry::Kind::ReplyRead, .count = n});
    }
    return n;
}

bool VirtualPrinter::hasReply() const {
    return present() && !reply_.empty();
}

// Runs each due item at its own time in turn. max keeps an item already overdue from moving the
// clock back. The clock then ends at the target even if nothing fell due.
void VirtualPrinter::advance(std::uint64_t ms) {
    const std::uint64_t target = now_ + ms;
    while (true) {
        const auto due = nextDueMs();
        if (!due || *due > target) {
            break;
        }
        now_ = std::max(now_, *due);
        runDue();
    }
    now_ = target;
}

// The earliest pending time, or nothing when no transition is scheduled.
std::optional<std::uint64_t> VirtualPrinter::nextDueMs() const {
    std::optional<std::uint64_t> next;
    for (const Pending& p : pending_) {
        if (!next || p.atMs < *next) {
            next = p.atMs;
        }
    }
    return next;
}

// The swap leaves events_ empty, so each event is handed out once.
std::vector<PresenceEvent> VirtualPrinter::takePresenceEvents() {
    std::vector<PresenceEvent> out;
    out.swap(events_);
    return out;
}

void VirtualPrinter::schedule(Pending::What what, std::uint64_t delayMs) {
    pending_.push_back({what, now_ + delayMs});
}

void VirtualPrinter::runDue() {
    // One at a time, earliest first: a transition may schedule the next one.
    while (true) {
        // The minimum is looked for anew on every pass, because a transition run below may add a
        // new one, such as the arrival after a leave.
        auto it =
            std::min_element(pending_.begin(), pending_.end(),
                             [](const Pending& a, const Pending& b) { return a.atMs < b.atMs; });
        if (it == pending_.end() || it->atMs > now_) {
            return;
        }
        const Pending p = *it;
        pending_.erase(it);
        switch (p.what) {
            case Pending::What::ReplyDue:
                reply_ += queuedReply_;
                queuedReply_.clear();
                break;
            case Pending::What::Leave:
                // After this leave the printer stays in Restarting unless the arrival is
                // scheduled.
                leave("restarting in flash mode", Mode::Restarting);
                if (!config_.faults.neverReturns) {
                    schedule(Pending::What::Arrive, config_.timing.restartDelayMs);
                }
                break;
            case Pending::What::Arrive:
                arrive(Mode::Flash);
                break;
            case Pending::What::SwitchOff:
                logEntry({.kind = LogEntry::Kind::SwitchedOff});
                leave("switched off", Mode::Off);
                break;
        }
    }
}

// A departure event is announced only when the printer was on the bus. Unsent command bytes and
// replies are dropped in either case.
void VirtualPrinter::leave(std::string_view why, Mode next) {
    if (present()) {
        events_.push_back({PresenceEvent::Kind::Leave, appearance_, now_});
        logEntry({.kind = LogEntry::Kind::Left, .text = std::string(why)});
    }
    mode_ = next;
    commandBytes_.clear();
    reply_.clear();
    queuedReply_.clear();
}

// Each arrival gets a new appearance number. A flash arrival also starts the package afresh, so a
// package cut short by an unplug is sent again from the start.
void VirtualPrinter::arrive(Mode mode) {
    ++appearance_;
    mode_ = mode;
    if (mode == Mode::Flash) {
        flashSerialOverride_ = config_.faults.returnSerial.has_value();
        sha_.reset();
        packageBytes_ = 0;
        packageComplete_ = false;
        packageDigest_.reset();
        packageMatched_.reset();
        layoutSize_.reset();
        layoutLine_.clear();
        layoutGaveUp_ = false;
    }
    events_.push_back({PresenceEvent::Kind::Arrive, appearance_, now_});
    logEntry({.kind = LogEntry::Kind::Arrived, .text = mode == Mode::Flash ? "flash" : "normal"});
}

// Bytes pile up until a whole frame is there. Once the buffer would pass the bound, the new bytes
// and all held ones are dropped together.
void VirtualPrinter::takeCommandBytes(std::span<const std::uint8_t> bytes) {
    if (commandBytes_.size() + bytes.size() > kMaxPendingCommandBytes) {
        // Whatever this is, it is no command: keep the model's memory bounded.
        LogEntry stray{.kind = LogEntry::Kind::StrayBytes,
                       .count = commandBytes_.size() + bytes.size()};
        logEntry(std::move(stray));
        commandBytes_.clear();
        return;
    }
    commandBytes_.insert(commandBytes_.end(), bytes.begin(), bytes.end());
    while (!commandBytes_.empty()) {
        // The span is rebuilt on every pass, because the erases below move the buffer's contents.
        const std::span<const std::uint8_t> pending(commandBytes_);
        const std::size_t start = find(pending, kUel, 0);
        if (start == std::string_view::npos) {
            return;  // perhaps the beginning of a frame still on its way
        }
        // Bytes before the frame's start are logged and dropped. The loop then looks at the buffer
        // again from its new front.
        if (start > 0) {
            logEntry({.kind = LogEntry::Kind::StrayBytes,
                      .count = start,
                      .bytes = {commandBytes_.begin(),
                                commandBytes_.begin() + static_cast<std::ptrdiff_t>(start)}});
            commandBytes_.erase(commandBytes_.begin(),
                                commandBytes_.begin() + static_cast<std::ptrdiff_t>(start));
            continue;
        }
        // The trailer is searched only past the opening marker, and up to its first match.
        const std::size_t end = find(pending, kFrameEnd, kUel.size());
        if (end == std::string_view::npos) {
            return;
        }
        const std::size_t frameSize = end + kFrameEnd.size();
        std::string command;
        // A frame without a command start yields an empty command, which matches none in
        // onCommand.
        const std::size_t cmd = find(pending.first(end), kCommandStart, 0);
        if (cmd != std::string_view::npos) {
            command.assign(
                commandBytes_.begin() + static_cast<std::ptrdiff_t>(cmd + kCommandStart.size()),
                commandBytes_.begin() + static_cast<std::ptrdiff_t>(end));
        }
        logEntry({.kind = LogEntry::Kind::FrameReceived,
                  .count = frameSize,
                  .text = command,
                  .bytes = {commandBytes_.begin(),
                            commandBytes_.begin() + static_cast<std::ptrdiff_t>(frameSize)}});
        commandBytes_.erase(commandBytes_.begin(),
                            commandBytes_.begin() + static_cast<std::ptrdiff_t>(frameSize));
        onCommand(command);
    }
}

void VirtualPrinter::onCommand(std::string_view command) {
    if (command == kSetCommand) {
        if (!config_.setReply.empty()) {
            queuedReply_ += config_.setReply;
            logEntry({.kind = LogEntry::Kind::ReplyQueued, .text = config_.setReply});
            schedule(Pending::What::ReplyDue, config_.timing.replyDelayMs);
        }
    } else if (command == kDownloadCommand && !config_.faults.neverLeaves) {
        const bool already = std::any_of(pending_.begin(), pending_.end(), [](const Pending& p) {
            return p.what == Pending::What::Leave;
        });
        if (!already) {
            schedule(Pending::What::Leave, config_.timing.leaveDelayMs);
        }
    }
}

// Zero means the size is not known yet: no size was configured and no "F" line has been read.
std::uint64_t VirtualPrinter::packageSize() const {
    if (config_.expectedPackageSize) {
        return *config_.expectedPackageSize;
    }
    return layoutSize_.value_or(0);
}

// A byte count wins over a fraction. A fraction waits until the size is known: 0.5 of a 1000-byte
// package unplugs at byte 500.
std::optional<std::uint64_t> VirtualPrinter::unplugThreshold() const {
    const Faults& f = config_.faults;
    if (f.unplugAfterBytes) {
        return f.unplugAfterBytes;
    }
    if (f.unplugAtFraction && packageSize() > 0) {
        const double at =
            std::clamp(*f.unplugAtFraction, 0.0, 1.0) * static_cast<double>(packageSize());
        return static_cast<std::uint64_t>(at);
    }
    return std::nullopt;
}

// The line "F00000010" ends at offset 10, counting its line feed. Its hex value 16 then gives a
// package size of 10 + 16 = 26.
void VirtualPrinter::scanPackageLayout(std::span<const std::uint8_t> bytes) {
    // Reads the text lines at the start of the package until the "F" line ("F" and 8 upper-case
    // hex digits): it counts the bytes that follow its line feed, so it fixes the package's end.
    std::uint64_t offset = packageBytes_;
    for (std::uint8_t b : bytes) {
        if (layoutSize_ || layoutGaveUp_) {
            return;
        }
        ++offset;
        if (offset > kLayoutScanLimit) {
            layoutGaveUp_ = true;
            return;
        }
        if (b != '\n') {
            // A line is kept to at most ten characters, so a longer line fails the nine-character
            // test below.
            if (layoutLine_.size() <= 9) {
                layoutLine_ += static_cast<char>(b);
            }
            continue;
        }
        if (layoutLine_.size() == 9 && layoutLine_[0] == 'F' &&
            std::all_of(layoutLine_.begin() + 1, layoutLine_.end(), isUpperHex)) {
            layoutSize_ = offset + std::stoull(layoutLine_.substr(1), nullptr, 16);
        }
        layoutLine_.clear();
    }
}

std::size_t VirtualPrinter::takePackageBytes(std::span<const std::uint8_t> bytes) {
    // Once the package is complete nothing more is taken, so write reports the excess as refused.
    if (bytes.empty() || packageComplete_) {
        return 0;
    }
    if (packageBytes_ == 0) {
        logEntry({.kind = LogEntry::Kind::PackageStarted});
    }
    std::size_t take = bytes.size();
    bool unplugs = false;
    if (const auto threshold = unplugThreshold()) {
        // The unplug point caps this write: with the point at 500, 400 bytes already taken and 200
        // offered, 100 are taken and the printer leaves. Exactly reaching the point also unplugs.
        const std::uint64_t room = *threshold > packageBytes_ ? *threshold - packageBytes_ : 0;
        if (take >= room) {
            take = static_cast<std::size_t>(room);
            unplugs = true;
        }
    }
    if (!config_.expectedPackageSize) {
        // The scan sees only the bytes actually taken, before packageBytes_ moves, so its offsets
        // match the package.
        scanPackageLayout(bytes.first(take));
    }
    const std::uint64_t size = packageSize();
    // Bytes past the package's end are not taken. If the unplug point falls at or past the end,
    // completing wins over unplugging.
    if (size > 0 && packageBytes_ + take >= size) {
        take = static_cast<std::size_t>(size - packageBytes_);
        unplugs = unplugs && packageBytes_ + take < size;
    }
    sha_.update(bytes.first(take));
    packageBytes_ += take;
    if (take > 0) {
        logEntry({.kind = LogEntry::Kind::PackageBytes, .count = take});
    }
    // Unplugging mid-package clears pending transitions, so nothing scheduled earlier runs while
    // the printer is unplugged.
    if (size > 0 && packageBytes_ == size) {
        finishPackage();
    } else if (unplugs) {
        logEntry({.kind = LogEntry::Kind::PackageIncomplete, .count = packageBytes_});
        unpluggedFrom_ = Mode::Flash;
        pending_.clear();
        leave("unplugged", Mode::Unplugged);
    }
    return take;
}

// The digest is compared only when an expected one was configured; otherwise matched stays empty.
// The switch-off comes after the apply delay unless that fault is set.
void VirtualPrinter::finishPackage() {
    packageComplete_ = true;
    packageDigest_ = sha_.finish();
    if (config_.expectedPackageSha256) {
        packageMatched_ = *packageDigest_ == *config_.expectedPackageSha256;
    }
    logEntry({.kind = LogEntry::Kind::PackageComplete,
              .count = packageBytes_,
              .text = toHex(*packageDigest_),
              .matched = packageMatched_});
    mode_ = Mode::Applying;
    if (!config_.faults.neverSwitchesOff) {
        schedule(Pending::What::SwitchOff, config_.timing.applyDelayMs);
    }
}

// Unplugging from applying counts as unplugged from flash, so a replug comes back in flash mode.
// Pending transitions are cancelled.
void VirtualPrinter::unplug() {
    if (mode_ == Mode::Unplugged || mode_ == Mode::Off) {
        return;
    }
    if (mode_ == Mode::Flash && packageBytes_ > 0 && !packageComplete_) {
        logEntry({.kind = LogEntry::Kind::PackageIncomplete, .count = packageBytes_});
    }
    unpluggedFrom_ = mode_ == Mode::Normal ? Mode::Normal : Mode::Flash;
    pending_.clear();
    leave("unplugged", Mode::Unplugged);
}

// A printer that is restarting or on the bus is left as it is.
void VirtualPrinter::replug() {
    if (mode_ == Mode::Off) {
        unpluggedFrom_ = Mode::Normal;  // powered on again after applying: back to normal mode
    } else if (mode_ != Mode::Unplugged) {
        return;
    }
    arrive(unpluggedFrom_ == Mode::Normal ? Mode::Normal : Mode::Flash);
}

// Both lists come from the same log entries, so frames()[i] and commands()[i] describe the same
// frame.
std::vector<std::vector<std::uint8_t>> VirtualPrinter::frames() const {
    std::vector<std::vector<std::uint8_t>> out;
    for (const LogEntry& e : log_) {
        if (e.kind == LogEntry::Kind::FrameReceived) {
            out.push_back(e.bytes);
        }
    }
    return out;
}

std::vector<std::string> VirtualPrinter::commands() const {
    std::vector<std::string> out;
    for (const LogEntry& e : log_) {
        if (e.kind == LogEntry::Kind::FrameReceived) {
            out.push_back(e.text);
        }
    }
    return out;
}

// Stamps each entry with the printer's own clock at the time it is logged.
void VirtualPrinter::logEntry(LogEntry entry) {
    entry.atMs = now_;
    log_.push_back(std::move(entry));
}

}  // namespace vprinter
