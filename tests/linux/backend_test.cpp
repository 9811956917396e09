// The Linux platform (libudev enumeration, open with the identity check, the usblp ioctls, read,
// write, the udev monitor) against virtual printers that the kernel would not tell apart from
// real ones.
#include <gtest/gtest.h>

#include <poll.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "tests/linux/testbed_paths.h"
#include "tools/umockdev/UsblpTestbed.h"
#include "platform/Sha256.h"

namespace {

using platform::Access;
using platform::Error;
using platform::InterfaceList;
using vprinter::UsblpTestbed;

using testbed_paths::frame;
using testbed_paths::pathOf;
using testbed_paths::u16;

vprinter::Config printerConfig(std::string serial) {
    vprinter::Config config;
    config.identity.serial = std::move(serial);
    return config;
}

class LinuxBackend : public testing::Test {
protected:
    platform::Platform& os = platform::native();
    UsblpTestbed bed;

    // Walks the list from index 0 until NoMore, copying each path through a fixed buffer. A null
    // list fails the test and yields an empty vector, so callers compare against nothing instead
    // of crashing.
    std::vector<std::u16string> listPaths() {
        std::vector<std::u16string> paths;
        auto list = os.listPrinterInterfaces();
        EXPECT_NE(list, nullptr);
        if (list == nullptr) {
            return paths;
        }
        // Holds 255 characters plus the terminator that pathAt writes. The fit test below shows a
        // buffer must have room for the path's length plus one.
        std::array<char16_t, 256> buffer{};
        for (std::size_t i = 0;; ++i) {
            const auto entry = list->pathAt(i, buffer);
            if (entry == InterfaceList::Entry::NoMore) {
                break;
            }
            EXPECT_EQ(entry, InterfaceList::Entry::Ok) << i;
            paths.emplace_back(buffer.data());
        }
        return paths;
    }

    // The path the platform is expected to list for the printer where it sits now. An unplugged
    // printer fails the test and gives the empty string, which openDevice rejects as malformed.
    std::u16string pathOf(UsblpTestbed::PrinterId id) {
        const auto where = bed.appearance(id);
        EXPECT_TRUE(where.has_value());
        // Qualified so that lookup skips this member and reaches the free helper of the same name.
        return where ? ::pathOf(*where) : std::u16string();
    }

