#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "access_cases.h"
#include "firmware/Transfer.h"

namespace {

constexpr std::u16string_view kPath = u"/dev/usb/lp0?bus=1&addr=12";

// A package of a few pieces whose bytes tell where they belong, with the line ends, carriage
// returns and zero bytes that a conversion would touch.
std::vector<std::uint8_t> makePackage(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    std::uint32_t x = 2463534242u;
    for (auto& b : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<std::uint8_t>(x);
    }
    using namespace std::string_view_literals;
    const std::string_view head = "SA27\nS00F\r\n\0F0493333C\n0\n"sv;
    std::copy_n(head.begin(), std::min(head.size(), size), bytes.begin());
    return bytes;
}

// The fake platform with one device at any path that records what reaches it.
class RecordingPlatform : public platform::FakePlatform {
public:
    std::vector<std::pair<std::u16string, platform::Access>> opens;
    std::vector<std::uint8_t> received;
    std::vector<std::size_t> writes;
    bool refuseOpen = false;
    std::optional<std::size_t> unplugAfter;  // bytes taken before the device goes away
    std::uint32_t bytesPerSecond = 0;        // 0: writes take no time; else each takes its time
    bool failFlush = false;
    bool flushed = false;
    int openNow = 0;

    std::unique_ptr<platform::Device> openDevice(std::u16string_view path, platform::Access access,
                                                 platform::Error* error) override {
        opens.emplace_back(path, access);
        if (refuseOpen) {
            *error = {EBUSY, "Device or resource busy"};
            return nullptr;
        }
        return std::make_unique<Device>(*this);
    }

private:
    class Device final : public platform::Device {
    public:
        explicit Device(RecordingPlatform& bus) : bus_(bus) { ++bus_.openNow; }
        ~Device() override { --bus_.openNow; }

        bool writeAll(std::span<const std::uint8_t> bytes, platform::Error* error) override {
            bus_.writes.push_back(bytes.size());
            std::size_t take = bytes.size();
            if (bus_.unplugAfter) {
                take = std::min(take, *bus_.unplugAfter - bus_.received.size());
            }
            bus_.received.insert(bus_.received.end(), bytes.begin(), bytes.begin() + take);
            if (bus_.bytesPerSecond > 0) {
                // A blocking write returns once the printer has taken the last of its bytes.
                bus_.advance(
                    static_cast<std::uint32_t>(std::uint64_t{take} * 1000 / bus_.bytesPerSecond));
            }
            if (take < bytes.size()) {
                *error = {ENODEV, "No such device"};
                return false;
            }
            return true;
        }
        std::ptrdiff_t readSome(std::span<std::uint8_t>, platform::Error*) override { return 0; }
        std::ptrdiff_t queryDeviceId(std::span<std::uint8_t>, platform::Error*) override {
            ADD_FAILURE() << "device id queried during a download";
            return -1;
        }
        bool flush(platform::Error* error) override {
            if (bus_.failFlush) {
                *error = {EIO, "Input/output error"};
                return false;
            }
            bus_.flushed = true;
            return true;
        }

    private:
        RecordingPlatform& bus_;
    };
};

// Records the operator's messages and what was still held while each was on screen.
struct RecordedMessages : firmware::TransferMessages {
    explicit RecordedMessages(RecordingPlatform& platform) : bus(platform) {}
    void showKey(const char* key) override {
        keys.emplace_back(key);
        heldDuringMessage = std::max(heldDuringMessage, bus.resourcesHeld() + bus.openNow);
    }
    void showText(std::u16string_view text) override {
        texts.emplace_back(text);
        heldDuringMessage = std::max(heldDuringMessage, bus.resourcesHeld() + bus.openNow);
    }
    RecordingPlatform& bus;
    std::vector<std::string> keys;
    std::vector<std::u16string> texts;
    int heldDuringMessage = 0;
};

struct RecordedProgress : platform::WriteProgress {
    void onProgress(std::uint64_t sent, std::uint64_t total) override {
        steps.emplace_back(sent, total);
    }
    void onWriteFailed() override { failedAfter = steps.size(); }
    std::vector<std::pair<std::uint64_t, std::uint64_t>> steps;
    std::optional<std::size_t> failedAfter;  // how many steps came before the failure
};

class TransferTest : public testing::Test {
protected:
    static constexpr std::size_t kSize = 3 * firmware::kMaxTransferPieceBytes + 12345;
    TransferTest() : scope_(bus), messages(bus) { bus.addResource(10, 111, package); }

