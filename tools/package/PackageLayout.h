// The layout of a ".fhx" firmware package, a generator of a synthetic package with exactly that
// layout, and a verifier that reports every deviation from it.
//
// A package is six sections with nothing between them and nothing after the last:
//   1  text S-records: 7 "SA" lines, the "S0" header, 3,405 "S3" data lines in 4 contiguous
//      address ranges, one "S7" line; printable ASCII, each line ended by a single LF
//   2  "F0493333C" + LF: the number of bytes that follow this line
//   3  "P014C1000" + LF
//   4  byte-encoded S-record block 1 ("lbi.hex")
//   5  "P073C2000" + LF
//   6  byte-encoded S-record block 2 (UBI image, header with the build path)
// Byte-encoded records are: type digit ('0', '3' or '7'), count byte, big-endian address (2 bytes
// for type '0', 4 for '3' and '7'), data, checksum (one's complement of the low byte of the sum of
// count, address and data bytes).
//
// Plain C++ without Qt: the build runs these tools before anything else exists.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fhx {

// --- whole package ------------------------------------------------------------------------------
inline constexpr std::uint64_t kPackageSize = 76'943'602;

// One's complement of the low byte of the sum of count, address and data bytes.
// Plain indexing: this runs over every byte of the package, also in unoptimised sanitizer builds.
inline std::uint8_t srecChecksum(std::span<const std::uint8_t> countAddressData) {
    const std::uint8_t* p = countAddressData.data();
    const std::size_t n = countAddressData.size();
    unsigned sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sum += p[i];
    }
    return static_cast<std::uint8_t>(~sum & 0xFFu);
}

// --- section 1: text S-records ------------------------------------------------------------------
inline constexpr std::size_t kSaLines = 7;
inline constexpr std::size_t kSaLineLength = 82;  // "SA" + "27" + 78 hex digits
inline constexpr std::uint8_t kSaCount = 0x27;
inline constexpr std::string_view kS0Line = "S00F00007265666C6173682020200000AB";
inline constexpr std::size_t kS3Lines = 3'405;
inline constexpr std::size_t kS3MaxData = 20;
inline constexpr std::uint64_t kTextDataBytes = 68'057;
inline constexpr std::size_t kTextRanges = 4;

struct AddressRange {
    std::uint32_t address;
    std::uint32_t length;
};
// The ranges the generator writes. The verifier accepts any 4 ranges; these only have to give
// 3,405 lines and 68,057 bytes with 20 bytes a line and a shorter last line per range.
inline constexpr std::array<AddressRange, kTextRanges> kGeneratedTextRanges{{
    {0x0010'0000, 39'990},
    {0x0011'0000, 16'385},
    {0x0011'8000, 8'193},
    {0x0011'C000, 3'489},
}};

// --- sections 2, 3, 5: the F and P lines ---------------------------------------------------------
inline constexpr std::string_view kFLine = "F0493333C";
inline constexpr std::string_view kPLine1 = "P014C1000";
inline constexpr std::string_view kPLine2 = "P073C2000";
inline constexpr std::size_t kShortLineSize = 10;  // nine characters and the LF

// --- sections 4 and 6: byte-encoded blocks -------------------------------------------------------
inline constexpr std::size_t kEndRecordSize = 7;  // '7', count 5, 4-byte address, checksum

struct BlockLayout {
    std::uint8_t headerCount;     // count byte of the type-'0' header record
    std::uint32_t startAddress;   // of the first data record and in the end record
    std::uint32_t records;        // data records, the last one included
    std::uint8_t recordData;      // data bytes of every data record but the last
    std::uint8_t lastRecordData;  // data bytes of the last data record
    constexpr std::uint64_t dataBytes() const {
        return std::uint64_t{records - 1} * recordData + lastRecordData;
    }
    constexpr std::uint64_t headerSize() const { return 2u + headerCount; }
    constexpr std::uint64_t size() const {
        return headerSize() + std::uint64_t{records - 1} * (7u + recordData) + 7u + lastRecordData +
               kEndRecordSize;
    }
};