    // Sends the flash-mode command and lets the printer restart.
    void switchToFlashMode(UsblpTestbed::PrinterId id) {
        Error error;
        auto device = os.openDevice(pathOf(id), Access::SharedReadWrite, &error);
        ASSERT_NE(device, nullptr) << error.message;
        ASSERT_TRUE(device->writeAll(frame("udw.srec_download;"), &error)) << error.message;
        // The handle is released before the restart. While a handle is held, every further open
        // fails as busy, as a test below shows.
        device.reset();
        // The clock is manual, so the printer only leaves and comes back because of this advance.
        bed.advance(60'000 - 1);  // well past leaving and coming back, before switching off
        // An ASSERT here ends only this helper. The calling test goes on with the failure
        // recorded.
        ASSERT_EQ(bed.withPrinter(id, [](auto& p) { return p.mode(); }), vprinter::Mode::Flash);
    }
};

// Seven printers take lp0 to lp6. Unplugging the second frees minor 1, which the newcomer takes.
// The expected order is then lp0, the newcomer, lp2 to lp6: it is sorted by minor, not by port.
TEST_F(LinuxBackend, ListsEveryPrinterByMinorWithItsBusAndAddress) {
    std::vector<UsblpTestbed::PrinterId> ids;
    for (int i = 0; i < 7; ++i) {
        ids.push_back(bed.addPrinter(printerConfig("SN" + std::to_string(i))));
    }
    // The second printer goes; a newcomer takes its lp1, but hangs on a later port (sysfs lists
    // it last): the order still follows the minors.
    bed.unplug(ids[1]);
    const auto newcomer = bed.addPrinter(printerConfig("SN7"));
    ASSERT_EQ(bed.appearance(newcomer)->minor, 1u);

    std::vector<std::u16string> expected;
    for (auto id : {ids[0], newcomer, ids[2], ids[3], ids[4], ids[5], ids[6]}) {
        expected.push_back(pathOf(id));
    }
    EXPECT_EQ(listPaths(), expected);
    // The listed form is the node, then "?bus=" and "&addr=" with the printer's current USB
    // address.
    EXPECT_EQ(expected[1],
              u"/dev/usb/lp1?bus=1&addr=" + u16(std::to_string(bed.appearance(newcomer)->address)));
}

// The path returned for index 0 by one list is tried against buffers of two sizes in another.
TEST_F(LinuxBackend, AnEntryThatDoesNotFitIsUnavailableAndTheListEnds) {
    bed.addPrinter();
    auto list = os.listPrinterInterfaces();
    ASSERT_NE(list, nullptr);
    const std::u16string path = listPaths().at(0);
    std::vector<char16_t> exact(path.size() + 1, u'x');
    // Exactly path length plus one fits.
    EXPECT_EQ(list->pathAt(0, exact), InterfaceList::Entry::Ok);
    EXPECT_EQ(std::u16string(exact.data()), path);
    std::vector<char16_t> tooSmall(path.size(), u'x');  // no room for the terminator
    EXPECT_EQ(list->pathAt(0, tooSmall), InterfaceList::Entry::Unavailable);
    // With one printer, index 1 is already past the end.
    EXPECT_EQ(list->pathAt(1, exact), InterfaceList::Entry::NoMore);
}

TEST_F(LinuxBackend, NoPrintersIsAnEmptyList) {
    EXPECT_TRUE(listPaths().empty());
}

// The guard that keeps these tests off real printers: every node the driver can hand out resolves
// inside the testbed, printer or not (an empty minor's node there answers as a gone device does).
TEST_F(LinuxBackend, AnEmptyMinorNeverReachesOutsideTheTestbed) {
    // No printer is added, yet each well-formed path for lp0 to lp15 fails with ENODEV, not
    // EINVAL. The syntax is accepted and the node answers as gone.
    for (int minor = 0; minor < 16; ++minor) {
        Error error;
        const std::u16string path = u"/dev/usb/lp" + u16(std::to_string(minor)) + u"?bus=1&addr=2";
        EXPECT_EQ(os.openDevice(path, Access::SharedReadWrite, &error), nullptr);
        EXPECT_EQ(error.code, ENODEV) << minor;
    }
}

TEST_F(LinuxBackend, MalformedPathsDoNotOpen) {
    const auto id = bed.addPrinter();
    const std::u16string good = pathOf(id);
    const auto where = *bed.appearance(id);
    const std::u16string addr = u16(std::to_string(where.address));
    // Every rejected case is wrong only in its syntax. Examples: missing or reordered keys,
    // leading zeros or a sign, trailing or extra text, a zero bus or address, address 128, a ".."
    // detour, a negative minor, another node, or an embedded NUL. 4294967298 is 2^32 + 2, so a
    // parser that truncated to 32 bits would read it as addr=2.
    for (const std::u16string& path : std::vector<std::u16string>{
             u"", u"/dev/usb/lp0", u"/dev/usb/lp0?bus=1", u"/dev/usb/lp0?addr=" + addr + u"&bus=1",
             u"/dev/usb/lp00?bus=1&addr=" + addr, u"/dev/usb/lp0?bus=01&addr=" + addr,
             u"/dev/usb/lp0?bus=1&addr=+" + addr, u"/dev/usb/lp0?bus=1&addr=" + addr + u" ",
             u"/dev/usb/lp0?bus=1&addr=" + addr + u"&x=1", u"/dev/usb/lp0?bus=1&addr=0",
             u"/dev/usb/lp0?bus=0&addr=" + addr, u"/dev/usb/../usb/lp0?bus=1&addr=" + addr,
             u"/dev/usb/lp0?bus=1&addr=128", u"/dev/usb/lp-1?bus=1&addr=" + addr,
             u"/dev/usb/lp0?bus=1&addr=4294967298", u"/dev/null?bus=1&addr=" + addr,
             std::u16string(u"/dev/usb/lp0\0?bus=1&addr=", 25) + addr}) {
        Error error;
        EXPECT_EQ(os.openDevice(path, Access::SharedReadWrite, &error), nullptr)
            << platform::toUtf8(path);
        EXPECT_EQ(error.code, EINVAL) << platform::toUtf8(path);
    }
    Error error;
    // The correct path still opens, so the rejections above come from the syntax and not from the
    // printer's absence.
    EXPECT_NE(os.openDevice(good, Access::SharedReadWrite, &error), nullptr) << error.message;
}

TEST_F(LinuxBackend, TheIdReachesTheCallerWithoutItsLengthPrefix) {
    const auto id = bed.addPrinter(printerConfig("A1B2"));
    const std::string text = bed.withPrinter(id, [](auto& p) { return p.deviceIdText(); });
    ASSERT_NE(text.find("SN:A1B2;"), std::string::npos);

    Error error;
    auto device = os.openDevice(pathOf(id), Access::SharedReadWrite, &error);
    ASSERT_NE(device, nullptr) << error.message;
    std::array<std::uint8_t, 512> out{};
    // Returns the number of text bytes copied into out, with the two length bytes removed. Minus
    // one means failure.
    const auto n = device->queryDeviceId(out, &error);
    ASSERT_GE(n, 0) << error.message;
    EXPECT_EQ(std::string(out.begin(), out.begin() + n), text);

    // Truncated to what the caller has room for.
    std::array<std::uint8_t, 10> small{};
    // No byte is kept back for a terminator: a 10-byte buffer gets exactly the first 10 text
    // bytes.
    ASSERT_EQ(device->queryDeviceId(small, &error), 10);
    EXPECT_EQ(std::string(small.begin(), small.end()), text.substr(0, 10));
}

TEST_F(LinuxBackend, TheIdStopsAtTheFirstNulAndAtTheDevicesLength) {
    const auto id = bed.addPrinter();
    bed.withPrinter(id, [](auto& p) {
        // Twelve bytes of text, a NUL, then ten more bytes, 23 in all. Only the part before the
        // NUL may come back.
        p.faults().idOverrides = {std::string("MFG:A;MDL:B;\0SN:hidden;", 23)};
    });
    Error error;
    auto device = os.openDevice(pathOf(id), Access::SharedReadWrite, &error);
    ASSERT_NE(device, nullptr) << error.message;
    std::array<std::uint8_t, 512> out{};
    // The overrides are changed on an already open device, so each queryDeviceId asks the printer
    // anew.
    auto n = device->queryDeviceId(out, &error);
    EXPECT_EQ(std::string(out.begin(), out.begin() + n), "MFG:A;MDL:B;");

    // A 1 KiB id: the driver's cache keeps 1021 text bytes; the caller gets its 511.
    bed.withPrinter(id, [](auto& p) { p.faults().idOverrides = {std::string(1500, 'x')}; });
    std::array<std::uint8_t, 511> limit{};
    // The result is the smaller of the caller's buffer and what the driver kept: 511 here, 1021
    // with 2048 bytes of room.
    EXPECT_EQ(device->queryDeviceId(limit, &error), 511);
    std::array<std::uint8_t, 2048> all{};
    EXPECT_EQ(device->queryDeviceId(all, &error), 1021);
}

// What a device with a broken length prefix gets to the caller: never more than the text it
// sent, never bytes from outside the reply.
TEST_F(LinuxBackend, ABogusLengthPrefixIsHandledSafely) {
    const auto id = bed.addPrinter();
    const std::string text = "MFG:NOL;MDL:PKR6600u;SN:1;";
    bed.withPrinter(id, [&](auto& p) { p.faults().idOverrides = {text}; });
    struct Case {
        std::uint16_t prefix;
        std::string expected;
    };
    // The prefix counts its own two bytes, so a prefix of p gives p minus 2 text bytes. For
    // example 0x0007 gives the 5 bytes "MFG:N". The 26-byte text needs a prefix of 28 to come back
    // whole.
    const std::vector<Case> cases{
        {0x0000, ""},  // shorter than itself
        {0x0001, ""},
        {0x0002, ""},                 // just the prefix
        {0x0007, text.substr(0, 5)},  // shorter than the text
        {static_cast<std::uint16_t>(text.size() + 2), text},
        {0x0400, text},  // beyond the text: stops at its end (NUL)
        {0xFFFF, text},  // beyond the driver's cache
    };
    Error error;
    auto device = os.openDevice(pathOf(id), Access::SharedReadWrite, &error);
    ASSERT_NE(device, nullptr) << error.message;
    for (const Case& c : cases) {
        // The prefix is changed between queries on the same handle.
        bed.setDeviceIdLengthPrefix(id, c.prefix);
        std::array<std::uint8_t, 512> out{};
        const auto n = device->queryDeviceId(out, &error);
        ASSERT_GE(n, 0) << c.prefix;
        EXPECT_EQ(std::string(out.begin(), out.begin() + n), c.expected) << c.prefix;
    }
}

TEST_F(LinuxBackend, AFailingIdRequestIsAFailure) {
    const auto id = bed.addPrinter();
    bed.withPrinter(id, [](auto& p) { p.faults().idQueryFails = true; });
    Error error;
    auto device = os.openDevice(pathOf(id), Access::SharedReadWrite, &error);
    ASSERT_NE(device, nullptr) << error.message;
    std::array<std::uint8_t, 512> out{};
    EXPECT_EQ(device->queryDeviceId(out, &error), -1);
    EXPECT_EQ(error.code, EIO);
    // The message is the system's own text for the error code.
    EXPECT_EQ(error.message, std::strerror(EIO));
}

// The printer restarts in flash mode and comes back on the same lp0 with a new address: its old
// path must not open, although /dev/usb/lp0 is there again.
TEST_F(LinuxBackend, APrinterThatCameBackIsNotReachableUnderItsOldPath) {
    const auto id = bed.addPrinter(printerConfig("S42"));
    const auto before = *bed.appearance(id);
    const std::u16string oldPath = pathOf(id);
    switchToFlashMode(id);
    const auto after = *bed.appearance(id);
    EXPECT_EQ(after.minor, before.minor);
    EXPECT_EQ(after.node, "/dev/usb/lp0");
    EXPECT_NE(after.address, before.address);

    Error error;
    // The old path is well formed but names the old address, so it fails as a gone device
    // (ENODEV), not as a malformed path (EINVAL).
    EXPECT_EQ(os.openDevice(oldPath, Access::SharedReadWrite, &error), nullptr);
    EXPECT_EQ(error.code, ENODEV);
    EXPECT_FALSE(error.message.empty());

    EXPECT_EQ(listPaths(), std::vector<std::u16string>{pathOf(id)});
    auto device = os.openDevice(pathOf(id), Access::ExclusiveWrite, &error);
    ASSERT_NE(device, nullptr) << error.message;
    std::array<std::uint8_t, 512> out{};
    const auto n = device->queryDeviceId(out, &error);
    // A failed query gives an empty text instead of a range with a negative end. The checks below
    // then fail with a readable message.
    const std::string text(out.begin(), out.begin() + std::max<std::ptrdiff_t>(n, 0));
    // After the restart the printer names itself differently but keeps its serial number.
    EXPECT_TRUE(text.starts_with("MFG:ZR;")) << text;
    EXPECT_NE(text.find(";MDL:reflash;"), std::string::npos) << text;
    EXPECT_NE(text.find("SN:S42;"), std::string::npos) << text;
}

TEST_F(LinuxBackend, WriteAllDeliversEveryByteInOrder) {
    constexpr std::size_t kSize = 2 * 1024 * 1024;
    // A fixed seed gives the same 2 MiB every run. Comparing the hash checks both order and
    // content, not just the count.
    std::vector<std::uint8_t> bytes(kSize);
    std::mt19937 random(7);
    for (auto& b : bytes) {
        b = static_cast<std::uint8_t>(random());
    }
    vprinter::Config config;
    // Tells the virtual printer how many bytes make a whole package, so packageComplete can be
    // checked.
    config.expectedPackageSize = kSize;
    const auto id = bed.addPrinter(config);
    switchToFlashMode(id);

    Error error;
    auto device = os.openDevice(pathOf(id), Access::ExclusiveWrite, &error);
    ASSERT_NE(device, nullptr) << error.message;
    ASSERT_TRUE(device->writeAll(bytes, &error)) << error.message;
    EXPECT_TRUE(device->flush(&error));
    // The handle is closed before the printer's record is inspected.
    device.reset();

    platform::Sha256 sha;
    sha.update(bytes);
    bed.withPrinter(id, [&](auto& p) {
        EXPECT_EQ(p.packageBytesReceived(), kSize);
        EXPECT_TRUE(p.packageComplete());
        EXPECT_EQ(p.packageSha256(), sha.finish());
    });
}

TEST_F(LinuxBackend, CommandFramesArriveByteForByte) {
    const auto id = bed.addPrinter();
    Error error;
    auto device = os.openDevice(pathOf(id), Access::SharedReadWrite, &error);
    ASSERT_NE(device, nullptr) << error.message;
    ASSERT_TRUE(device->writeAll(frame("ds2.set 79744, 1;"), &error)) << error.message;
    const auto frames = bed.withPrinter(id, [](auto& p) { return p.frames(); });
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], frame("ds2.set 79744, 1;"));
    // The frame helper fixes this length. The written frame arrives as one frame, unchanged.
    EXPECT_EQ(frames[0].size(), 75u);
}

