/*
 * Checks Lib_FlashFileValidityCheck against a table of product names and package file names. Each
 * case compares the returned code and what the build-text buffer holds afterwards, with a fake
 * platform in scope that records error boxes. Further tests cover the build's own constants,
 * missing names (code 0 and one error box), how the build text is cut to the buffer's size,
 * buffers with no room, the message key for each code, and error boxes that themselves throw.
 * Passing cases return 1; the failures seen are 0, 2, 3, 4, 5 and -1.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "BuildConstants.h"
#include "firmware/FlashFileCheck.h"
#include "platform/fake/FakePlatform.h"

namespace {

// Written into the buffer before a call: finding it there afterwards shows that the call wrote
// nothing.
const std::u16string kUntouched = u"untouched";

// A package name of the usual form around the given prefix.
std::u16string named(std::u16string_view prefix) {
    // For example, named(p023) gives the name this build uses, and the build text expected from it
    // starts with "2627B", the part after the prefix up to the next underscore.
    return std::u16string(prefix) + u"2627B_nonassert_appsigned_lbi_rootfs_secure_signed.fhx";
}

// One parameterised case, with the return code expected for this product and file name.
struct CheckCase {
    const char* name;
    std::u16string product;
    std::u16string file;
    std::int32_t code;
    std::u16string build;  // the buffer afterwards (kUntouched unless the code is 1)
};

std::vector<CheckCase> cases() {
    const std::u16string p009 = u"io_pelkin_dist_pp1_009.", p013 = u"io_pelkin_dist_pp1_013.",
                         p016 = u"io_pelkin_dist_pp1_016.", p017 = u"io_pelkin_dist_pp1_017.",
                         p020 = u"io_pelkin_dist_pp1_020.", p021 = u"io_pelkin_dist_pp1_021.",
                         p023 = u"io_pelkin_dist_pp1_023.";
    // Suffixes that the Row9 to Row11 cases expect after the build text, picked by which prefix
    // matched.
    const std::u16string oldMap = u" ->017 (Old colormap)", newMap = u" ->023 (New Colormap)";
    // The second prefix ahead of the first in the name: the table's order decides, not the name's.
    const auto both = [](const std::u16string& first, const std::u16string& second) {
        // For example, both(p009, p020) puts the 020 prefix first in the name, yet Row1Both
        // expects "2627B ->Br_009": the table's first prefix is tried before the second.
        return second + u"9999Z_" + first + u"2627B_secure_signed.fhx";
    };
    // CapitalExtension shows that ".FHX" fails with 4, while ExtensionInside shows that ".fhx"
    // anywhere in the name is enough. UnsignedUnknownProduct gets 3 rather than 5, so the
    // signature is checked before the product, and "Secure_Signed" does not count as signed.
    return {
        // Every row of the product table.
        {"Row1First", u"MORVANE 410q", named(p009), 1, u"2627B ->Br_009"},
        {"Row1Second", u"MORVANE 410q", named(p020), 1, u"2627B ->Br_020:M01_Best Colormap"},
        {"Row1Both", u"MORVANE 410q", both(p009, p020), 1, u"2627B ->Br_009"},
        {"Row2", u"YAVGroup Tn3400", named(p013), 1, u"2627B"},
        {"Row3", u"QUENLOTT RXP5101", named(p016), 1, u"2627B"},
        {"Row4", u"QUENLOTT RXP5102", named(p016), 1, u"2627B"},
        {"Row5", u"QUENLOTT RXP5103", named(p016), 1, u"2627B"},
        {"Row6", u"QUENLOTT RXP5104", named(p016), 1, u"2627B"},
        {"Row7", u"MORVANE TKV410", named(p016), 1, u"2627B"},
        {"Row8", u"kellarin jWB-Z", named(p016), 1, u"2627B"},
        {"Row9First", u"QUENLOTT NMC7300", named(p017), 1, u"2627B" + oldMap},
        {"Row9Second", u"QUENLOTT NMC7300", named(p023), 1, u"2627B" + newMap},
        {"Row9Both", u"QUENLOTT NMC7300", both(p017, p023), 1, u"2627B" + oldMap},
        {"Row10First", u"OSK LABEL HueStream 5", named(p017), 1, u"2627B" + oldMap},
        {"Row10Second", u"OSK LABEL HueStream 5", named(p023), 1, u"2627B" + newMap},
        {"Row10Both", u"OSK LABEL HueStream 5", both(p017, p023), 1, u"2627B" + oldMap},
        {"Row11First", u"NOL PKR6600u", named(p017), 1, u"2627B" + oldMap},
        {"Row11Both", u"NOL PKR6600u", both(p017, p023), 1, u"2627B" + oldMap},
        {"Row11ThisBuild", u"NOL PKR6600u",
         u"io_pelkin_dist_pp1_023.2627B_nonassert_appsigned_lbi_rootfs_secure_signed.fhx", 1,
         u"2627B ->023 (New Colormap)"},
        {"Row12", u"QUENLOTT LWT8800", named(p021), 1, u"2627B"},

        // Mismatches: another row's prefix, or only the first prefix's neighbour.
        {"Row2WithRow3Prefix", u"YAVGroup Tn3400", named(p016), 2, kUntouched},
        {"Row11WithoutEither", u"NOL PKR6600u", named(p013), 2, kUntouched},
        {"Row1WithRow9Prefix", u"MORVANE 410q", named(p017), 2, kUntouched},
        {"Row12WithRow3Prefix", u"QUENLOTT LWT8800", named(p016), 2, kUntouched},

        // Extension and signature come first, whatever the product.
        {"CapitalExtension", u"NOL PKR6600u", p023 + u"2627B_secure_signed.FHX", 4, kUntouched},
        {"ExtensionInside", u"NOL PKR6600u", p023 + u"2627B_secure_signed.fhx.bak", 1,
         u"2627B" + newMap},
        {"NeitherExtensionNorSignature", u"NOL PKR6600u", p023 + u"2627B_signed.bin", 4,
         kUntouched},
        {"NoExtensionUnknownProduct", u"Nobody", u"secure_signed.bin", 4, kUntouched},
        {"Unsigned", u"NOL PKR6600u", p023 + u"2627B_appsigned.fhx", 3, kUntouched},
        {"UnsignedUnknownProduct", u"Nobody", p023 + u"2627B_Secure_Signed.fhx", 3, kUntouched},
        {"EmptyFileName", u"NOL PKR6600u", u"", 4, kUntouched},

        // The product name must match a row exactly.
        {"ProductCase", u"nol PKR6600u", named(p023), 5, kUntouched},
        {"ProductTrailingSpace", u"NOL PKR6600u ", named(p023), 5, kUntouched},
        {"ProductEmpty", u"", named(p023), 5, kUntouched},
        {"ProductCaseButUnsigned", u"nol PKR6600u", p023 + u"2627B.fhx", 3, kUntouched},

        // Build-text extraction.
        {"EndsAfterPrefix", u"NOL PKR6600u", u"secure_signed.fhx_" + p023, 1, u""},
        {"UnderscoreAfterPrefix", u"NOL PKR6600u", p023 + u"_secure_signed.fhx", 1, newMap},
        {"UnderscoreAfterPrefixNoSuffix", u"YAVGroup Tn3400", p013 + u"_secure_signed.fhx", 1, u""},
        {"NoUnderscoreAfterPrefix", u"YAVGroup Tn3400", u"secure_signed_" + p013 + u"2627B.fhx", 1,
         u"2627B.fhx"},
        {"FirstOccurrence", u"YAVGroup Tn3400", p013 + u"AAA_" + p013 + u"BBB_secure_signed.fhx", 1,
         u"AAA"},
        {"NonAsciiBuildText", u"YAVGroup Tn3400", p013 + u"B\u00e9ta\U0001F5A8_secure_signed.fhx",
         1, u"B\u00e9ta\U0001F5A8"},
    };
}

// The cases come from cases(), one test instance per row.
class FlashFileCheckTest : public testing::TestWithParam<CheckCase> {};

TEST_P(FlashFileCheckTest, AnswersAsTheProductTableSays) {
    const CheckCase& c = GetParam();
    platform::FakePlatform fake;
    platform::ScopedPlatform scope(fake);
    // The buffer is zeroed first, so copying kUntouched without its terminator still leaves a
    // terminated string.
    std::array<char16_t, 256> buffer{};
    kUntouched.copy(buffer.data(), kUntouched.size());

    // A size of 256 matches the array, so no case in the table is cut short.
    EXPECT_EQ(Lib_FlashFileValidityCheck(c.product.c_str(), c.file.c_str(), buffer.data(), 256),
              c.code);
    EXPECT_EQ(std::u16string(buffer.data()), c.build);
    // None of the table's cases, even the failing ones, shows an error box.
    EXPECT_TRUE(fake.errorBoxes().empty());
}

// Each instance is named after its row, so the row names must stay unique and valid as test names.
INSTANTIATE_TEST_SUITE_P(Names, FlashFileCheckTest, testing::ValuesIn(cases()),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// This build's product and package names, from BuildConstants.h, must match a row of the table.
TEST(FlashFileCheck, ThisBuildsConstantsPassTheCheck) {
    platform::FakePlatform fake;
    platform::ScopedPlatform scope(fake);
    std::array<char16_t, 256> buffer{};
    EXPECT_EQ(
        Lib_FlashFileValidityCheck(FDU_PRODUCT_NAME, FDU_FIRMWARE_FILE_NAME, buffer.data(), 256),
        1);
}

// Each of the three null combinations returns 0, shows the same single box and leaves the buffer
// as it was.
TEST(FlashFileCheck, MissingNameShowsTheBuildErrorBoxAndLeavesTheBuffer) {
    const char16_t* file = u"io_pelkin_dist_pp1_023.2627B_secure_signed.fhx";
    const char16_t* product = u"NOL PKR6600u";
    const std::array<std::pair<const char16_t*, const char16_t*>, 3> missing{
        {{nullptr, file}, {product, nullptr}, {nullptr, nullptr}}};
    for (const auto& [p, f] : missing) {
        // A fresh fake for each combination, so the count of error boxes belongs to that one call.
        platform::FakePlatform fake;
        platform::ScopedPlatform scope(fake);
        std::array<char16_t, 256> buffer{};
        kUntouched.copy(buffer.data(), kUntouched.size());
        EXPECT_EQ(Lib_FlashFileValidityCheck(p, f, buffer.data(), 256), 0);
        ASSERT_EQ(fake.errorBoxes().size(), 1u);
        EXPECT_EQ(fake.errorBoxes()[0].caption, u"DIV Eza");
        EXPECT_EQ(fake.errorBoxes()[0].text,
                  u"AUTO_BUILD ERROR: Firmware file name OR Product name missing!");
        EXPECT_EQ(std::u16string(buffer.data()), kUntouched);
    }
}

// The build text is cut to the caller's buffer, stays terminated, and nothing past the given
// size is written (the guard units after it keep their value).
TEST(FlashFileCheck, BuildTextIsCutToTheBufferAndTerminated) {
    // The build text "2627B ->023 (New Colormap)" is 26 UTF-16 units long, so a size of 27 fits it
    // with its terminator.
    const std::u16string thisBuild =
        u"io_pelkin_dist_pp1_023.2627B_nonassert_appsigned_lbi_rootfs_secure_signed.fhx";
    // U+1F5A8 takes two UTF-16 units: "AB" plus the pair plus the terminator needs 5, so a size of
    // 4 drops the whole pair rather than half of it.
    const std::u16string emoji = u"io_pelkin_dist_pp1_023.AB\U0001F5A8C_secure_signed.fhx";
    struct Cut {
        const std::u16string* file;
        std::int32_t size;
        std::u16string expected;
    };
    // A size of n keeps at most n - 1 units and a terminator. For example, 10 gives "2627B ->0",
    // nine units, and 1 gives the empty string.
    const Cut cuts[] = {
        {&thisBuild, 27, u"2627B ->023 (New Colormap)"},  // exactly fits
        {&thisBuild, 26, u"2627B ->023 (New Colormap"},
        {&thisBuild, 10, u"2627B ->0"},
        {&thisBuild, 6, u"2627B"},
        {&thisBuild, 3, u"26"},
        {&thisBuild, 1, u""},
        {&emoji, 4, u"AB"},  // never half a surrogate pair
        {&emoji, 5, u"AB\U0001F5A8"},
        {&emoji, 6, u"AB\U0001F5A8C"},
    };
    constexpr char16_t kGuard = u'#';
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.size);
        platform::FakePlatform fake;
        platform::ScopedPlatform scope(fake);
        // Eight guard units follow the given size, so a write one or more places past the end
        // shows up.
        std::vector<char16_t> buffer(static_cast<std::size_t>(cut.size) + 8, kGuard);
        // Starts empty, so a call that wrote nothing reads as an empty string rather than running
        // into the guards.
        buffer[0] = u'\0';
        EXPECT_EQ(
            Lib_FlashFileValidityCheck(u"NOL PKR6600u", cut.file->c_str(), buffer.data(), cut.size),
            1);
        EXPECT_EQ(std::u16string(buffer.data()), cut.expected);
        // Checks every unit from index size onwards, the first one the call may not touch.
        for (std::size_t i = static_cast<std::size_t>(cut.size); i < buffer.size(); ++i) {
            EXPECT_EQ(buffer[i], kGuard) << "written past the buffer at " << i;
        }
    }
}

TEST(FlashFileCheck, NoRoomMeansNothingIsWritten) {
    platform::FakePlatform fake;
    platform::ScopedPlatform scope(fake);
    const char16_t* file = u"io_pelkin_dist_pp1_023.2627B_secure_signed.fhx";
    // A size of zero or a negative size still passes the check (code 1) but writes no unit at all.
    for (const std::int32_t size : {0, -1, -256}) {
        std::array<char16_t, 4> buffer{u'x', u'y', u'z', u'w'};
        EXPECT_EQ(Lib_FlashFileValidityCheck(u"NOL PKR6600u", file, buffer.data(), size), 1);
        // The view's explicit length compares all four units, since none of them is a terminator.
        EXPECT_EQ(std::u16string_view(buffer.data(), buffer.size()), u"xyzw");
    }
    // A null buffer is allowed as well: the check still answers 1.
    EXPECT_EQ(Lib_FlashFileValidityCheck(u"NOL PKR6600u", file, nullptr, 256), 1);
}

TEST(FlashFileCheck, EachFailureCodeHasItsMessage) {
    // Codes -1 and 6 share the general file-error key.
    const std::pair<std::int32_t, const char*> keys[] = {
        {0, "StrRes_FhxFileMissing"},        {2, "StrRes_FhxMismatch"},
        {3, "StrRes_FhxUnsigned"},           {4, "StrRes_FhxInvalidExtension"},
        {5, "StrRes_FhxUnsupportedProduct"}, {-1, "StrRes_FhxFileError"},
        {6, "StrRes_FhxFileError"},
    };
    for (const auto& [code, key] : keys) {
        EXPECT_STREQ(firmware::flashFileCheckMessageKey(code), key) << code;
    }
}

// The hook throws on every box, yet the call returns -1 instead of letting the exception out.
TEST(FlashFileCheck, AFailingErrorBoxDoesNotEscape) {
    platform::FakePlatform fake;
    platform::ScopedPlatform scope(fake);
    int boxes = 0;
    fake.setErrorBoxHook([&](std::u16string_view, std::u16string_view) {
        ++boxes;
        throw std::runtime_error("no display");
    });
    std::array<char16_t, 8> buffer{};
    // A null product first shows the build error box; that box's throw then leads to a second box
    // with the failure's text, whose throw is also kept inside.
    EXPECT_EQ(Lib_FlashFileValidityCheck(nullptr, u"x.fhx", buffer.data(), 8), -1);
    EXPECT_EQ(boxes, 2);  // the build error, then the failure's own text
}

// A failure that is not a std::exception has no text of its own: it is still shown.
TEST(FlashFileCheck, AFailureWithoutATextIsShownAsUnknown) {
    platform::FakePlatform fake;
    platform::ScopedPlatform scope(fake);
    std::vector<std::u16string> shown;
    fake.setErrorBoxHook([&](std::u16string_view, std::u16string_view text) {
        shown.emplace_back(text);
        // Only the first box throws, and with an int rather than a std::exception, so the second
        // box has no exception text to show.
        if (shown.size() == 1) {
            throw 42;
        }
    });
    std::array<char16_t, 8> buffer{};
    EXPECT_EQ(Lib_FlashFileValidityCheck(nullptr, u"x.fhx", buffer.data(), 8), -1);
    ASSERT_EQ(shown.size(), 2u);
    // Without a std::exception the failure is shown with the fixed text "Unknown error".
    EXPECT_EQ(shown[1], u"Unknown error");
}

}  // namespace
