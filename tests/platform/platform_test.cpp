#include <gtest/gtest.h>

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
