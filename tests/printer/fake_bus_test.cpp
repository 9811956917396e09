/*
 * Tests FakePlatform's simulated bus on its own. It covers one open at a time per printer
 * appearance, and handles that fail once their appearance is unplugged. It also covers held writes
 * across threads, listing by minor number, device watchers, and a clock that drives the virtual
 * printers' timed behaviour. Paths read fake:lpN?gen=G. A replug keeps the node but takes a new
 * generation, so old paths no longer open. Every test builds its own FakePlatform directly,
 * without installing it as the current platform.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/fake/FakePlatform.h"

namespace {

using platform::Access;
using platform::Error;

// A view over the string's characters, not a copy; the string must outlive the span.
std::span<const std::uint8_t> AsBytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

bool Readable(platform::WaitHandle handle) {
    return platform::FakePlatform::isReady(handle);
}

// Walks the interface list until pathAt reports NoMore; each path is read up to its first zero
// unit in the zero-filled buffer.
std::vector<std::u16string> Listed(platform::FakePlatform& fake) {
    std::vector<std::u16string> out;
    auto list = fake.listPrinterInterfaces();
    std::array<char16_t, 256> path{};
    for (std::size_t i = 0; list->pathAt(i, path) != platform::InterfaceList::Entry::NoMore; ++i) {
        out.emplace_back(path.data());
    }
    return out;
}

TEST(FakeBus, OneOpenAtATimeAndHandlesDieWithTheirAppearance) {
    platform::FakePlatform fake;
    const auto id = fake.attachPrinter();
    const std::u16string path = fake.pathOf(id);
    Error error;
    auto first = fake.openDevice(path, Access::SharedReadWrite, &error);
    ASSERT_NE(first, nullptr);
    // Even a second, exclusive open is refused while the first handle lives, with EBUSY.
    EXPECT_EQ(fake.openDevice(path, Access::ExclusiveWrite, &error), nullptr);
    EXPECT_EQ(error.code, EBUSY);
    // Dropping the first handle frees the appearance for a new open.
    first.reset();
    auto second = fake.openDevice(path, Access::ExclusiveWrite, &error);
    ASSERT_NE(second, nullptr);

    fake.unplugPrinter(id);
    // A handle to an unplugged appearance fails writes with ENODEV.
    EXPECT_FALSE(second->writeAll(AsBytes("x"), &error));
    EXPECT_EQ(error.code, ENODEV);
    std::array<std::uint8_t, 8> buf{};
    // Reads and device-ID queries fail with -1.
    EXPECT_EQ(second->readSome(buf, &error), -1);
    EXPECT_EQ(second->queryDeviceId(buf, &error), -1);

    fake.replugPrinter(id);
    EXPECT_NE(fake.pathOf(id), path);  // same node, new appearance
    // The old path belongs to the gone appearance and opens nothing.
    EXPECT_EQ(fake.openDevice(path, Access::SharedReadWrite, &error), nullptr);
    auto third = fake.openDevice(fake.pathOf(id), Access::SharedReadWrite, &error);
    ASSERT_NE(third, nullptr);
    second.reset();  // a dead handle closing does not free the new appearance's open
    // The third handle still holds the new appearance.
    EXPECT_EQ(fake.openDevice(fake.pathOf(id), Access::SharedReadWrite, &error), nullptr);
}

// Spins until `done()`, for a condition another thread brings about (a few seconds at most).
template <typename Done>
bool Eventually(Done done) {
    // Polls up to 5000 times, 1 ms apart.
    for (int i = 0; i < 5000 && !done(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Checks once more, so a condition met on the last sleep still counts.
    return done();
}

// A printer that stops taking data: its writes wait, taking nothing, until the test passes them
// or lifts the hold, while the clock and the bus go on; unplugging it fails the waiting write.
TEST(FakeBus, HeldWritesWaitUntilPassedReleasedOrUnplugged) {
    platform::FakePlatform fake;
    const auto id = fake.attachPrinter();
    Error error;
    auto device = fake.openDevice(fake.pathOf(id), Access::SharedReadWrite, &error);
    ASSERT_NE(device, nullptr);
    fake.holdWrites(id, true);
    std::atomic<int> written{0};
    std::thread writer([&] {
        for (const char* piece : {"a", "b", "c"}) {
            // With no Error to fill, a failed write simply ends the thread.
            if (!device->writeAll(AsBytes(piece), nullptr)) {
                return;
            }
            ++written;
        }
    });
    // The first piece must be held before the test goes on.
    ASSERT_TRUE(Eventually([&] { return fake.writesWaiting(id) == 1; }));
    fake.advance(60000);  // time goes on meanwhile, and nothing was taken
    EXPECT_EQ(written, 0);
    EXPECT_EQ(fake.writesWaiting(id), 1u);

    fake.passWrites(id);  // one goes through, the next waits again
    ASSERT_TRUE(Eventually([&] { return written == 1 && fake.writesWaiting(id) == 1; }));
    fake.holdWrites(id, false);  // the rest flows
    writer.join();
    EXPECT_EQ(written, 3);
    EXPECT_EQ(fake.writesWaiting(id), 0u);

    // A held write whose printer is pulled out fails as a write to an unplugged printer does.
    fake.holdWrites(id, true);
    platform::Error failed;
    bool ok = true;
    // The write blocks while held, so it runs on its own thread.
    std::thread stuck([&] { ok = device->writeAll(AsBytes("d"), &failed); });
    ASSERT_TRUE(Eventually([&] { return fake.writesWaiting(id) == 1; }));
    fake.unplugPrinter(id);
    stuck.join();
    EXPECT_FALSE(ok);
    EXPECT_EQ(failed.code, ENODEV);
    // The failed write no longer counts as waiting.
    EXPECT_EQ(fake.writesWaiting(id), 0u);
}

TEST(FakeBus, ListsByMinorAndWatchersSeeEveryChange) {
    platform::FakePlatform fake;
    auto watcher = fake.watchDevices();
    ASSERT_NE(watcher, nullptr);
    // Nothing has changed yet, so the handle is not signalled.
    EXPECT_FALSE(Readable(watcher->waitHandle()));
    const auto a = fake.attachPrinter();
    const auto b = fake.attachPrinter();
    EXPECT_TRUE(Readable(watcher->waitHandle()));
    // Returns true when changes were pending and clears the signal.
    EXPECT_TRUE(watcher->drain());
    EXPECT_FALSE(Readable(watcher->waitHandle()));
    // The generation counts appearances across the whole bus: first 1, then 2.
    EXPECT_EQ(Listed(fake), (std::vector<std::u16string>{u"fake:lp0?gen=1", u"fake:lp1?gen=2"}));

    fake.unplugPrinter(a);
    EXPECT_TRUE(watcher->drain());
    const auto c = fake.attachPrinter();  // takes the lowest free minor
    EXPECT_EQ(fake.pathOf(c), u"fake:lp0?gen=3");
    EXPECT_EQ(Listed(fake), (std::vector<std::u16string>{u"fake:lp0?gen=3", u"fake:lp1?gen=2"}));
    // Two attaches, one unplug and one more attach make 4.
    EXPECT_EQ(fake.presenceChanges(), 4u);
    (void)b;
}

TEST(FakeBus, TheClockDrivesThePrinters) {
    platform::FakePlatform fake;
    vprinter::Config config;
    config.timing.leaveDelayMs = 1000;
    config.timing.restartDelayMs = 4000;
    const auto id = fake.attachPrinter(config);
    Error error;
    {
        auto device = fake.openDevice(fake.pathOf(id), Access::SharedReadWrite, &error);
        // The download frame makes the printer leave after leaveDelayMs and return in flash mode
        // after restartDelayMs.
        ASSERT_TRUE(device->writeAll(AsBytes("\x1b%-12345X@PJL ENTER LANGUAGE=PCL3GUI\n\x1b"
                                             "E\x1b%Pudw.srec_download;exit;"
                                             "\x1b"
                                             "E\x1b%-12345X"),
                                     &error));
    }
    fake.setTick(0xFFFFFFF0u);  // placing the counter does not move the printers' time
    EXPECT_FALSE(fake.pathOf(id).empty());
    // Sleeping moves the printers' time: 999 ms is not yet the leave delay.
    fake.sleepMs(999);
    EXPECT_FALSE(fake.pathOf(id).empty());
    // A plain advance moves it too; at exactly 1000 ms the printer has gone.
    fake.advance(1);
    EXPECT_TRUE(fake.pathOf(id).empty());
    fake.sleepMs(4000);
    // Back in the lowest free minor under the next generation.
    EXPECT_EQ(fake.pathOf(id), u"fake:lp0?gen=2");
    EXPECT_EQ(fake.withPrinter(id, [](vprinter::VirtualPrinter& p) { return p.mode(); }),
              vprinter::Mode::Flash);
}

TEST(FakeBus, SlowWritesTakeTheirTime) {
    platform::FakePlatform fake;
    vprinter::Config config;
    config.timing.writeBytesPerSecond = 100;
    const auto id = fake.attachPrinter(config);
    Error error;
    auto device = fake.openDevice(fake.pathOf(id), Access::SharedReadWrite, &error);
    ASSERT_TRUE(device->writeAll(AsBytes(std::string(250, 'x')), &error));
    // 250 bytes at 100 bytes per second take 2500 ms of clock.
    EXPECT_EQ(fake.tickMs(), 2500u);
    // The write moves the clock without counting as a sleep.
    EXPECT_EQ(fake.sleptMs(), 0u);
}

}  // namespace
