/*
 * Checks platform::deviceIdText against raw device-ID replies. Each case passes reply bytes and a
 * buffer of a given room. It expects the returned count to cover exactly the expected text, with
 * nothing written after it. In the prefixed cases the first two bytes are a big-endian length that
 * includes themselves: 0x0008 before "MFG:M;" gives 8 − 2 = 6 text bytes, and 0x0006 keeps only
 * "MFG:". A length past the reply keeps the rest, and one below two keeps nothing.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/DeviceIdReply.h"

namespace {

using namespace std::string_literals;

// One reply, the buffer size it is read into, and the text that must come out.
struct ReplyCase {
    const char* name;
    std::string reply;  // the bytes the driver returned
    std::size_t room;   // of the caller's buffer
    // Compared against the output up to the returned count.
    std::string text;
};

// Fixture whose parameter is a ReplyCase.
class DeviceIdReply : public testing::TestWithParam<ReplyCase> {};

TEST_P(DeviceIdReply, GivesTheTextOnly) {
    const ReplyCase& c = GetParam();
    const std::vector<std::uint8_t> reply(c.reply.begin(), c.reply.end());
    // Fills the buffer with '#' so any byte written beyond the returned count shows up in the
    // check below.
    std::vector<std::uint8_t> out(c.room, '#');
    const std::size_t n = platform::deviceIdText(reply, out);
    EXPECT_EQ(std::string(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(n)), c.text);
    EXPECT_TRUE(std::all_of(out.begin() + static_cast<std::ptrdiff_t>(n), out.end(),
                            [](std::uint8_t b) { return b == '#'; }))
        << "written past the text";
}

// The last argument names each instance after its case, so every name must be unique and usable as
// a test-name identifier.
INSTANTIATE_TEST_SUITE_P(
    Replies, DeviceIdReply,
    testing::Values(ReplyCase{"BareText", "MFG:Maker;MDL:X 1;SN:42;", 64,
                              "MFG:Maker;MDL:X 1;SN:42;"},
                    ReplyCase{"BareTextEndsAtZero", "MFG:M;\0\0garbage"s, 64, "MFG:M;"},
                    ReplyCase{"Prefixed", "\x00\x08MFG:M;"s, 64, "MFG:M;"},
                    ReplyCase{"PrefixedEndsAtDeclaredLength", "\x00\x06MFG:M;tail"s, 64, "MFG:"},
                    ReplyCase{"PrefixBeyondTheReply", "\x01\x00MFG:M;"s, 64, "MFG:M;"},
                    ReplyCase{"PrefixTooSmall", "\x00\x01MFG:M;"s, 64, ""},
                    ReplyCase{"OnlyAPrefix", "\x00\x02"s, 64, ""},
                    ReplyCase{"OneControlByte", "\x05"s, 64, ""}, ReplyCase{"Empty", "", 64, ""},
                    ReplyCase{"CutToTheRoom", "MFG:Maker;MDL:X 1;", 7, "MFG:Mak"},
                    ReplyCase{"PrefixedCutToTheRoom", "\x00\x0cMFG:Maker;"s, 3, "MFG"}),
    [](const testing::TestParamInfo<ReplyCase>& p) { return p.param.name; });

}  // namespace