TEST_F(LinuxBackend, ReadSomeNeverWaitsForAPrinterWithNothingToSay) {
    const auto id = bed.addPrinter();
    Error error;
    auto device = os.openDevice(pathOf(id), Access::SharedReadWrite, &error);
    ASSERT_NE(device, nullptr) << error.message;
    std::array<std::uint8_t, 1024> out{};
    // With nothing to read, the call returns 0 at once instead of blocking.
    EXPECT_EQ(device->readSome(out, &error), 0);

    // After the command it answers; the reply is read, and the fd is blocking again for writes.
    ASSERT_TRUE(device->writeAll(frame("ds2.set 79744, 1;"), &error)) << error.message;
    const std::string reply = bed.withPrinter(id, [](auto& p) { return p.config().setReply; });
    ASSERT_FALSE(reply.empty());
    std::string got;
    // The reply may arrive in pieces, so up to four reads are joined until it is complete.
    for (int i = 0; i < 4 && got.size() < reply.size(); ++i) {
        const auto n = device->readSome(out, &error);
        ASSERT_GE(n, 0) << error.message;
        got.append(out.begin(), out.begin() + n);
    }
    EXPECT_EQ(got, reply);
    // Once the reply is drained, the next read is again an immediate 0.
    EXPECT_EQ(device->readSome(out, &error), 0);
    EXPECT_TRUE(device->writeAll(frame("ds2.set 79744, 1;"), &error)) << error.message;
}