inline constexpr std::string_view kBlock1HeaderText = "lbi.hex";
inline constexpr BlockLayout kBlock1{10, 0x0002'0000, 176'880, 40, 40};

inline constexpr std::size_t kBuildPathLength = 40;
// What the generator writes as the build path of block 2 (any 40 printable characters pass).
inline constexpr std::string_view kGeneratedBuildPath = "/srv/build/pp1_023/2627B/out/lbi_rootfs/";
inline constexpr BlockLayout kBlock2{43, 0x0166'0000, 277'095, 240, 96};

// --- section offsets
// -------------------------------------------------------------------------------
inline constexpr std::uint64_t kTextSize = 187'820;
inline constexpr std::uint64_t kFLineOffset = kTextSize;
inline constexpr std::uint64_t kPLine1Offset = kFLineOffset + kShortLineSize;
inline constexpr std::uint64_t kBlock1Offset = kPLine1Offset + kShortLineSize;
inline constexpr std::uint64_t kPLine2Offset = kBlock1Offset + 8'313'379;
inline constexpr std::uint64_t kBlock2Offset = kPLine2Offset + kShortLineSize;

static_assert(kBlock1.size() == 8'313'379);
static_assert(kBlock1.dataBytes() == 7'075'200);
static_assert(kBlock2.size() == 68'442'373);
static_assert(kBlock2.dataBytes() == 66'502'656);
static_assert(kBlock2.headerCount == 2 + kBuildPathLength + 1);
static_assert(kBlock1.headerCount == 2 + kBlock1HeaderText.size() + 1);
static_assert(kGeneratedBuildPath.size() == kBuildPathLength);
static_assert(kBlock2Offset + kBlock2.size() == kPackageSize);
static_assert(0x0493333C == kPackageSize - kPLine1Offset);

// --- UBI headers at the start of block 2's data
// ----------------------------------------------------
inline constexpr std::size_t kUbiHeaderSize = 64;
inline constexpr std::uint32_t kUbiEcMagic = 0x55424923;   // "UBI#"
inline constexpr std::uint32_t kUbiVidMagic = 0x55424921;  // "UBI!"
// UBI's header checksum: CRC-32 (reflected, polynomial 0xEDB88320) seeded with 0xFFFFFFFF and
// without the final inversion.
std::uint32_t ubiCrc32(std::span<const std::uint8_t> bytes);

// --- generator
// --------------------------------------------------------------------------------------- Receives
// the package in order, in chunks of up to about a mebibyte.
using PackageSink = std::function<void(std::span<const std::uint8_t>)>;

// Produces the synthetic package: the same 76,943,602 bytes on every run, every checksum valid.
void generatePackage(const PackageSink& sink);
std::vector<std::uint8_t> generatePackageBytes();

// --- verifier
// ------------------------------------------------------------------------------------------
enum class Section { Package, Text, FLine, PLine1, Block1, PLine2, Block2 };
std::string_view sectionName(Section section);

struct Violation {
    std::uint64_t offset;
    Section section;
    std::string message;
};

struct VerifyReport {
    std::vector<Violation> violations;  // the first ones found, at most the cap given
    std::uint64_t violationCount = 0;   // all found, including those beyond the cap
    bool ok() const { return violationCount == 0; }
};

inline constexpr std::size_t kDefaultReportCap = 100;

// Checks the whole layout. Safe on any input: never reads outside `bytes`, always ends, and its
// work grows linearly with the input.
VerifyReport verifyPackage(std::span<const std::uint8_t> bytes,
                           std::size_t reportCap = kDefaultReportCap);

// "offset 187820 (0x2DDAC): section 2 (F line): <message>"
std::string formatViolation(const Violation& violation);

}  // namespace fhx
