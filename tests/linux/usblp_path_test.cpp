// Device paths of usblp printers: what is formatted parses back, and nothing else parses.
#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "platform/linux/UsblpPath.h"

namespace {

using platform::linux_backend::formatDevicePath;
using platform::linux_backend::parseDevicePath;
using platform::linux_backend::UsblpAddress;

// Each address formats and parses back to itself; 255, 999 and 127 are the largest accepted, one
// below the 256, 1000 and 128 rejected in the next test.
TEST(UsblpPath, RoundTripsAtTheLimits) {
    for (const UsblpAddress a :
         {UsblpAddress{0, 1, 1}, UsblpAddress{15, 3, 12}, UsblpAddress{255, 999, 127}}) {
        const std::u16string path = formatDevicePath(a);
        EXPECT_EQ(parseDevicePath(path), a) << platform::toUtf8(path);
    }
    EXPECT_EQ(formatDevicePath({0, 1, 12}), u"/dev/usb/lp0?bus=1&addr=12");
}

// Each path breaks one rule: a missing part, a non-digit, an out-of-range, negative or overlong
// number, a doubled or trailing separator, an upper-case key, a foreign path form, or a non-ASCII
// digit.
TEST(UsblpPath, RejectsEverythingElse) {
    for (const char16_t* path :
         {u"", u"/dev/usb/lp", u"/dev/usb/lp0", u"/dev/usb/lp0?bus=1&addr=",
          u"/dev/usb/lpx?bus=1&addr=2", u"/dev/usb/lp256?bus=1&addr=2",
          u"/dev/usb/lp0?bus=1000&addr=2", u"/dev/usb/lp0?bus=1&addr=128",
          u"/dev/usb/lp0?bus=1&addr=99999999999999999999", u"/dev/usb/lp0?bus=-1&addr=2",
          u"/dev/usb/lp0?bus=1&addr=2?", u"/dev/usb/lp0?bus=1&&addr=2",
          u"/dev/usb/lp0?BUS=1&addr=2", u"/dev/usb/lp0?bus=1&addr=2/", u"\\\\?\\usb#vid_1209",
          u"/dev/usb/lp\uff10?bus=1&addr=2", u"/dev/usb/lp0?bus=\u0661&addr=2"}) {
        EXPECT_FALSE(parseDevicePath(path).has_value()) << platform::toUtf8(path);
    }
}

}  // namespace
