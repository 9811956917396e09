#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ErrorBoundary.h"
#include "platform/fake/FakePlatform.h"

namespace {

TEST(FakeClock, SleepAdvancesTickAndWrapsModulo2To32) {
    platform::FakePlatform fake;
    platform::ScopedPlatform scope(fake);
    fake.setTick(0xFFFFFF00u);
    const std::uint32_t mark = platform::current().tickMs();
    platform::current().sleepMs(0x200);
    EXPECT_EQ(platform::current().tickMs(), 0x100u);
    EXPECT_EQ(static_cast<std::uint32_t>(platform::current().tickMs() - mark), 0x200u);
}

TEST(Utf, RoundTripsNonAsciiAndReplacesBrokenSequences) {
    const std::u16string text = u"Fran\u00e7ais \u00a0\U0001F5A8";
    EXPECT_EQ(platform::toUtf16(platform::toUtf8(text)), text);
    EXPECT_EQ(platform::toUtf16("a\xff"
                                "b"),
              u"a\uFFFDb");
    EXPECT_EQ(platform::toUtf8(u"\xD800x"), "\xEF\xBF\xBDx");
}

// Why a device did not open, from either system's codes: only these tell the operator something
// to do (no permission, held by another program) or that the device went meanwhile.
TEST(OpenFailure, ErrnoAndWin32CodesMapToTheSameClasses) {
    using F = platform::OpenFailure;
    struct Case {
        int code;
        F failure;
    };
    for (const Case c :
         {Case{EACCES, F::NoPermission}, Case{EPERM, F::NoPermission}, Case{EBUSY, F::Busy},
          Case{ENODEV, F::Gone}, Case{ENOENT, F::Gone}, Case{ENXIO, F::Gone}, Case{EIO, F::Other},
          Case{EINVAL, F::Other}, Case{0, F::Other}}) {
        EXPECT_EQ(platform::openFailureOfErrno(c.code), c.failure) << c.code;
    }
    // ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION, ERROR_BUSY, ERROR_FILE_NOT_FOUND,
    // ERROR_PATH_NOT_FOUND, ERROR_DEV_NOT_EXIST, ERROR_NO_SUCH_DEVICE, ERROR_DEVICE_NOT_CONNECTED,
    // ERROR_GEN_FAILURE, ERROR_INVALID_NAME; 13 and 16 are errno's EACCES and EBUSY, not Win32's.
    for (const Case c :
         {Case{5, F::NoPermission}, Case{32, F::Busy}, Case{170, F::Busy}, Case{2, F::Gone},
          Case{3, F::Gone}, Case{55, F::Gone}, Case{433, F::Gone}, Case{1167, F::Gone},
          Case{31, F::Other}, Case{123, F::Other}, Case{13, F::Other}, Case{16, F::Other}}) {
        EXPECT_EQ(platform::openFailureOfWin32Error(static_cast<std::uint32_t>(c.code)), c.failure)
            << c.code;
    }
    // The fake bus speaks errno on every system; the real platform its system's codes.
    platform::FakePlatform fake;
    EXPECT_EQ(fake.classifyOpenError({EACCES, "Permission denied"}), F::NoPermission);
    EXPECT_EQ(fake.classifyOpenError({EBUSY, "Device or resource busy"}), F::Busy);
#ifdef _WIN32
    EXPECT_EQ(platform::native().classifyOpenError({5, "Access is denied."}), F::NoPermission);
    EXPECT_EQ(platform::native().classifyOpenError({32, "sharing violation"}), F::Busy);
#else
    EXPECT_EQ(platform::native().classifyOpenError({EACCES, "Permission denied"}), F::NoPermission);
    EXPECT_EQ(platform::native().classifyOpenError({EBUSY, "Device or resource busy"}), F::Busy);
#endif
}

TEST(ErrorBox, GoesThroughTheInstalledHook) {
    platform::FakePlatform fake;
    fake.showErrorBox(u"DIV Eza", u"boom");
    ASSERT_EQ(fake.errorBoxes().size(), 1u);
    EXPECT_EQ(fake.errorBoxes()[0].caption, u"DIV Eza");
    EXPECT_EQ(fake.errorBoxes()[0].text, u"boom");
}

// An unexpected error's text reaches the box decoded, with no NUL inside and cut to 1023 code
// units, never between the two halves of a surrogate pair.
TEST(ErrorBox, UnexpectedErrorTextsAreDecodedAndCut) {
    const std::string a1022(1022, 'a');
    const std::u16string u1022(1022, u'a');
    struct Case {
        std::string what;
        std::u16string shown;
    };
    const Case cases[] = {
        {std::string("x\0y", 3), u"x\uFFFDy"},
        {"\xE2\x82", u"\uFFFD\uFFFD"},  // cut short: each byte stands for itself
        {"Fehler: Ger\xC3\xA4t", u"Fehler: Ger\u00e4t"},
        {a1022 + "\xF0\x9F\x96\xA8", u1022},  // the pair would need units 1023 and 1024
        {a1022 + "bc", u1022 + u"b"},
    };
    for (const Case& c : cases) {
        platform::FakePlatform fake;
        platform::ScopedPlatform scope(fake);
        platform::showUnexpectedError(c.what);
        ASSERT_EQ(fake.errorBoxes().size(), 1u);
        EXPECT_EQ(fake.errorBoxes()[0].caption, u"DIV Eza");
        EXPECT_EQ(fake.errorBoxes()[0].text, c.shown);
    }
}

}  // namespace
