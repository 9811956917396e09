/*
 * Tests the virtual printer behind the fake platform, and the SHA-256 it uses to check packages. A
 * VirtualPrinter cuts escape-framed commands out of written bytes however the writes are split,
 * and it answers identification queries with a state code inside the S: field. A download command
 * makes it leave and come back in flash mode after delays that advance() plays out. It then takes
 * one package whose length comes from its F line, applies it and switches off, recording presence
 * events along the way. Config faults make identification fail, unplug it mid-transfer or keep it
 * from switching off.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/VirtualPrinter.h"

namespace {

using vprinter::LogEntry;
using vprinter::Mode;
using vprinter::VirtualPrinter;

// The span borrows the string's storage, so the string must outlive it.
std::span<const std::uint8_t> AsBytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Each \x1b ends its literal because a hex escape takes every following hex digit. Written
// together, \x1bE would be one escape worth 0x1BE, not an escape followed by E.
std::string Frame(std::string_view command) {
    return std::string(
               "\x1b%-12345X@PJL ENTER LANGUAGE=PCL3GUI\n\x1b"
               "E\x1b%P") +
           std::string(command) +
           "exit;\x1b"
           "E\x1b%-12345X";
}

// A small package with the real layout's lead-in: text lines, then the "F" line that counts the
// bytes after it.
std::string Package(std::size_t payload) {
    // The F line gives the payload length in eight upper-case hex digits, so 5000 becomes
    // F00001388, and the printer counts exactly that many bytes after it.
    std::string p = "SA27" + std::string(78, '0') + "\nS00F00007265666C6173682020200000AB\n";
    char f[16];
    std::snprintf(f, sizeof f, "F%08zX\n", payload);
    p += f;
    for (std::size_t i = 0; i < payload; ++i) {
        // Because 7 is odd, i * 7 % 256 reaches every byte value, line feeds and NULs included.
        p += static_cast<char>(i * 7 % 256);  // line feeds and NULs among them
    }
    return p;
}

TEST(Sha256, KnownDigests) {
    struct Case {
        std::string input;
        const char* hex;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vprinter::toHex(platform::Sha256::of(AsBytes(c.input))), c.hex);
        // Fed in uneven pieces, the digest is the same.
        platform::Sha256 s;
        // Piece sizes go 1, 4, 13, 40, 24, 73, 26 and onward, never above 97, so the pieces cross
        // the 64-byte block boundaries at many offsets.
        for (std::size_t at = 0, step = 1; at < c.input.size();
             at += step, step = step * 3 % 97 + 1) {
            s.update(AsBytes(std::string_view(c.input).substr(at, step)));
        }
        EXPECT_EQ(vprinter::toHex(s.finish()), c.hex);
    }
}

TEST(VirtualPrinter, IdentifiesWithTheStateAtCharacters17And18) {
    VirtualPrinter p;
    p.faults().stateCode = 0x2b;
    const std::string id = p.deviceIdText();
    EXPECT_EQ(id.find("MFG:NOL;"), 0u);
    EXPECT_NE(id.find(";MDL:PKR6600u;"), std::string::npos);
    EXPECT_NE(id.find(";SN:VP000001;"), std::string::npos);
    const std::size_t s = id.find(";S:");
    ASSERT_NE(s, std::string::npos);
    EXPECT_EQ(id.substr(s + 3 + 16, 2), "2B");
    std::vector<std::uint8_t> small(10);
    EXPECT_EQ(p.queryDeviceId(small), 10);  // cut to the caller's buffer
    p.faults().noStateField = true;
    EXPECT_EQ(p.deviceIdText().find(";S:"), std::string::npos);
    p.faults().idQueryFails = true;
    // With idQueryFails set, the query gives -1 instead of a length.
    EXPECT_EQ(p.queryDeviceId(small), -1);
}

TEST(VirtualPrinter, ParsesFramesFromAnyChunkingAndRecordsThemExactly) {
    VirtualPrinter p;
    const std::string stream = "junk" + Frame("ds2.set 79744, 1;") + Frame("udw.srec_download;");
    // Five-byte writes cut escape sequences and commands at arbitrary points. Each write is
    // accepted whole, and the last one is shorter.
    for (std::size_t i = 0; i < stream.size(); i += 5) {
        EXPECT_EQ(p.write(AsBytes(std::string_view(stream).substr(i, 5))).accepted,
                  std::min<std::size_t>(5, stream.size() - i));
    }
    ASSERT_EQ(p.commands(), (std::vector<std::string>{"ds2.set 79744, 1;", "udw.srec_download;"}));
    const std::string set = Frame("ds2.set 79744, 1;");
    EXPECT_EQ(p.frames()[0], std::vector<std::uint8_t>(set.begin(), set.end()));
    EXPECT_EQ(p.log().front().kind, LogEntry::Kind::StrayBytes);
    std::vector<std::uint8_t> reply(64);
    // The reply to the set command can be read once; after that, read returns 0.
    EXPECT_EQ(p.read(reply), p.config().setReply.size());
    EXPECT_EQ(p.read(reply), 0u);
}

TEST(VirtualPrinter, RestartsInFlashModeThenTakesThePackageAndSwitchesOff) {
    vprinter::Config config;
    config.timing = {.leaveDelayMs = 100, .restartDelayMs = 1000, .applyDelayMs = 5000};
    const std::string package = Package(5000);
    config.expectedPackageSha256 = platform::Sha256::of(AsBytes(package));
    VirtualPrinter p(config);
    p.write(AsBytes(Frame("udw.srec_download;")));
    // 99 ms is one short of leaveDelayMs. The next millisecond starts the restart, and 1000 more,
    // at 1100 ms, bring flash mode.
    p.advance(99);
    EXPECT_EQ(p.mode(), Mode::Normal);
    p.advance(1);
    EXPECT_EQ(p.mode(), Mode::Restarting);
    p.advance(1000);
    ASSERT_EQ(p.mode(), Mode::Flash);
    // Back in flash mode it counts as its second appearance, under another manufacturer and model
    // but with the same serial.
    EXPECT_EQ(p.appearance(), 2u);
    EXPECT_EQ(p.currentModel(), "reflash");
    EXPECT_NE(p.deviceIdText().find("MFG:ZR;"), std::string::npos);
    EXPECT_NE(p.deviceIdText().find("SN:VP000001;"), std::string::npos);

    // Sent in pieces; the end is known from the "F" line, not from a configured size.
    for (std::size_t i = 0; i < package.size(); i += 777) {
        p.write(AsBytes(std::string_view(package).substr(i, 777)));
    }
    EXPECT_TRUE(p.packageComplete());
    EXPECT_EQ(p.packageBytesReceived(), package.size());
    EXPECT_EQ(p.packageMatched(), true);
    EXPECT_EQ(p.mode(), Mode::Applying);
    EXPECT_EQ(p.write(AsBytes("more")).accepted, 0u);  // nothing beyond the package
    p.advance(5000);
    EXPECT_EQ(p.mode(), Mode::Off);
    // The events are the leave at 100 ms, the arrival at 1100 ms, and the leave after applying,
    // tagged with appearance 2.
    const auto events = p.takePresenceEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, vprinter::PresenceEvent::Kind::Leave);
    EXPECT_EQ(events[1].kind, vprinter::PresenceEvent::Kind::Arrive);
    EXPECT_EQ(events[1].atMs, 1100u);
    EXPECT_EQ(events[2].kind, vprinter::PresenceEvent::Kind::Leave);
    EXPECT_EQ(events[2].appearance, 2u);
}

VirtualPrinter InFlashMode(vprinter::Config config) {
    // Zero delays with advance(0) carry out the leave and the restart at once, leaving the printer
    // ready for a package.
    config.timing.leaveDelayMs = 0;
    config.timing.restartDelayMs = 0;
    VirtualPrinter p(config);
    p.write(AsBytes(Frame("udw.srec_download;")));
    p.advance(0);
    return p;
}

TEST(VirtualPrinter, PackageFaults) {
    const std::string package = Package(10000);
    {  // a wrong package: counted and hashed, reported as a mismatch
        vprinter::Config config;
        config.expectedPackageSha256 = platform::Sha256::Digest{};
        VirtualPrinter p = InFlashMode(config);
        p.write(AsBytes(package));
        EXPECT_EQ(p.packageMatched(), false);
    }
    {  // unplugged at half the transfer: takes up to there, then is gone
        vprinter::Config config;
        // Here the size comes from expectedPackageSize. The write takes half, reports a nonzero
        // error, and leaves the printer unplugged.
        config.expectedPackageSize = package.size();
        config.faults.unplugAtFraction = 0.5;
        VirtualPrinter p = InFlashMode(config);
        const auto result = p.write(AsBytes(package));
        EXPECT_EQ(result.accepted, package.size() / 2);
        EXPECT_NE(result.error, 0);
        EXPECT_EQ(p.mode(), Mode::Unplugged);
        EXPECT_FALSE(p.packageComplete());
        // Replugging returns the printer to flash mode with the received count back at 0, so the
        // whole package must be sent again.
        p.replug();
        EXPECT_EQ(p.mode(), Mode::Flash);
        EXPECT_EQ(p.packageBytesReceived(), 0u);
    }
    {  // never switches off
        vprinter::Config config;
        config.faults.neverSwitchesOff = true;
        VirtualPrinter p = InFlashMode(config);
        p.write(AsBytes(package));
        p.advance(24u * 3600 * 1000);
        EXPECT_EQ(p.mode(), Mode::Applying);
        EXPECT_TRUE(p.present());
    }
    {  // without an "F" line and without a size, the stream never counts as a package
        VirtualPrinter p = InFlashMode({});
        const std::string noLayout(5u * 1024 * 1024, 'S');
        EXPECT_EQ(p.write(AsBytes(noLayout)).accepted, noLayout.size());
        EXPECT_FALSE(p.packageComplete());
    }
    {  // a slow printer says how long each write takes
        vprinter::Config config;
        config.timing.writeBytesPerSecond = 1000;
        VirtualPrinter p = InFlashMode(config);
        EXPECT_EQ(p.write(AsBytes(std::string(2500, 'S'))).costMs, 2500u);
    }
}

TEST(VirtualPrinter, CommandBytesStayBounded) {
    VirtualPrinter p;
    // An opened command followed by kMaxPendingCommandBytes bytes with no end must not block the
    // later complete frame, which is the only command recorded.
    const std::string open =
        "\x1b%-12345X" + std::string(VirtualPrinter::kMaxPendingCommandBytes, 'x');
    p.write(AsBytes(open));
    p.write(AsBytes(Frame("ds2.set 79744, 1;")));
    EXPECT_EQ(p.commands(), std::vector<std::string>{"ds2.set 79744, 1;"});
}

}  // namespace
