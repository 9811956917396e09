// A model of one USB label printer as the utility sees it at its printer-class interface, with no
// transport of its own. The same model sits behind the in-process fake bus (unit tests) and behind
// the umockdev testbed (the real Linux backend): the transport forwards id queries, writes and
// reads, passes time in, and carries out the presence events the model emits (leave the bus, arrive
// as a new appearance). No threads, no sleeping: everything happens in `advance()` or in the calls.
//
// Not thread-safe: the transport serialises every call (the fake bus holds its mutex).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Sha256.h"

namespace vprinter {

// What the printer tells about itself. USB descriptor values are for transports that publish them
// (the umockdev testbed's sysfs attributes); the id text uses the manufacturer/model/serial.
struct Identity {
    std::string manufacturer = "NOL";
    std::string model = "PKR6600u";
    std::string serial = "VP000001";
    std::string flashManufacturer = "ZR";
    std::string flashModel = "reflash";
    std::uint16_t vendorId = 0x1209;
    std::uint16_t productId = 0x7a01;
    std::uint16_t flashProductId = 0x7a02;
};

// Every delay of the printer, in milliseconds of the time passed to `advance()`.
struct Timing {
    std::uint32_t leaveDelayMs = 1500;      // "udw.srec_download;" received -> leaves the bus
    std::uint32_t restartDelayMs = 5000;    // left -> arrives again in flash mode
    std::uint32_t replyDelayMs = 0;         // "ds2.set 79744, 1;" received -> reply readable
    std::uint32_t applyDelayMs = 60000;     // whole package received -> switches off
    std::uint32_t writeBytesPerSecond = 0;  // 0: writes cost no time; else a slow printer
};

// Misbehaviour on request. Every field may be changed at any time through `faults()`.
struct Faults {
    int stateCode = 0;                 // two hex digits at characters 17-18 of ";S:" (2: busy)
    bool noStateField = false;         // id without ";S:"
    bool noManufacturerField = false;  // id without "MFG:"
    bool idQueryFails = false;         // the id request itself fails
    // Replaces the generated id text (may hold anything: NULs, control bytes, markup, 1 KiB).
    // Query k answers idOverrides[k % size]: one entry is a fixed id, several change between
    // queries.
    std::vector<std::string> idOverrides;
    bool neverLeaves = false;                 // takes "udw.srec_download;" and stays as it is
    bool neverReturns = false;                // leaves for flash mode and never comes back
    std::optional<std::string> returnSerial;  // comes back in flash mode with this serial
    // Unplugged during the package transfer once this many bytes were taken (the count wins over
    // the fraction; the fraction needs a known package size).
    std::optional<std::uint64_t> unplugAfterBytes;
    std::optional<double> unplugAtFraction;
    bool neverSwitchesOff = false;  // stays in flash mode after the package, forever
};

struct Config {
    Identity identity;
    Timing timing;
    Faults faults;
    // The bytes readable after "ds2.set 79744, 1;" (empty: no reply).
    std::string setReply = "ds2.set 79744=1\r\n";
    // The package to expect in flash mode. Without a size the end of the package is read from its
    // layout: the "F" line gives the number of bytes that follow it.
    std::optional<std::uint64_t> expectedPackageSize;
    std::optional<platform::Sha256::Digest> expectedPackageSha256;
};

enum class Mode {
    Normal,      // on the bus under its normal identity
    Restarting,  // off the bus between the two identities
    Flash,       // on the bus as the flash-mode device, taking the package
    Applying,    // still on the bus as the flash-mode device, storing the received package
    Off,         // switched off after applying: gone for good
    Unplugged,   // pulled out (by `unplug()` or a fault); `replug()` brings it back
};

struct PresenceEvent {
    enum class Kind { Leave, Arrive };
    Kind kind;
    std::uint64_t appearance;  // which appearance left or arrived (1 for the first)
    std::uint64_t atMs;        // model time
};

// What the printer saw, in order: for test assertions and the demo's narration.
struct LogEntry {
    enum class Kind {
        IdQueried,          // text: the id answered (empty if the request failed)
        FrameReceived,      // bytes: one whole frame, byte for byte; text: its command
        StrayBytes,         // bytes: written in normal mode outside any frame
        ReplyQueued,        // text: the reply
        ReplyRead,          // count: bytes taken off the printer
        Left,               // text: why (flash switch, unplugged, switched off)
        Arrived,            // text: the mode it came back in
        PackageStarted,     // first byte of a package in flash mode
        PackageBytes,       // count: bytes taken by one write
        PackageComplete,    // count: size; text: SHA-256 hex; matched: against the expected digest
        PackageIncomplete,  // count: bytes taken before the printer went away
        WriteRefused,       // count: bytes offered while the printer could not take them
        SwitchedOff,
    };
    Kind kind = Kind::IdQueried;
    std::uint64_t atMs = 0;
    std::uint64_t count = 0;
    std::string text{};
    std::vector<std::uint8_t> bytes{};
    std::optional<bool> matched{};
};

struct WriteResult {
    std::size_t accepted = 0;  // bytes taken, in order from the first
    int error = 0;             // 0, or an errno value (ENODEV: gone) when not all were taken
    std::uint32_t costMs = 0;  // time the transport should let pass for this write (slow printer)
};

class VirtualPrinter {
public:
    explicit VirtualPrinter(Config config = {});

