/*
 * Exercises the command channel to one printer on the fake bus. WriteCommandFrame wraps a command
 * in a PJL frame. Lib_SendFlashCommand checks the printer's state and then sends the set and
 * download frames. Lib_IsConnectionValid opens the current device path. ReadPrinterReply gathers
 * bytes into ReplyBuffer under timing rules. Each test selects the device with Use or
 * Lib_SetUSBDeviceFilePath before calling these. ScriptedPlatform swaps the device for one that
 * serves scripted chunks, and its reads advance the fake clock, so reply timing is tested without
 * real waits.
 */
#include <deque>
#include <thread>

#include "tests/printer/printer_test_support.h"

namespace {

using printer_test::PrinterConfig;
using printer_test::PrinterWithId;

// Copies the characters of `text` into a byte vector.
std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// The literals are split after each \x1b because the next character, 'E', is a hex digit and would
// otherwise join the escape.
const std::vector<std::uint8_t> kSetFrame = Bytes(
    "\x1b%-12345X@PJL ENTER LANGUAGE=PCL3GUI\n\x1b"
    "E\x1b%Pds2.set 79744, 1;exit;\x1b"
    "E\x1b%-12345X");
// The same frame around the 18-byte download command, so it is one byte longer than kSetFrame: 76
// bytes.
const std::vector<std::uint8_t> kDownloadFrame = Bytes(
    "\x1b%-12345X@PJL ENTER LANGUAGE=PCL3GUI\n\x1b"
    "E\x1b%Pudw.srec_download;exit;\x1b"
    "E\x1b%-12345X");

class Channel : public printer_test::PrinterLayerTest {};

TEST_F(Channel, FramesAreByteExact) {
    // Pins the frame sizes first, so a slip in the literals shows here before the frames are
    // compared.
    ASSERT_EQ(kSetFrame.size(), 75u);
    ASSERT_EQ(kDownloadFrame.size(), 76u);
    const auto id = fake.attachPrinter(PrinterConfig("A"));
    Use(fake.pathOf(id));
    const std::uint64_t slept = fake.sleptMs();
    // 1 means the frame went out.
    EXPECT_EQ(WriteCommandFrame("udw.srec_download;"), 1);
    EXPECT_EQ(fake.sleptMs() - slept, 200u);  // the printer gets its moment after each frame
    EXPECT_EQ(WriteCommandFrame("ds2.set 79744, 1;"), 1);
    // The fake printer records each frame it received, in arrival order.
    const auto frames = fake.printer(id).frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], kDownloadFrame);
    EXPECT_EQ(frames[1], kSetFrame);

    // 198 bytes fill the 256-byte frame buffer; one more does not fit and is not sent.
    EXPECT_EQ(WriteCommandFrame(std::string(198, 'c')), 1);
    // The wrapping costs 58 bytes (76 − 18). So 198 + 58 = 256 fills the buffer exactly, and 199
    // would need 257; the call returns 0 and the printer gets nothing.
    EXPECT_EQ(WriteCommandFrame(std::string(199, 'c')), 0);
    EXPECT_EQ(fake.printer(id).frames().size(), 3u);
    // The frame that fitted is exactly the full 256 bytes.
    EXPECT_EQ(fake.printer(id).frames()[2].size(), 256u);
}

