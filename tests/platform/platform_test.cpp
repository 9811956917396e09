#include <gtest/gtest.h>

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
    EXPECT_EQ(platform::toUtf16("a\xff" "b"), u"a\uFFFDb");
    EXPECT_EQ(platform::toUtf8(u"\xD800x"), "\xEF\xBF\xBDx");
}

TEST(ErrorBox, GoesThroughTheInstalledHook) {
    platform::FakePlatform fake;
    fake.showErrorBox(u"DIV Eza", u"boom");
    ASSERT_EQ(fake.errorBoxes().size(), 1u);
    EXPECT_EQ(fake.errorBoxes()[0].caption, u"DIV Eza");
    EXPECT_EQ(fake.errorBoxes()[0].text, u"boom");
}

}  // namespace
