// The package's transfer through the real Linux backend to a printer that takes it slowly, in
// real time: usblp's blocking write returns only once the printer has taken all of it, so the
// window's progress (and its line "Printer takes no data" after 15 s without a byte) moves once
// per write. A printer that takes data, however slowly, must never look like one that stopped.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "firmware/Transfer.h"
#include "platform/Platform.h"
#include "tests/linux/testbed_paths.h"
#include "tools/support/ForwardingPlatform.h"
#include "tools/umockdev/UsblpTestbed.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using vprinter::UsblpTestbed;

// The real Linux platform with a package of this test's own as the embedded one.
class WithPackage final : public platform::ForwardingPlatform {
public:
    explicit WithPackage(std::vector<std::uint8_t> package)
        : ForwardingPlatform(platform::native()), package_(std::move(package)) {}

    platform::ModuleHandle ownModule() override { return this; }
    platform::ResourceHandle findResource(platform::ModuleHandle, int type, int id) override {
        return type == platform::kResourceTypeRcData && id == 111 ? package_.data() : nullptr;
    }
    platform::ResourceHandle loadResource(platform::ModuleHandle,
                                          platform::ResourceHandle found) override {
        return found;
    }
    std::size_t sizeofResource(platform::ModuleHandle, platform::ResourceHandle) override {
        return package_.size();
    }
    const std::uint8_t* lockResource(platform::ResourceHandle loaded) override {
        return static_cast<const std::uint8_t*>(loaded);
    }
    void freeResource(platform::ResourceHandle) override {}

private:
    std::vector<std::uint8_t> package_;
};

struct Silent final : firmware::TransferMessages {
    void showKey(const char*) override {}
    void showText(std::u16string_view) override {}
};

// When each report of progress came, as the window's poll would see the counter change.
class Timeline final : public platform::WriteProgress {
public:
    void onProgress(std::uint64_t sent, std::uint64_t) override {
        std::lock_guard lock(mutex_);
        if (!last_ || sent != *last_) {
            changes_.push_back(Clock::now());
            last_ = sent;
        }
    }
    // The longest time the count stood still, up to `until`.
    Clock::duration longestStill(Clock::time_point until) const {
        std::lock_guard lock(mutex_);
        Clock::duration longest{};
        for (std::size_t i = 1; i < changes_.size(); ++i) {
            longest = std::max(longest, changes_[i] - changes_[i - 1]);
        }
        if (!changes_.empty()) {
            longest = std::max(longest, until - changes_.back());
        }
        return longest;
    }
    std::size_t changes() const {
        std::lock_guard lock(mutex_);
        return changes_.size();
    }

private:
    mutable std::mutex mutex_;
    std::vector<Clock::time_point> changes_;
    std::optional<std::uint64_t> last_;
};

TEST(SlowTransferOnLinux, APrinterTakingFortyKilobytesASecondMovesTheProgressWellWithin15s) {
    UsblpTestbed bed(UsblpTestbed::Options{.clock = UsblpTestbed::Clock::RealTime});
    vprinter::Config config;
    config.timing.leaveDelayMs = 0;
    config.timing.restartDelayMs = 0;
    const auto id = bed.addPrinter(config);
    // Into flash mode, as the switch would bring it there; then slow.
    bed.withPrinter(id, [](vprinter::VirtualPrinter& p) {
        p.write(testbed_paths::frame("udw.srec_download;"));
    });
    ASSERT_TRUE(bed.waitUntil(
        [&] {
            return bed.appearance(id).has_value() &&
                   bed.withPrinter(id, [](vprinter::VirtualPrinter& p) {
                       return p.mode() == vprinter::Mode::Flash;
                   });
        },
        10s));
    bed.withPrinter(id, [](vprinter::VirtualPrinter& p) {
        p.timing().writeBytesPerSecond = 40'000;
    });

    WithPackage platform(std::vector<std::uint8_t>(std::size_t{2} << 20, 'S'));
    const platform::ScopedPlatform scope(platform);
    const std::u16string path = testbed_paths::pathOf(*bed.appearance(id));
    Timeline timeline;
    Silent messages;
    std::int32_t result = -1;
    std::thread worker(
        [&] { result = firmware::transferPackage(path, messages, &timeline); });

    // Longer than the window waits before it says the printer takes no data.
    std::this_thread::sleep_for(16s);
    const Clock::time_point observed = Clock::now();
    bed.unplug(id);  // the way out of a write that would take almost a minute
    worker.join();

    EXPECT_EQ(result, 0);
    EXPECT_GE(timeline.changes(), 5u);
    EXPECT_LT(timeline.longestStill(observed), 5s)
        << std::chrono::duration_cast<std::chrono::milliseconds>(timeline.longestStill(observed))
               .count()
        << " ms without progress";
}

}  // namespace