// The frames report what the printer took into the counter the window watches for a stall: a
// write under way, then all of it, or the failure of a frame that did not go out.
TEST_F(Channel, CommandWritesReportTheBytesTaken) {
    // Records each progress callback as a (sent, total) pair, in call order.
    struct Recorded : platform::WriteProgress {
        void onProgress(std::uint64_t sent, std::uint64_t total) override {
            steps.emplace_back(sent, total);
        }
        void onWriteFailed() override { steps.emplace_back(0, 0); }  // (0, 0) marks it here
        std::vector<std::pair<std::uint64_t, std::uint64_t>> steps;
    } progress;
    using Steps = std::vector<std::pair<std::uint64_t, std::uint64_t>>;
    const auto id = fake.attachPrinter(PrinterConfig("A"));
    Use(fake.pathOf(id));
    // Installs the observer for command writes until it is cleared below.
    Lib_SetCommandWriteProgress(&progress);
    EXPECT_EQ(WriteCommandFrame("udw.srec_download;"), 1);
    // One report before writing (0 of 76) and one after it (all 76).
    EXPECT_EQ(progress.steps, (Steps{{0, 76}, {76, 76}}));

    // A frame the printer does not take until it is pulled out.
    progress.steps.clear();
    // Held writes wait without taking any byte.
    fake.holdWrites(id, true);
    // The write blocks while held, so it runs on its own thread; it is expected to fail.
    std::thread worker([] { EXPECT_EQ(WriteCommandFrame("ds2.set 79744, 1;"), 0); });
    // Waits until the write is actually held, so the unplug hits a write that is under way.
    while (fake.writesWaiting(id) == 0) {
        std::this_thread::yield();
    }
    fake.unplugPrinter(id);
    worker.join();
    // The start report for the 75-byte frame, then the failure.
    EXPECT_EQ(progress.steps, (Steps{{0, 75}, {0, 0}}));

    // With no observer installed, a successful write must report nothing.
    Lib_SetCommandWriteProgress(nullptr);
    progress.steps.clear();
    // The replug gives a new path, so the device is selected again.
    fake.replugPrinter(id);
    Use(fake.pathOf(id));
    fake.holdWrites(id, false);
    EXPECT_EQ(WriteCommandFrame("udw.srec_download;"), 1);
    EXPECT_TRUE(progress.steps.empty());
}

TEST_F(Channel, FlashCommandSendsBothFramesAndTakesTheReply) {
    const auto id = fake.attachPrinter(PrinterConfig("A", 3));  // manufacturing mode is let through
    Use(fake.pathOf(id));
    EXPECT_EQ(Lib_SendFlashCommand(), 1);
    auto& printer = fake.printer(id);
    ASSERT_EQ(printer.frames().size(), 2u);
    EXPECT_EQ(printer.frames()[0], kSetFrame);
    EXPECT_EQ(printer.frames()[1], kDownloadFrame);
    // The reply the printer had ready was taken by the flash command.
    EXPECT_FALSE(printer.hasReply());
    // The printer's configured reply to the set command must lead ReplyBuffer.
    const std::string reply = printer.config().setReply;
    EXPECT_EQ(std::string(ReplyBuffer.begin(),
                          ReplyBuffer.begin() + static_cast<std::ptrdiff_t>(reply.size())),
              reply);
}

// Only the state codes 0 and 3 let the command through; 1, 2, 0x30 and a missing state field are
// refused.
TEST_F(Channel, OnlyIdleOrManufacturingPrintersTakeCommands) {
    struct Case {
        vprinter::Config config;
        std::int32_t sent;
    };
    vprinter::Config noState = PrinterConfig("A");
    // The printer's device ID then carries no state field.
    noState.faults.noStateField = true;
    // Idle when asked before the first command, printing when asked before the second.
    vprinter::Config turnsBusy;
    turnsBusy.faults.idOverrides = {vprinter::makeDeviceId("NOL", "PKR6600u", "A", 0),
                                    vprinter::makeDeviceId("NOL", "PKR6600u", "A", 2)};
    const Case cases[] = {
        {PrinterConfig("A", 0), 1},
        {PrinterConfig("A", 3), 1},
        {PrinterConfig("A", 1), 0},
        {PrinterConfig("A", 2), 0},
        {PrinterConfig("A", 0x30), 0},
        {noState, 0},
        {turnsBusy, 0},
    };
    for (const Case& c : cases) {
        // A fresh platform per case, so no printer or open handle carries over between cases.
        platform::FakePlatform local;
        platform::ScopedPlatform scoped(local);
        const auto id = local.attachPrinter(c.config);
        Use(local.pathOf(id));
        EXPECT_EQ(Lib_SendFlashCommand(), c.sent);
        const auto& log = local.printer(id).log();
        // Stray bytes are counted too, so even partial output from a refused command fails the
        // check.
        const auto framesSeen =
            std::count_if(log.begin(), log.end(), [](const vprinter::LogEntry& e) {
                return e.kind == vprinter::LogEntry::Kind::FrameReceived ||
                       e.kind == vprinter::LogEntry::Kind::StrayBytes;
            });
        // A refused printer receives no byte at all; the one that turned busy only the first frame.
        EXPECT_EQ(framesSeen, c.sent == 1 ? 2 : (&c == &cases[6] ? 1 : 0));
    }
}

