// The check before a run: the embedded package against the SHA-256 the build recorded beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "firmware/PackageDigest.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/VirtualPrinter.h"

namespace {

using firmware::PackageDigestResult;

// Builds a package of 300 KiB + 7 bytes where byte i is the low byte of i*131 + i/512. For
// example, i=1 gives 131 and i=512 gives 67073, whose low byte is 1, so no byte pattern repeats
// simply.
std::vector<std::uint8_t> Package() {
    std::vector<std::uint8_t> bytes(300 * 1024 + 7);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 131 + (i >> 9));
    }
    return bytes;
}

// Hashes with the platform's Sha256 and spells the digest as hex, which is the recorded form the
// RecordOf functions start from.
std::string HexOf(const std::vector<std::uint8_t>& bytes) {
    return vprinter::toHex(platform::Sha256::of(bytes));
}

// What the record holds, made from the 64 lower-case digits of the package as recorded.
using RecordOf = std::optional<std::string> (*)(std::string hex);

std::optional<std::string> Same(std::string hex) {
    return hex;
}
std::optional<std::string> Upper(std::string hex) {
    std::transform(hex.begin(), hex.end(), hex.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return hex;
}
std::optional<std::string> Absent(std::string) {
    return std::nullopt;
}
std::optional<std::string> Empty(std::string) {
    return std::string();
}
// Makes the record 65 characters long; the case table expects this to count as no record.
std::optional<std::string> WithLineEnd(std::string hex) {
    return hex + "\n";
}
// Drops the first digit, leaving 63 characters.
std::optional<std::string> OneDigitShort(std::string hex) {
    return hex.substr(1);
}
// Keeps 64 characters but makes the first one a non-hex digit.
std::optional<std::string> NotHex(std::string hex) {
    return "g" + hex.substr(1);
}

// Both sentinels are negative, so neither can be mistaken for a real offset; kLastByte is turned
// into size - 1 once the size is known.
constexpr long kNoFlip = -1;
constexpr long kLastByte = -2;

struct DigestCase {
    const char* name;
    long flip;  // offset of a byte flipped after recording
    RecordOf record;
    bool emptyPackage;
    PackageDigestResult expected;
};

// Every change to the record's form gives NoRecord rather than Altered, and an empty package gives
// NoPackage even when its digest is recorded.
const DigestCase kCases[] = {
    {"Intact", kNoFlip, Same, false, PackageDigestResult::Intact},
    {"UpperCaseRecord", kNoFlip, Upper, false, PackageDigestResult::Intact},
    {"FirstByteFlipped", 0, Same, false, PackageDigestResult::Altered},
    {"MiddleByteFlipped", 150 * 1024, Same, false, PackageDigestResult::Altered},
    {"LastByteFlipped", kLastByte, Same, false, PackageDigestResult::Altered},
    {"NoRecord", kNoFlip, Absent, false, PackageDigestResult::NoRecord},
    {"EmptyRecord", kNoFlip, Empty, false, PackageDigestResult::NoRecord},
    {"RecordWithALineEnd", kNoFlip, WithLineEnd, false, PackageDigestResult::NoRecord},
    {"RecordOneDigitShort", kNoFlip, OneDigitShort, false, PackageDigestResult::NoRecord},
    {"RecordNotHex", kNoFlip, NotHex, false, PackageDigestResult::NoRecord},
    {"EmptyPackage", kNoFlip, Same, true, PackageDigestResult::NoPackage},
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const DigestCase& c, std::ostream* os) {
    *os << c.name;
}

class PackageDigestTest : public testing::TestWithParam<DigestCase> {};

TEST_P(PackageDigestTest, PassesOnlyThePackageTheBuildRecorded) {
    const DigestCase& c = GetParam();
    platform::FakePlatform fake;
    platform::ScopedPlatform scope(fake);
    std::vector<std::uint8_t> package = c.emptyPackage ? std::vector<std::uint8_t>{} : Package();
    // The record is taken before the flip, so the flip cases model a package changed after the
    // build recorded its digest.
    const std::optional<std::string> record = c.record(HexOf(package));
    if (c.flip != kNoFlip) {
        package[c.flip == kLastByte ? package.size() - 1 : static_cast<std::size_t>(c.flip)] ^= 1;
    }
    // The package is added even when it is empty.
    fake.addResource(platform::kResourceTypeRcData, 111, package);
    // Without a record, no resource exists at the digest id at all.
    if (record) {
        fake.addResource(platform::kResourceTypeRcData, firmware::kPackageDigestResourceId,
                         {record->begin(), record->end()});
    }

    EXPECT_EQ(firmware::checkPackageDigest(), c.expected);
    // Whatever the outcome, the check must hand back everything it loaded.
    EXPECT_EQ(fake.resourcesHeld(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, PackageDigestTest, testing::ValuesIn(kCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(PackageDigest, PackageThatCannotBeAccessedIsLeftToTheTransfer) {
    platform::FakePlatform fake;
    platform::ScopedPlatform scope(fake);
    const std::vector<std::uint8_t> package = Package();
    const std::string record = HexOf(package);
    fake.addResource(platform::kResourceTypeRcData, firmware::kPackageDigestResourceId,
                     {record.begin(), record.end()});
    // Only the digest exists at this point, so the package lookup fails.
    EXPECT_EQ(firmware::checkPackageDigest(), PackageDigestResult::NoPackage);  // not found
    fake.addResource(platform::kResourceTypeRcData, 111, package);
    // The package now exists, but loading it fails; that still counts as NoPackage and leaves
    // nothing held.
    fake.failResourceStep(platform::FakePlatform::ResourceStep::Load);
    EXPECT_EQ(firmware::checkPackageDigest(), PackageDigestResult::NoPackage);
    EXPECT_EQ(fake.resourcesHeld(), 0);
}

}  // namespace