    // --- the interface as a transport sees it --------------------------------------------------
    bool present() const;
    Mode mode() const { return mode_; }
    // Counts the arrivals: a transport names each appearance separately (new USB address, new
    // path), so a printer that comes back under the same node is a different device.
    std::uint64_t appearance() const { return appearance_; }
    // Manufacturer, model, serial and USB ids of the current (or last) appearance.
    std::string_view currentManufacturer() const;
    std::string_view currentModel() const;
    std::string_view currentSerial() const;
    std::uint16_t currentProductId() const;
    const Identity& identity() const { return config_.identity; }

    // The IEEE 1284 id text, without the length prefix. Copies at most out.size() bytes and
    // returns the count, or -1 when the request fails (not present, or the fault is set).
    std::ptrdiff_t queryDeviceId(std::span<std::uint8_t> out);
    // The id text as it would be answered now, without counting as a query (not logged).
    std::string deviceIdText() const;

    // Normal mode: framed commands. Flash mode: the package. Elsewhere: nothing is taken.
    WriteResult write(std::span<const std::uint8_t> bytes);
    // Takes at most out.size() of the reply bytes that are due now; 0 when none. Never waits.
    std::size_t read(std::span<std::uint8_t> out);
    bool hasReply() const;

    // --- time ----------------------------------------------------------------------------------
    // Lets `ms` pass, running every transition that falls due, in order.
    void advance(std::uint64_t ms);
    std::uint64_t nowMs() const { return now_; }
    // The model time of the next transition, if one is pending (lets a bus of several printers
    // interleave their events in time order).
    std::optional<std::uint64_t> nextDueMs() const;
    // Presence changes since the last call, oldest first. The transport carries them out.
    std::vector<PresenceEvent> takePresenceEvents();

    // --- the fleet's hands ---------------------------------------------------------------------
    void unplug();  // pulled out now (a transfer in progress ends incomplete)
    void replug();  // plugged in again: normal mode (flash mode if it was pulled in flash mode)
    Faults& faults() { return config_.faults; }
    Timing& timing() { return config_.timing; }
    Config& config() { return config_; }

    // --- what it saw ---------------------------------------------------------------------------
    const std::vector<LogEntry>& log() const { return log_; }
    // The frames received, byte for byte, oldest first.
    std::vector<std::vector<std::uint8_t>> frames() const;
    std::vector<std::string> commands() const;
    std::uint64_t packageBytesReceived() const { return packageBytes_; }
    bool packageComplete() const { return packageComplete_; }
    std::optional<platform::Sha256::Digest> packageSha256() const { return packageDigest_; }
    // True/false once a complete package was compared with the expected digest.
    std::optional<bool> packageMatched() const { return packageMatched_; }

    static constexpr std::size_t kMaxPendingCommandBytes = 64 * 1024;

private:
    struct Pending {
        enum class What { Leave, Arrive, ReplyDue, SwitchOff } what;
        std::uint64_t atMs;
    };

    void schedule(Pending::What what, std::uint64_t delayMs);
    void runDue();
    void leave(std::string_view why, Mode next);
    void arrive(Mode mode);
    void takeCommandBytes(std::span<const std::uint8_t> bytes);
    void onCommand(std::string_view command);
    std::size_t takePackageBytes(std::span<const std::uint8_t> bytes);
    void scanPackageLayout(std::span<const std::uint8_t> bytes);
    void finishPackage();
    std::optional<std::uint64_t> unplugThreshold() const;
    std::uint64_t packageSize() const;
    void logEntry(LogEntry entry);

    Config config_;
    Mode mode_ = Mode::Normal;
    Mode unpluggedFrom_ = Mode::Normal;
    std::uint64_t appearance_ = 1;
    std::uint64_t now_ = 0;
    std::uint64_t idQueries_ = 0;
    bool flashSerialOverride_ = false;
    std::vector<Pending> pending_;
    std::vector<PresenceEvent> events_;
    std::vector<LogEntry> log_;

    std::vector<std::uint8_t> commandBytes_;  // normal mode: bytes not yet part of a whole frame
    std::string reply_;                       // due reply bytes not yet read
    std::string queuedReply_;                 // reply waiting for its delay

    // Flash-mode intake.
    platform::Sha256 sha_;
    std::uint64_t packageBytes_ = 0;
    bool packageComplete_ = false;
    std::optional<platform::Sha256::Digest> packageDigest_;
    std::optional<bool> packageMatched_;
    std::optional<std::uint64_t> layoutSize_;  // from the "F" line
    std::string layoutLine_;                   // the text line being read while no size is known
    bool layoutGaveUp_ = false;
};

// Helpers for tests and tools.
std::string toHex(std::span<const std::uint8_t> bytes);
// The id text that a printer of this identity and state answers (";S:" value of 20 characters
// with the state at characters 17-18).
std::string makeDeviceId(std::string_view manufacturer, std::string_view model,
                         std::string_view serial, std::optional<int> stateCode);

}  // namespace vprinter