TEST_F(Channel, ConnectionValidOnlyWhileTheCurrentDeviceOpens) {
    EXPECT_EQ(Lib_IsConnectionValid(), 0);  // empty path
    const auto id = fake.attachPrinter(PrinterConfig("A"));
    Use(fake.pathOf(id));
    EXPECT_EQ(Lib_IsConnectionValid(), 1);
    EXPECT_EQ(Lib_IsConnectionValid(), 1);  // each test closes what it opened
    {
        // Another open takes the device exclusively, making it busy for the channel until this
        // block ends.
        platform::Error error;
        auto holder = fake.openDevice(fake.pathOf(id), platform::Access::ExclusiveWrite, &error);
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(Lib_IsConnectionValid(), 0);  // busy
        // A held device refuses the flash command as well.
        EXPECT_EQ(Lib_SendFlashCommand(), 0);
    }
    fake.unplugPrinter(id);
    EXPECT_EQ(Lib_IsConnectionValid(), 0);
    EXPECT_EQ(WriteCommandFrame("ds2.set 79744, 1;"), 0);
    EXPECT_EQ(ReadPrinterReply(), 0);
    // No frame reached the printer at any point in this test.
    EXPECT_TRUE(fake.printer(id).frames().empty());
}

// A device whose replies come at set times after it was opened, for the reply reader's timing.
class ScriptedPlatform : public platform::FakePlatform {
public:
    struct Chunk {
        std::uint32_t atMs;  // after the open
        std::string bytes;
    };
    // Consumed from the front; each chunk is due once its atMs has passed since the open.
    std::deque<Chunk> script;
    std::uint32_t readCostMs = 0;  // how long each read call blocks
    // Counts from 0, as `reads` is compared before it is incremented.
    int failAtRead = -1;           // this read call fails
    int reads = 0;
    std::uint32_t openedAt = 0;
    // ReplyTiming reads this to check when the reader stopped.
    std::uint32_t lastReadEndedAt = 0;

    // Ignores path, access and error; every open succeeds and restarts the script's clock.
    std::unique_ptr<platform::Device> openDevice(std::u16string_view, platform::Access,
                                                 platform::Error*) override {
        openedAt = tickMs();
        return std::make_unique<Device>(*this);
    }

private:
    // Writes and flush always succeed and the device-ID query always fails; only reads follow the
    // script.
    class Device : public platform::Device {
    public:
        explicit Device(ScriptedPlatform& p) : p_(p) {}
        bool writeAll(std::span<const std::uint8_t>, platform::Error*) override { return true; }
        std::ptrdiff_t queryDeviceId(std::span<std::uint8_t>, platform::Error*) override {
            return -1;
        }
        bool flush(platform::Error*) override { return true; }
        std::ptrdiff_t readSome(std::span<std::uint8_t> out, platform::Error*) override {
            // Charges the read's cost before checking the script, so bytes due during a slow read
            // are already available when it returns.
            p_.advance(p_.readCostMs);
            p_.lastReadEndedAt = p_.tickMs();
            if (p_.reads++ == p_.failAtRead) {
                return -1;
            }
            // Unsigned subtraction keeps this right across the tick wrap: opened at 0xFFFFFF00,
            // read at 0x100, elapsed is 0x200.
            const std::uint32_t elapsed = p_.tickMs() - p_.openedAt;
            if (p_.script.empty() || p_.script.front().atMs > elapsed) {
                // A chunk not yet due yields 0 bytes, not an error.
                return 0;
            }
            std::string& bytes = p_.script.front().bytes;
            // A chunk larger than `out` is served over several reads, and the remainder stays at
            // the front.
            const std::size_t n = std::min(out.size(), bytes.size());
            std::copy_n(bytes.begin(), n, out.begin());
            bytes.erase(0, n);
            if (bytes.empty()) {
                p_.script.pop_front();
            }
            return static_cast<std::ptrdiff_t>(n);
        }