TEST_F(LinuxBackend, UnplugMidWriteIsAFailureWithTheSystemsText) {
    vprinter::Config config;
    // The printer vanishes after exactly 300,000 package bytes.
    config.faults.unplugAfterBytes = 300'000;
    const auto id = bed.addPrinter(config);
    switchToFlashMode(id);
    Error error;
    auto device = os.openDevice(pathOf(id), Access::ExclusiveWrite, &error);
    ASSERT_NE(device, nullptr) << error.message;
    const std::vector<std::uint8_t> bytes(1024 * 1024, 0x5A);
    std::size_t sent = 0;
    bool ok = true;
    // The data goes in 64 KiB chunks. Four of them (262,144 bytes) fit under the limit. The fifth
    // would reach 327,680 and fails partway, so sent stays at 262,144 while the printer counted
    // 300,000.
    for (std::size_t at = 0; at < bytes.size() && ok; at += 64 * 1024) {
        ok = device->writeAll(std::span(bytes).subspan(at, 64 * 1024), &error);
        sent += ok ? 64 * 1024 : 0;
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(error.code, ENODEV);
    EXPECT_EQ(error.message, std::strerror(ENODEV));
    EXPECT_LT(sent, 300'000u);
    EXPECT_EQ(bed.withPrinter(id, [](auto& p) { return p.packageBytesReceived(); }), 300'000u);
    // After the unplug the printer has no appearance, so it has no path to reopen.
    EXPECT_FALSE(bed.appearance(id).has_value());
}

TEST_F(LinuxBackend, EveryOperationOnAnUnpluggedPrinterFails) {
    const auto id = bed.addPrinter();
    const std::u16string path = pathOf(id);
    Error error;
    auto device = os.openDevice(path, Access::SharedReadWrite, &error);
    ASSERT_NE(device, nullptr) << error.message;
    // The handle was opened before the unplug. Every operation on it must now fail.
    bed.unplug(id);
    std::array<std::uint8_t, 64> out{};
    EXPECT_FALSE(device->writeAll(frame("ds2.set 79744, 1;"), &error));
    EXPECT_EQ(error.code, ENODEV);
    EXPECT_EQ(device->readSome(out, &error), -1);
    EXPECT_EQ(device->queryDeviceId(out, &error), -1);
    device.reset();
    EXPECT_EQ(os.openDevice(path, Access::SharedReadWrite, &error), nullptr);
    EXPECT_TRUE(listPaths().empty());
}

TEST_F(LinuxBackend, ASecondOpenWhileOneIsHeldFailsAsBusy) {
    const auto id = bed.addPrinter();
    Error error;
    auto first = os.openDevice(pathOf(id), Access::SharedReadWrite, &error);
    ASSERT_NE(first, nullptr) << error.message;
    // Both access modes are refused as busy while any handle is held.
    for (Access access : {Access::SharedReadWrite, Access::ExclusiveWrite}) {
        Error busy;
        EXPECT_EQ(os.openDevice(pathOf(id), access, &busy), nullptr);
        EXPECT_EQ(busy.code, EBUSY);
    }
    // The holder still works, and once it is closed the printer opens again.
    std::array<std::uint8_t, 64> out{};
    EXPECT_GT(first->queryDeviceId(out, &error), 0);
    first.reset();
    // Each handle is closed at the end of its iteration. Twenty successful opens show that every
    // close releases the device.
    for (int i = 0; i < 20; ++i) {  // open, act, close: as every operation does
        auto again = os.openDevice(pathOf(id), Access::SharedReadWrite, &error);
        ASSERT_NE(again, nullptr) << i << ": " << error.message;
    }
}

TEST_F(LinuxBackend, TheWatcherReportsPrintersComingAndGoing) {
    auto watcher = os.watchDevices();
    ASSERT_NE(watcher, nullptr);
    // The handle is a descriptor that poll can wait on.
    ASSERT_GE(watcher->waitHandle(), 0);
    auto readable = [&] {
        // Waits up to five seconds for an event to become readable.
        pollfd p{watcher->waitHandle(), POLLIN, 0};
        return ::poll(&p, 1, 5000) == 1;
    };
    // drain reports whether events were pending and consumes them. A fresh watcher has none.
    EXPECT_FALSE(watcher->drain());

    const auto id = bed.addPrinter();
    ASSERT_TRUE(readable());
    EXPECT_TRUE(watcher->drain());
    // A second drain right after the first finds nothing, so one drain empties the queue.
    EXPECT_FALSE(watcher->drain());

    bed.unplug(id);
    ASSERT_TRUE(readable());
    EXPECT_TRUE(watcher->drain());

    // Plugging the same printer back in is reported like a new arrival.
    bed.replug(id);
    ASSERT_TRUE(readable());
    EXPECT_TRUE(watcher->drain());
}

}  // namespace
