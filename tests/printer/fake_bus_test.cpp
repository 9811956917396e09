#include <gtest/gtest.h>

#include <string>

#include "platform/fake/FakePlatform.h"

namespace {

using platform::Access;
using platform::Error;

std::span<const std::uint8_t> AsBytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

bool Readable(platform::WaitHandle handle) {
    return platform::FakePlatform::isReady(handle);
}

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
    EXPECT_EQ(fake.openDevice(path, Access::ExclusiveWrite, &error), nullptr);
    EXPECT_EQ(error.code, EBUSY);
    first.reset();
    auto second = fake.openDevice(path, Access::ExclusiveWrite, &error);
    ASSERT_NE(second, nullptr);

    fake.unplugPrinter(id);
    EXPECT_FALSE(second->writeAll(AsBytes("x"), &error));
    EXPECT_EQ(error.code, ENODEV);
    std::array<std::uint8_t, 8> buf{};
    EXPECT_EQ(second->readSome(buf, &error), -1);
    EXPECT_EQ(second->queryDeviceId(buf, &error), -1);

    fake.replugPrinter(id);
    EXPECT_NE(fake.pathOf(id), path);  // same node, new appearance
    EXPECT_EQ(fake.openDevice(path, Access::SharedReadWrite, &error), nullptr);
    auto third = fake.openDevice(fake.pathOf(id), Access::SharedReadWrite, &error);
    ASSERT_NE(third, nullptr);
    second.reset();  // a dead handle closing does not free the new appearance's open
    EXPECT_EQ(fake.openDevice(fake.pathOf(id), Access::SharedReadWrite, &error), nullptr);
}

TEST(FakeBus, ListsByMinorAndWatchersSeeEveryChange) {
    platform::FakePlatform fake;
    auto watcher = fake.watchDevices();
    ASSERT_NE(watcher, nullptr);
    EXPECT_FALSE(Readable(watcher->waitHandle()));
    const auto a = fake.attachPrinter();
    const auto b = fake.attachPrinter();
    EXPECT_TRUE(Readable(watcher->waitHandle()));
    EXPECT_TRUE(watcher->drain());
    EXPECT_FALSE(Readable(watcher->waitHandle()));
    EXPECT_EQ(Listed(fake), (std::vector<std::u16string>{u"fake:lp0?gen=1", u"fake:lp1?gen=2"}));

    fake.unplugPrinter(a);
    EXPECT_TRUE(watcher->drain());
    const auto c = fake.attachPrinter();  // takes the lowest free minor
    EXPECT_EQ(fake.pathOf(c), u"fake:lp0?gen=3");
    EXPECT_EQ(Listed(fake), (std::vector<std::u16string>{u"fake:lp0?gen=3", u"fake:lp1?gen=2"}));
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
        ASSERT_TRUE(device->writeAll(AsBytes("\x1b%-12345X@PJL ENTER LANGUAGE=PCL3GUI\n\x1b"
                                             "E\x1b%Pudw.srec_download;exit;"
                                             "\x1b"
                                             "E\x1b%-12345X"),
                                     &error));
    }
    fake.setTick(0xFFFFFFF0u);  // placing the counter does not move the printers' time
    EXPECT_FALSE(fake.pathOf(id).empty());
    fake.sleepMs(999);
    EXPECT_FALSE(fake.pathOf(id).empty());
    fake.advance(1);
    EXPECT_TRUE(fake.pathOf(id).empty());
    fake.sleepMs(4000);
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
    EXPECT_EQ(fake.tickMs(), 2500u);
    EXPECT_EQ(fake.sleptMs(), 0u);
}

}  // namespace
