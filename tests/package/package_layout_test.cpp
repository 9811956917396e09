// The generated package has the exact layout, and the verifier finds every kind of damage and
// names the section it is in.
#include "tools/package/PackageLayout.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <set>
#include <string>

namespace fhx {
// Section names in failure messages instead of raw bytes.
void PrintTo(Section section, std::ostream* os) {
    *os << sectionName(section);
}
}  // namespace fhx

namespace {

using Bytes = std::vector<std::uint8_t>;
using fhx::Section;

// Generated once per test process and shared: 77 MB takes a moment even in a fast build.
const Bytes& generated() {
    static const Bytes bytes = fhx::generatePackageBytes();
    return bytes;
}

std::string textAt(const Bytes& b, std::uint64_t offset, std::size_t n) {
    return std::string(reinterpret_cast<const char*>(b.data() + offset), n);
}

std::string describe(const fhx::VerifyReport& report) {
    std::string out = std::to_string(report.violationCount) + " violation(s)\n";
    for (const fhx::Violation& v : report.violations) {
        out += fhx::formatViolation(v) + "\n";
    }
    return out;
}

std::set<Section> sectionsOf(const fhx::VerifyReport& report) {
    std::set<Section> sections;
    for (const fhx::Violation& v : report.violations) {
        sections.insert(v.section);
    }
    return sections;
}

TEST(PackageGenerator, WritesTheExactLayoutTheSameEveryRun) {
    const Bytes& b = generated();
    ASSERT_EQ(b.size(), fhx::kPackageSize);

    const fhx::VerifyReport report = fhx::verifyPackage(b);
    EXPECT_TRUE(report.ok()) << describe(report);

    // Recorded once: any change to the generator's output shows up here, and so would output that
    // depended on anything but the code (time, memory, platform).
    const QByteArray sha = QCryptographicHash::hash(
        QByteArrayView(b.data(), static_cast<qsizetype>(b.size())), QCryptographicHash::Sha256);
    EXPECT_EQ(sha.toHex().toStdString(),
              "28bcd190daa3218bf228a4852f54b525ec4caefadf7eb62e8e8257fc7041349b");

    // Landmarks of the layout, read directly rather than through the verifier.
    EXPECT_EQ(textAt(b, 0, 4), "SA27");
    EXPECT_EQ(textAt(b, 7 * 83, 35), std::string(fhx::kS0Line) + "\n");
    EXPECT_EQ(textAt(b, fhx::kTextSize - 15, 15), "S70500100000EA\n");
    EXPECT_EQ(textAt(b, 187'820, 10), "F0493333C\n");
    EXPECT_EQ(textAt(b, 187'830, 10), "P014C1000\n");
    // The header record of block 1 begins with '0' and the count 10, a line feed.
    EXPECT_EQ(textAt(b, 187'840, 2), "0\n");
    EXPECT_EQ(textAt(b, 187'844, 7), "lbi.hex");
    EXPECT_EQ(textAt(b, 8'501'219, 10), "P073C2000\n");
    EXPECT_EQ(b[8'501'229], '0');
    EXPECT_EQ(b[8'501'230], 43);
    EXPECT_EQ(textAt(b, 8'501'233, 40), fhx::kGeneratedBuildPath);
    const std::uint64_t firstData = 8'501'229 + 45;
    EXPECT_EQ(b[firstData], '3');
    EXPECT_EQ(textAt(b, firstData + 2, 4), std::string("\x01\x66\x00\x00", 4));
    EXPECT_EQ(textAt(b, firstData + 6, 4), "UBI#");
    // The last data record of 96 bytes (count 101) and the end record close the package.
    EXPECT_EQ(b[fhx::kPackageSize - 7 - 103], '3');
    EXPECT_EQ(b[fhx::kPackageSize - 7 - 102], 101);
    EXPECT_EQ(textAt(b, fhx::kPackageSize - 7, 6), std::string("7\x05\x01\x66\x00\x00", 6));
}

TEST(PackageGenerator, UbiChecksumIsCrc32WithoutFinalInversion) {
    const std::string check = "123456789";
    EXPECT_EQ(fhx::ubiCrc32({reinterpret_cast<const std::uint8_t*>(check.data()), check.size()}),
              0x340BC6D9u);  // ~0xCBF43926, the standard CRC-32 check value
}

// One damaged byte in each section, each kind of field: the package fails, every violation names
// the damaged section and the first one points at or shortly after the damaged byte.
TEST(PackageVerifier, SingleByteDamageNamesItsSection) {
    struct Case {
        const char* what;
        std::uint64_t offset;
        Section section;
    };
    const std::uint64_t b1 = fhx::kBlock1Offset + 12;  // first data record of block 1
    const std::uint64_t b2 = fhx::kBlock2Offset + 45;  // first data record of block 2
    const Case cases[] = {
        {"SA line checksum digit", 81, Section::Text},
        {"SA line line feed", 82, Section::Text},
        {"S0 header text", 7 * 83 + 10, Section::Text},
        {"S3 line record type", 7 * 83 + 35 + 1, Section::Text},
        {"S3 line data digit", 100'000, Section::Text},
        {"S3 line address digit", 7 * 83 + 35 + 55 * 300 + 9, Section::Text},
        {"S7 line", fhx::kTextSize - 4, Section::Text},
        {"F line digit", fhx::kFLineOffset + 5, Section::FLine},
        {"F line line feed", fhx::kFLineOffset + 9, Section::FLine},
        {"first P line", fhx::kPLine1Offset + 3, Section::PLine1},
        {"block 1 header text", fhx::kBlock1Offset + 6, Section::Block1},
        {"block 1 record type", b1 + 47 * 5, Section::Block1},
        {"block 1 record count", b1 + 47 * 17 + 1, Section::Block1},
        {"block 1 record address", b1 + 47 * 90'000 + 4, Section::Block1},
        {"block 1 record data", b1 + 47 * 1'000 + 20, Section::Block1},
        {"block 1 end record", fhx::kPLine2Offset - 1, Section::Block1},
        {"second P line", fhx::kPLine2Offset, Section::PLine2},
        {"block 2 header count", fhx::kBlock2Offset + 1, Section::Block2},
        {"block 2 build path", fhx::kBlock2Offset + 10, Section::Block2},
        {"block 2 UBI magic", b2 + 6, Section::Block2},
        {"block 2 record count", b2 + 247 * 1'234 + 1, Section::Block2},
        {"block 2 record data", b2 + 247 * 200'000 + 100, Section::Block2},
        {"block 2 last record", fhx::kPackageSize - 7 - 50, Section::Block2},
        {"block 2 end record address", fhx::kPackageSize - 3, Section::Block2},
    };
    Bytes b = generated();
    for (const Case& c : cases) {
        for (const std::uint8_t flip : {std::uint8_t{0x01}, std::uint8_t{0xFF}}) {
            SCOPED_TRACE(std::string(c.what) + " xor " + std::to_string(flip));
            b[c.offset] ^= flip;
            const fhx::VerifyReport report = fhx::verifyPackage(b);
            b[c.offset] ^= flip;
            ASSERT_FALSE(report.ok());
            EXPECT_EQ(sectionsOf(report), std::set<Section>{c.section}) << describe(report);
            const std::uint64_t first = report.violations.front().offset;
            EXPECT_GE(first + 90, c.offset) << describe(report);
            EXPECT_LE(first, c.offset + 250) << describe(report);
        }
    }
    EXPECT_TRUE(fhx::verifyPackage(b).ok());
}

// Faults of size and counts: what has to be reported for each.
TEST(PackageVerifier, SizeAndCountFaultsFail) {
    struct Case {
        const char* what;
        Bytes package;
        std::set<Section> sections;
    };
    const Bytes& good = generated();
    const auto without = [&](std::uint64_t offset, std::size_t n) {
        Bytes b = good;
        b.erase(b.begin() + static_cast<std::ptrdiff_t>(offset),
                b.begin() + static_cast<std::ptrdiff_t>(offset + n));
        return b;
    };
    const auto withFLine = [&](std::string_view line) {
        Bytes b = good;
        std::memcpy(b.data() + fhx::kFLineOffset, line.data(), line.size());
        return b;
    };
    Bytes longer = good;
    longer.push_back(0);
    Bytes extraRecord = good;  // block 2 with one record twice
    const std::uint64_t rec = fhx::kBlock2Offset + 45 + 247 * 10;
    extraRecord.insert(extraRecord.begin() + static_cast<std::ptrdiff_t>(rec),
                       good.begin() + static_cast<std::ptrdiff_t>(rec),
                       good.begin() + static_cast<std::ptrdiff_t>(rec + 247));

    const Section P = Section::Package, T = Section::Text, F = Section::FLine, B1 = Section::Block1,
                  B2 = Section::Block2;
    const Case cases[] = {
        {"one byte short", without(fhx::kPackageSize - 1, 1), {P, F, B2}},
        {"one byte long", longer, {P, F}},
        {"F count off by one", withFLine("F0493333B"), {F}},
        {"F count in lower case", withFLine("F0493333c"), {F}},
        // The F line counts what follows it, so a shorter section 1 leaves it true.
        {"text section one S3 line fewer", without(7 * 83 + 35 + 55 * 10, 55), {P, T}},
        {"block 1 one record fewer", without(fhx::kBlock1Offset + 12 + 47 * 100, 47), {P, F, B1}},
        {"block 1 end record missing", without(fhx::kPLine2Offset - 7, 7), {P, F, B1}},
        {"block 2 one record fewer",
         without(fhx::kBlock2Offset + 45 + 247 * 5'000, 247),
         {P, F, B2}},
        {"block 2 one record more", extraRecord, {P, F, B2}},
        {"block 2 cut in a record", Bytes(good.begin(), good.end() - 60), {P, F, B2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fhx::VerifyReport report = fhx::verifyPackage(c.package);
        ASSERT_FALSE(report.ok());
        EXPECT_EQ(sectionsOf(report), c.sections) << describe(report);
    }
}

// Rules of single text lines, on a hand-made section 1: each line breaks one rule, and the report
// names that rule (beside the counts that such a short section also gets wrong).
std::string textLine(char type, std::vector<std::uint8_t> addressData) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(addressData.size() + 1)};
    bytes.insert(bytes.end(), addressData.begin(), addressData.end());
    bytes.push_back(fhx::srecChecksum(bytes));
    std::string line = {'S', type};
    for (const std::uint8_t b : bytes) {
        line += kHex[b >> 4];
        line += kHex[b & 15];
    }
    return line + "\n";
}

std::vector<std::uint8_t> s3(std::uint32_t address, std::size_t n) {
    std::vector<std::uint8_t> v{
        static_cast<std::uint8_t>(address >> 24), static_cast<std::uint8_t>(address >> 16),
        static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address)};
    v.resize(4 + n, 0x5A);
    return v;
}

TEST(PackageVerifier, TextLineRules) {
    struct Case {
        const char* what;
        std::string text;
        const char* expected;
    };
    const std::string s7 = textLine('7', s3(0, 0));
    std::string crlf = textLine('3', s3(0, 20));
    crlf.insert(crlf.size() - 1, "\r");
    std::string lower = textLine('3', s3(0, 20));
    lower[10] = 'a';
    std::string badSum = textLine('3', s3(0, 20));
    badSum[badSum.size() - 2] = badSum[badSum.size() - 2] == '0' ? '1' : '0';
    const Case cases[] = {
        {"short line followed by the same range",
         textLine('3', s3(0x100, 19)) + textLine('3', s3(0x113, 5)) + s7,
         "inside an address range"},
        {"line ended by CR LF", crlf + s7, "carriage return"},
        {"lower-case hex digit", lower + s7, "'a' is not an upper-case hex digit"},
        {"checksum", badSum + s7, "checksum"},
        {"header line after data", textLine('3', s3(0, 20)) + std::string(fhx::kS0Line) + "\n" + s7,
         "'S0' line out of order"},
        {"SA line of another count", textLine('A', std::vector<std::uint8_t>(37, 1)) + s7,
         "SA line with count 26"},
        {"S3 line of 21 data bytes", textLine('3', s3(0, 21)) + s7,
         "carries 21 data bytes, at most 20"},
        {"record type 5", textLine('5', {0, 1}) + s7, "'S5' does not belong"},
        {"count that does not fit the line", "S3FF00\n" + s7, "its count 0xFF needs"},
        {"no S7 line", textLine('3', s3(0, 20)) + std::string(fhx::kFLine) + "\n", "no S7 line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fhx::VerifyReport report = fhx::verifyPackage(
            {reinterpret_cast<const std::uint8_t*>(c.text.data()), c.text.size()});
        const bool found = std::any_of(report.violations.begin(), report.violations.end(),
                                       [&](const fhx::Violation& v) {
                                           return v.section == Section::Text &&
                                                  v.message.find(c.expected) != std::string::npos;
                                       });
        EXPECT_TRUE(found) << describe(report);
    }
}

// Block 2's data must begin with UBI headers. Each case changes a header byte and repairs the
// record checksum, so that only the UBI rules can see the change.
TEST(PackageVerifier, Block2BeginsWithUbiHeaders) {
    struct Case {
        const char* what;
        std::uint32_t dataOffset;  // within block 2's data
        const char* expected;
    };
    const Case cases[] = {
        {"erase-counter magic", 3, "do not begin with a UBI erase-counter header"},
        {"erase-counter header checksum", 62, "erase-counter header checksum"},
        {"volume-identifier header offset", 18, "volume-identifier header"},
        {"volume-identifier magic", 2048 + 3, "no UBI volume-identifier header"},
        {"volume-identifier header checksum", 2048 + 61, "volume-identifier header checksum"},
    };
    Bytes b = generated();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint64_t record = fhx::kBlock2Offset + 45 + (c.dataOffset / 240) * 247;
        const std::uint64_t at = record + 6 + c.dataOffset % 240;
        const Bytes saved(b.begin() + static_cast<std::ptrdiff_t>(record),
                          b.begin() + static_cast<std::ptrdiff_t>(record + 247));
        b[at] ^= 0x20;
        b[record + 246] = fhx::srecChecksum({b.data() + record + 1, 245});
        const fhx::VerifyReport report = fhx::verifyPackage(b);
        std::copy(saved.begin(), saved.end(), b.begin() + static_cast<std::ptrdiff_t>(record));
        ASSERT_FALSE(report.ok());
        EXPECT_EQ(sectionsOf(report), std::set<Section>{Section::Block2}) << describe(report);
        EXPECT_TRUE(std::any_of(report.violations.begin(), report.violations.end(),
                                [&](const fhx::Violation& v) {
                                    return v.message.find(c.expected) != std::string::npos;
                                }))
            << describe(report);
        EXPECT_EQ(std::count_if(report.violations.begin(), report.violations.end(),
                                [](const fhx::Violation& v) {
                                    return v.message.find("record sums") != std::string::npos;
                                }),
                  0)
            << describe(report);
    }
    EXPECT_TRUE(fhx::verifyPackage(b).ok());
}

// The verifier is fed anything: it must end, stay in bounds (the sanitizer builds check that) and
// keep its report short.
TEST(PackageVerifier, AnyInputEndsWithABoundedReport) {
    const Bytes& good = generated();
    std::vector<Bytes> inputs;
    inputs.emplace_back();
    inputs.emplace_back(1, 'S');
    inputs.emplace_back(std::size_t{1} << 20, 0);
    inputs.emplace_back(300'000, '\n');
    inputs.emplace_back(600, 'S');  // one line longer than any record, no line feed
    Bytes sLines;
    for (int i = 0; i < 500'000; ++i) {
        sLines.push_back('S');
        sLines.push_back('\n');
    }
    inputs.push_back(sLines);
    Bytes noise(4'000'000);
    std::uint32_t x = 2463534242u;
    for (std::uint8_t& c : noise) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<std::uint8_t>(x);
    }
    inputs.push_back(noise);
    // The real package cut at and around each section boundary and inside the first records.
    for (const std::uint64_t cut :
         {fhx::kTextSize - 1, fhx::kTextSize, fhx::kFLineOffset + 4, fhx::kBlock1Offset,
          fhx::kBlock1Offset + 1, fhx::kBlock1Offset + 12, fhx::kBlock1Offset + 15,
          fhx::kPLine2Offset - 3, fhx::kBlock2Offset + 44, fhx::kBlock2Offset + 45 + 30}) {
        inputs.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    }
    // Section 1 of the package followed by noise.
    Bytes textThenNoise(fhx::kTextSize + noise.size());
    std::copy_n(good.begin(), fhx::kTextSize, textThenNoise.begin());
    std::copy(noise.begin(), noise.end(), textThenNoise.begin() + fhx::kTextSize);
    inputs.push_back(textThenNoise);

    // Both blocks with their header and no data record: block 2 has no data to hold UBI headers.
    Bytes noRecords(good.begin(), good.begin() + fhx::kBlock1Offset + 12);
    noRecords.insert(noRecords.end(), good.begin() + fhx::kPLine2Offset - 7,
                     good.begin() + fhx::kBlock2Offset + 45);
    inputs.push_back(noRecords);

    for (const Bytes& input : inputs) {
        SCOPED_TRACE("input of " + std::to_string(input.size()) + " bytes");
        const fhx::VerifyReport report = fhx::verifyPackage(input);
        EXPECT_FALSE(report.ok());
        EXPECT_LE(report.violations.size(), fhx::kDefaultReportCap);
        EXPECT_GE(report.violationCount, report.violations.size());
        for (const fhx::Violation& v : report.violations) {
            EXPECT_LE(v.offset, input.size()) << fhx::formatViolation(v);
        }
    }

    // 300,000 empty lines: far more violations than are kept, all of them counted.
    const fhx::VerifyReport lines = fhx::verifyPackage(inputs[3]);
    EXPECT_EQ(lines.violations.size(), fhx::kDefaultReportCap);
    EXPECT_GT(lines.violationCount, 187'820u);
    EXPECT_EQ(fhx::verifyPackage(inputs[3], 5).violations.size(), 5u);
}

TEST(PackageVerifier, ReportLineGivesOffsetSectionAndMessage) {
    const fhx::Violation v{187'820, Section::FLine, "line reads \"X\""};
    EXPECT_EQ(fhx::formatViolation(v),
              "offset 187820 (0x2DDAC): section 2 (F line): line reads \"X\"");
}

}  // namespace