    private:
        ScriptedPlatform& p_;
    };
};

TEST_F(Channel, ReplyTiming) {
    struct Case {
        const char* name;
        std::uint32_t startTick;
        std::uint32_t readCostMs;
        std::vector<ScriptedPlatform::Chunk> script;
        std::string expected;
    };
    // 256 ms before the 32-bit tick counter wraps.
    const std::uint32_t nearWrap = 0xFFFFFF00u;
    // In the gap case, 590 − 100 = 490 ms joins "cd", and 1200 − 590 = 610 ms ends the reply
    // before "ef". In the last case, 600 ms reads bring "b" 1200 ms after the open and it is still
    // kept.
    const Case cases[] = {
        {"nothing comes", 0, 0, {}, ""},
        {"first bytes just inside the second", 0, 0, {{990, "late"}}, "late"},
        {"first bytes too late", 0, 0, {{1100, "never"}}, ""},
        {"gap under 500 ms joins, over 500 ms ends",
         0,
         0,
         {{100, "ab"}, {590, "cd"}, {1200, "ef"}},
         "abcd"},
        {"the same across the tick counter's wrap",
         nearWrap,
         0,
         {{100, "ab"}, {590, "cd"}, {1200, "ef"}},
         "abcd"},
        {"slow reads: checked only between them", nearWrap, 700, {{1500, "x"}}, ""},
        {"slow reads that each bring bytes", 0, 600, {{0, "a"}, {0, "b"}}, "ab"},
    };
    for (const Case& c : cases) {
        ScriptedPlatform scripted;
        platform::ScopedPlatform scoped(scripted);
        scripted.setTick(c.startTick);
        scripted.readCostMs = c.readCostMs;
        scripted.script.assign(c.script.begin(), c.script.end());
        // The path is arbitrary, since ScriptedPlatform opens anything.
        Lib_SetUSBDeviceFilePath(1, u"scripted");
        const std::int32_t count = ReadPrinterReply();
        EXPECT_EQ(std::string(ReplyBuffer.begin(), ReplyBuffer.begin() + count), c.expected)
            << c.name;
        if (c.expected.empty()) {
            // Without bytes the reader gives up after the first read that ends past one second.
            const std::uint32_t waited = scripted.lastReadEndedAt - c.startTick;
            EXPECT_GT(waited, 1000u) << c.name;
            // For 700 ms reads the bound is 1000 + 700 + 10 = 1710 ms; for free reads it is 1020
            // ms.
            EXPECT_LE(waited, 1000u + std::max<std::uint32_t>(c.readCostMs, 10) + 10) << c.name;
        }
    }
}

TEST_F(Channel, ReplyBufferIsNeverOverrunAndAFailedReadEndsTheReply) {
    ScriptedPlatform scripted;
    platform::ScopedPlatform scoped(scripted);
    // Zeroing first makes sure the checked bytes come from this read.
    ReplyBuffer.fill(0);
    scripted.script = {{0, std::string(700, 'a')}, {0, std::string(700, 'b')}};
    Lib_SetUSBDeviceFilePath(1, u"scripted");
    // 700 'a' plus 324 'b' fill the 1024-byte buffer, and the reader stops there.
    ASSERT_EQ(ReadPrinterReply(), 1024);
    EXPECT_EQ(ReplyBuffer[699], 'a');
    EXPECT_EQ(ReplyBuffer[1023], 'b');
    // 700 − 324 = 376 'b' are left unread.
    EXPECT_EQ(scripted.script.front().bytes.size(), 376u);  // the rest stays on the device

    scripted.script = {{0, "xy"}, {0, "z"}};
    // Resetting the count makes failAtRead = 1 hit the second read of this reply, after "xy"; "z"
    // is never read.
    scripted.reads = 0;
    scripted.failAtRead = 1;
    EXPECT_EQ(ReadPrinterReply(), 2);
}

}  // namespace