    std::vector<std::uint8_t> package = makePackage(kSize);
    RecordingPlatform bus;

private:
    platform::ScopedPlatform scope_;

protected:
    RecordedMessages messages;
};

TEST_F(TransferTest, TheDeviceReceivesExactlyThePackage) {
    EXPECT_EQ(firmware::transferPackage(kPath, messages), 1);

    ASSERT_EQ(bus.opens.size(), 1u);
    EXPECT_EQ(bus.opens[0].first, kPath);
    EXPECT_EQ(bus.opens[0].second, platform::Access::ExclusiveWrite);
    EXPECT_TRUE(bus.received == package) << "bytes differ from the embedded package";
    EXPECT_TRUE(bus.flushed);
    // A printer that takes each piece at once gets pieces twice as large each time, up to the
    // largest, which keep the printer driver busy; only the tail is shorter.
    std::vector<std::size_t> expected;
    std::size_t left = kSize;
    for (std::size_t piece = firmware::kFirstTransferPieceBytes; left > 0;
         piece = std::min(piece * 2, firmware::kMaxTransferPieceBytes)) {
        expected.push_back(std::min(piece, left));
        left -= expected.back();
    }
    EXPECT_EQ(bus.writes, expected);
    EXPECT_TRUE(messages.keys.empty());
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(bus.openNow, 0);
    EXPECT_EQ(bus.resourcesHeld(), 0);
}

TEST_F(TransferTest, ProgressClimbsToTheTotal) {
    RecordedProgress progress;
    platform::WriteCounter counter;
    ASSERT_EQ(firmware::transferPackage(kPath, messages, &progress), 1);
    ASSERT_EQ(firmware::transferPackage(kPath, messages, &counter), 1);

    ASSERT_GE(progress.steps.size(), 2u);
    EXPECT_EQ(progress.steps.front().first, 0u);
    for (std::size_t i = 0; i < progress.steps.size(); ++i) {
        EXPECT_EQ(progress.steps[i].second, kSize);
        if (i > 0) {
            EXPECT_GT(progress.steps[i].first, progress.steps[i - 1].first);
        }
    }
    EXPECT_EQ(progress.steps.back().first, kSize);
    EXPECT_EQ(counter.sent(), kSize);
    EXPECT_EQ(counter.total(), kSize);
}

// The window tells the operator that a printer takes no data after 15 s without progress, and
// progress moves once per write: a printer that takes data, however slowly (down to 4 KB/s), moves
// it well within that; a fast one gets the largest pieces.
struct PaceCase {
    const char* name;
    std::uint32_t bytesPerSecond;
    std::size_t largestPiece;  // of a quarter of a megabyte
};
const PaceCase kPaceCases[] = {
    {"FourKilobytesPerSecond", 4'000, 16u << 10},       // the first piece; then 8 KiB, 2 s each
    {"FortyKilobytesPerSecond", 40'000, 64u << 10},     // 1.6 s each
    {"FourMegabytesPerSecond", 4'000'000, 128u << 10},  // doubling all the way
};

class PaceTest : public TransferTest, public testing::WithParamInterface<PaceCase> {};

TEST_P(PaceTest, ProgressMovesWellWithinTheStallLimit) {
    constexpr std::uint32_t kStallMs = 15000;  // the window's stall line
    bus.bytesPerSecond = GetParam().bytesPerSecond;
    struct Timed : platform::WriteProgress {
        explicit Timed(platform::Platform& p) : os(p) {}
        void onProgress(std::uint64_t, std::uint64_t) override {
            const std::uint32_t now = os.tickMs();
            if (seen) {
                longestMs = std::max(longestMs, now - last);
            }
            seen = true;
            last = now;
        }
        platform::Platform& os;
        bool seen = false;
        std::uint32_t last = 0;
        std::uint32_t longestMs = 0;
    } timed(bus);
    // A quarter of a megabyte is enough to settle at a slow printer's pace.
    package.resize(std::size_t{256} << 10);
    bus.addResource(10, 111, package);

    ASSERT_EQ(firmware::transferPackage(kPath, messages, &timed), 1);

    EXPECT_LE(timed.longestMs, firmware::kSlowPieceMs * 2);
    EXPECT_LT(timed.longestMs, kStallMs);
    EXPECT_TRUE(bus.received == package);
    EXPECT_EQ(*std::max_element(bus.writes.begin(), bus.writes.end()), GetParam().largestPiece);
}

INSTANTIATE_TEST_SUITE_P(Paces, PaceTest, testing::ValuesIn(kPaceCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The transfer runs on a worker while the window reads the counter (run it under ThreadSanitizer).
TEST_F(TransferTest, RunsOnAWorkerWhileAnotherThreadReadsTheCounter) {
    platform::WriteCounter counter;
    std::int32_t result = -1;
    std::thread worker([&] { result = firmware::transferPackage(kPath, messages, &counter); });
    std::uint64_t seen = 0;
    bool monotonic = true;
    for (int i = 0; i < 1000; ++i) {
        const std::uint64_t now = counter.sent();
        monotonic = monotonic && now >= seen;
        seen = now;
    }
    worker.join();
    EXPECT_TRUE(monotonic);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(counter.sent(), kSize);
    EXPECT_TRUE(bus.received == package);
}

TEST_F(TransferTest, ADeviceThatDoesNotOpenEndsSilently) {
    bus.refuseOpen = true;
    EXPECT_EQ(firmware::transferPackage(kPath, messages), 0);
    EXPECT_EQ(bus.opens.size(), 1u);
    EXPECT_TRUE(messages.keys.empty());
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(bus.resourcesHeld(), 0);
}

TEST_F(TransferTest, AnUnplugMidwayShowsTheSystemTextAfterLettingGo) {
    bus.unplugAfter = firmware::kMaxTransferPieceBytes + firmware::kMaxTransferPieceBytes / 2;
    RecordedProgress progress;
    EXPECT_EQ(firmware::transferPackage(kPath, messages, &progress), 0);
    // The write is over before the operator reads why: the window shows no stall meanwhile. The
    // progress counts the pieces taken whole: 16 + 32 + ... + 512 KiB, the next one failed.
    EXPECT_EQ(progress.failedAfter, progress.steps.size());
    EXPECT_EQ(progress.steps.back().first, firmware::kMaxTransferPieceBytes - (16u << 10));

    EXPECT_EQ(messages.texts, std::vector<std::u16string>{u"No such device"});
    EXPECT_TRUE(messages.keys.empty());
    EXPECT_EQ(messages.heldDuringMessage, 0) << "device or package still held during the message";
    EXPECT_FALSE(bus.flushed);
    ASSERT_EQ(bus.received.size(), *bus.unplugAfter);
    EXPECT_TRUE(std::equal(bus.received.begin(), bus.received.end(), package.begin()));
    EXPECT_EQ(bus.writes.size(), 7u) << "went on writing after the failure";
}

TEST_F(TransferTest, AFailedFlushIsAFailedTransfer) {
    bus.failFlush = true;
    EXPECT_EQ(firmware::transferPackage(kPath, messages), 0);
    EXPECT_EQ(messages.texts, std::vector<std::u16string>{u"Input/output error"});
    EXPECT_EQ(messages.heldDuringMessage, 0);
}

TEST_F(TransferTest, NothingEscapesAndTheFailureIsTold) {
    struct ThrowingProgress : platform::WriteProgress {
        void onProgress(std::uint64_t sent, std::uint64_t) override {
            if (sent > 0) {
                throw std::runtime_error("progress display gone");
            }
        }
    } progress;
    EXPECT_EQ(firmware::transferPackage(kPath, messages, &progress), 0);
    EXPECT_EQ(messages.texts, std::vector<std::u16string>{u"progress display gone"});
    EXPECT_EQ(messages.heldDuringMessage, 0);

    // Even a message dialog that fails: the system box has the last word.
    struct BrokenDialog : firmware::TransferMessages {
        void showKey(const char*) override { throw std::runtime_error("dialog broke"); }
        void showText(std::u16string_view) override { throw std::runtime_error("dialog broke"); }
    } broken;
    platform::FakePlatform empty;
    platform::ScopedPlatform scope(empty);
    EXPECT_EQ(firmware::transferPackage(kPath, broken), 0);
    ASSERT_EQ(empty.errorBoxes().size(), 1u);
    EXPECT_EQ(empty.errorBoxes()[0].caption, u"FDU Tool");
    EXPECT_EQ(empty.errorBoxes()[0].text, u"dialog broke");
}

// Every failing access step: its message where it has one, no device opened, nothing held.
class TransferAccessTest : public testing::TestWithParam<firmware_test::AccessCase> {};

TEST_P(TransferAccessTest, AFailedAccessOpensNothing) {
    const auto& c = GetParam();
    RecordingPlatform bus;
    platform::ScopedPlatform scope(bus);
    firmware_test::arrange(bus, c, makePackage(c.size));
    RecordedMessages messages(bus);

    EXPECT_EQ(firmware::transferPackage(kPath, messages), 0);
    EXPECT_TRUE(bus.opens.empty());
    if (c.expectedKey == nullptr) {
        EXPECT_TRUE(messages.keys.empty());
    } else {
        EXPECT_EQ(messages.keys, std::vector<std::string>{c.expectedKey});
    }
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(messages.heldDuringMessage, 0);
    EXPECT_EQ(bus.resourcesHeld(), 0);
}

INSTANTIATE_TEST_SUITE_P(Steps, TransferAccessTest,
                         testing::ValuesIn(firmware_test::failingAccessCases()),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
