// Checks a package against the layout in PackageLayout.h and reports every deviation with its
// offset and section.
//
// The verifier walks the sections in order and keeps going after a fault: a section that is too
// long or too short is reported once, and the next section is checked where it actually begins, so
// one fault does not hide the next. Every loop advances by at least one byte and every read is
// checked against the end of the input, so any input (the verifier is fuzzed) ends in linear time.
#include "tools/package/PackageLayout.h"

#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <optional>

namespace fhx {
namespace {

using Bytes = std::span<const std::uint8_t>;

// Collects every fault the checks find into one VerifyReport. Each call to add raises
// violationCount, but at most cap messages are stored. The total therefore stays exact even when
// the list is cut short: with a cap of 100 and 250 faults, the count is 250 and there are 100
// messages.
class Reporter {
public:
    // Keeps a reference, so the report must outlive the Reporter. In verifyPackage both are
    // locals, and the report is declared first.
    Reporter(VerifyReport& report, std::size_t cap) : report_(report), cap_(cap) {}

    // Formats only the violations that are kept: a garbage file yields millions of them.
    __attribute__((format(printf, 4, 5))) void add(std::uint64_t offset, Section section,
                                                   const char* format, ...) {
        // Counted before the cap test so that violationCount includes the faults whose text is
        // dropped.
        ++report_.violationCount;
        if (report_.violations.size() >= cap_) {
            return;
        }
        // vsnprintf cuts a longer message at 511 characters and always terminates it, so the
        // std::string built below never reads past the buffer.
        std::array<char, 512> text{};
        va_list args;
        va_start(args, format);
        std::vsnprintf(text.data(), text.size(), format, args);
        va_end(args);
        report_.violations.push_back({offset, section, std::string(text.data())});
    }

private:
    VerifyReport& report_;
    std::size_t cap_;
};

// Passes uint64_t values to %llu. uint64_t may be unsigned long rather than unsigned long long,
// and printf needs the exact type.
unsigned long long ull(std::uint64_t v) {
    return static_cast<unsigned long long>(v);
}

// Reads four bytes big-endian, so bytes 12 34 56 78 give 0x12345678. The caller must make sure
// four bytes are there.
std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

// Space through tilde only, so CR, LF, tab and DEL all count as unprintable.
bool printable(std::uint8_t c) {
    return c >= 0x20 && c <= 0x7E;
}

// Upper-case hexadecimal only, as the package writes it.
int hexValue(std::uint8_t c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    // Lower-case digits land here too, so 'a' is reported as a fault rather than read as 10.
    return -1;
}

// Shows bytes the way they are, with anything unprintable escaped, for messages.
std::string shown(Bytes bytes) {
    std::string out;
    for (const std::uint8_t c : bytes) {
        // Quote and backslash are escaped as well, so the quotes around a message's text stay
        // unambiguous. A CR byte, for example, appears as \x0D.
        if (printable(c) && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            // Five characters are enough for a backslash, x, two hex digits and the terminator.
            std::array<char, 5> esc{};
            std::snprintf(esc.data(), esc.size(), "\\x%02X", c);
            out += esc.data();
        }
    }
    return out;
}

// ---- section 1 --------------------------------------------------------------------------------

struct TextRecord {
    char type = 0;
    // The record's count byte: the number of decoded bytes in bytes, the last of which is the
    // checksum. One byte caps it at 255, which sizes the array.
    std::uint8_t count = 0;
    std::array<std::uint8_t, 255> bytes{};  // address, data and checksum, as decoded
};

// Decodes one line (without its LF). Reports at most one fault of form per line: a broken line
// says little about the lines around it.
std::optional<TextRecord> parseTextLine(Bytes line, std::uint64_t offset, Reporter& rep) {
    const Section s = Section::Text;
    if (line.empty()) {
        // Two line feeds in a row produce this.
        rep.add(offset, s, "empty line");
        return std::nullopt;
    }
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (!printable(line[i])) {
            // A CR as the very last byte means CRLF line endings, which get their own message; a
            // CR anywhere else is reported as an ordinary unprintable byte.
            if (line[i] == '\r' && i + 1 == line.size()) {
                rep.add(offset + i, s,
                        "carriage return before the line feed (lines end in LF only)");
            } else {
                rep.add(offset + i, s, "byte 0x%02X is not printable ASCII", line[i]);
            }
            // Stops at the first bad byte, so a binary run yields one fault per line, not one per
            // byte.
            return std::nullopt;
        }
    }
    if (line[0] != 'S') {
        // %.20s shows at most 20 characters of the escaped text, which keeps messages short on
        // garbage input.
        rep.add(offset, s, "line does not begin with 'S': \"%.20s\"", shown(line).c_str());
        return std::nullopt;
    }
    // Four characters are the minimum: 'S', the type and two count digits.
    if (line.size() < 4) {
        rep.add(offset, s, "line of %zu characters is too short for an S-record", line.size());
        return std::nullopt;
    }
    TextRecord rec;
    rec.type = static_cast<char>(line[1]);
    // Only SA, S0, S3 and S7 records are accepted here.
    if (rec.type != 'A' && rec.type != '0' && rec.type != '3' && rec.type != '7') {
        rep.add(offset + 1, s, "record type 'S%c' does not belong in this section", rec.type);
        return std::nullopt;
    }
    const int hi = hexValue(line[2]);
    const int lo = hexValue(line[3]);
    if (hi < 0 || lo < 0) {
        rep.add(offset + 2, s, "count \"%c%c\" is not two upper-case hex digits", line[2], line[3]);
        return std::nullopt;
    }
    // The count is read as a hex pair, so "1F" gives 1*16+15 = 31 bytes to follow.
    rec.count = static_cast<std::uint8_t>(hi * 16 + lo);
    if (rec.count == 0) {
        rep.add(offset + 2, s, "count 00 leaves no room for the checksum");
        return std::nullopt;
    }
    // Each counted byte takes two characters after the first four, so a count of 0x05 needs 4 + 10
    // = 14 characters.
    if (line.size() != 4 + 2 * std::size_t{rec.count}) {
        rep.add(offset, s, "line has %zu characters, its count 0x%02X needs %zu", line.size(),
                rec.count, 4 + 2 * std::size_t{rec.count});
        return std::nullopt;
    }
    // Only the first bad digit is reported, but the loop keeps going. Bytes behind bad digits stay
    // zero, so the checksum test below is skipped when any digit failed.
    bool digitsValid = true;
    for (std::size_t i = 0; i < rec.count; ++i) {
        const int h = hexValue(line[4 + 2 * i]);
        const int l = hexValue(line[5 + 2 * i]);
        if (h < 0 || l < 0) {
            if (digitsValid) {
                // Points at the exact bad character: the high digit of byte i sits at 4+2i and the
                // low digit at 5+2i.
                rep.add(offset + 4 + 2 * i + (h < 0 ? 0 : 1), s,
                        "'%c' is not an upper-case hex digit",
                        h < 0 ? line[4 + 2 * i] : line[5 + 2 * i]);
            }
            digitsValid = false;
            continue;
        }
        rec.bytes[i] = static_cast<std::uint8_t>(h * 16 + l);
    }
    if (digitsValid) {
        // The checksum covers the count byte too.
        unsigned sum = rec.count;
        // Adds every decoded byte except the last, which is the checksum itself.
        for (std::size_t i = 0; i + 1 < rec.count; ++i) {
            sum += rec.bytes[i];
        }
        // The expected checksum is the ones' complement of the low byte of the sum. For count 03
        // with bytes 00 00, the sum is 3 and the expected value is FC.
        const auto expected = static_cast<std::uint8_t>(~sum & 0xFFu);
        if (rec.bytes[rec.count - 1] != expected) {
            // The checksum's two characters are the last two on the line.
            rep.add(offset + line.size() - 2, s, "checksum %02X, the record sums to %02X",
                    rec.bytes[rec.count - 1], expected);
        }
    }
    // A record with a bad checksum is still returned, so its order, counts and address still feed
    // the section totals.
    return rec;
}

// Returns the offset just past the line that ended the scan: normally the S7 line's LF, or the end
// of the input. verifyPackage starts section 2 there, so a wrong length here does not shift the
// offsets reported for later sections.
std::uint64_t verifyText(Bytes b, Reporter& rep) {
    const Section s = Section::Text;
    std::size_t sa = 0, s0 = 0, s3 = 0, s7 = 0, ranges = 0;
    std::uint64_t dataBytes = 0;
    // The highest rank seen so far; SA=0, S0=1, S3=2, S7=3.
    int lastRank = -1;
    bool inRange = false;
    // The address just past the last S3 line's data, used to tell whether the next S3 line
    // continues the same range.
    std::uint64_t rangeEnd = 0;
    std::optional<std::uint64_t> shortLine;  // offset of the last line, if it had fewer than 20

    std::uint64_t pos = 0;
    // Stops right after the first S7 line, so anything after it is left to the later sections and
    // a second S7 is never counted here.
    while (pos < b.size() && s7 == 0) {
        // Past the section's place the next line belongs to section 2 unless it still reads as
        // an S-record: a longer section 1 is then reported whole rather than as a broken F line.
        if (pos >= kTextSize && b[pos] != 'S') {
            break;
        }
        const std::uint64_t start = pos;
        // memchr searches only the remaining bytes, so a final line without LF cannot read past
        // the input.
        const void* lf = std::memchr(b.data() + pos, '\n', b.size() - pos);
        const std::uint64_t end =
            lf != nullptr
                ? static_cast<std::uint64_t>(static_cast<const std::uint8_t*>(lf) - b.data())
                : b.size();
        // Moves past the LF. Without one, pos becomes the input size, which ends the loop.
        pos = lf != nullptr ? end + 1 : end;
        // 4 + 2*255 = 514 characters is the longest line a one-byte count allows. A longer line is
        // reported once and not parsed, since every field in it would be suspect.
        if (end - start > 4 + 2 * 255) {
            rep.add(start, s, "line of %llu characters is longer than any S-record",
                    ull(end - start));
            continue;
        }
        // The line is still parsed after this report, so its contents are checked as usual.
        if (lf == nullptr) {
            rep.add(end, s, "last line has no line feed");
        }
        const std::optional<TextRecord> rec =
            parseTextLine(b.subspan(start, end - start), start, rep);
        if (!rec) {
            continue;
        }
        const int rank = rec->type == 'A' ? 0 : rec->type == '0' ? 1 : rec->type == '3' ? 2 : 3;
        if (rank < lastRank) {
            // For example, an S0 line after an S3 line has rank 1 below lastRank 2.
            rep.add(start, s, "'S%c' line out of order (order: SA, S0, S3, S7)", rec->type);
        }
        // Keeping the maximum means one misplaced line is reported alone; the in-order lines after
        // it stay quiet.
        lastRank = std::max(lastRank, rank);

        switch (rec->type) {
            case 'A':
                ++sa;
                if (rec->count != kSaCount) {
                    rep.add(start + 2, s, "SA line with count %02X, expected %02X (82 characters)",
                            rec->count, kSaCount);
                }
                break;
            case '0':
                ++s0;
                // Compares the raw text, checksum digits included, so the header must match
                // character for character.
                if (std::string_view(reinterpret_cast<const char*>(b.data() + start),
                                     end - start) != kS0Line) {
                    rep.add(start, s, "header line differs from \"%.*s\"", int(kS0Line.size()),
                            kS0Line.data());
                }
                break;
            case '3': {
                ++s3;
                // An S3 count covers 4 address bytes, the data and 1 checksum, so anything below 6
                // holds no data byte.
                if (rec->count < 6) {
                    rep.add(start + 2, s, "S3 line with count %02X carries no data", rec->count);
                    break;
                }
                // For count 0x25 = 37, n is 32 data bytes.
                const std::uint32_t n = rec->count - 5u;
                if (n > kS3MaxData) {
                    rep.add(start + 2, s, "S3 line carries %u data bytes, at most %zu", n,
                            kS3MaxData);
                }
                const std::uint32_t address = be32(rec->bytes.data());
                // A line starting exactly at rangeEnd continues the current range. That proves the
                // previous line was not its range's last, so a short previous line is reported
                // now. Any other address starts a new range.
                if (inRange && address == rangeEnd) {
                    if (shortLine) {
                        rep.add(*shortLine, s,
                                "line with fewer than %zu data bytes inside an address range (only "
                                "the last line of a range may be shorter)",
                                kS3MaxData);
                    }
                } else {
                    ++ranges;
                }
                inRange = true;
                // Summed in 64 bits, so an address near 0xFFFFFFFF plus its data cannot wrap.
                // Address 0x1000 with 32 bytes gives 0x1020.
                rangeEnd = std::uint64_t{address} + n;
                // Only the current line is remembered. A short line that turns out to end its
                // range is therefore never reported.
                shortLine = n < kS3MaxData ? std::optional<std::uint64_t>(start) : std::nullopt;
                dataBytes += n;
                break;
            }
            case '7':
                ++s7;
                // An S7 record holds 4 address bytes and the checksum.
                if (rec->count != 5) {
                    rep.add(start + 2, s, "S7 line with count %02X, expected 05", rec->count);
                }
                break;
            default:
                break;
        }
    }

    if (sa != kSaLines) {
        // The totals are reported at pos, where the section was found to end.
        rep.add(pos, s, "%zu SA lines, expected %zu", sa, kSaLines);
    }
    if (s0 != 1) {
        rep.add(pos, s, "%zu S0 header lines, expected 1", s0);
    }
    if (s3 != kS3Lines) {
        rep.add(pos, s, "%zu S3 data lines, expected %zu", s3, kS3Lines);
    }
    if (dataBytes != kTextDataBytes) {
        rep.add(pos, s, "%llu data bytes in S3 lines, expected %llu", ull(dataBytes),
                ull(kTextDataBytes));
    }
    if (ranges != kTextRanges) {
        rep.add(pos, s, "%zu contiguous address ranges, expected %zu", ranges, kTextRanges);
    }
    if (s7 != 1) {
        // Because the loop stops at the first S7, s7 can only be 0 or 1 here.
        rep.add(pos, s, "no S7 line ends the text S-records");
    }
    // A section that is too long or too short is reported once here. The caller then continues
    // from pos, not from kTextSize.
    if (pos != kTextSize) {
        rep.add(pos, s, "text S-records end at offset %llu, expected %llu", ull(pos),
                ull(kTextSize));
    }
    return pos;
}

// ---- sections 2, 3, 5 -------------------------------------------------------------------------

std::uint64_t verifyShortLine(Bytes b, std::uint64_t pos, Section s, std::string_view expected,
                              Reporter& rep) {
    // pos never exceeds b.size(), as every caller passes an offset returned by an earlier check.
    // Returning b.size() makes the following sections report the end of the data.
    if (b.size() - pos < kShortLineSize) {
        rep.add(pos, s, "line \"%.*s\" cut off by the end of the data", int(expected.size()),
                expected.data());
        return b.size();
    }
    // Excludes the line feed, which is checked on its own below so that wrong text and a wrong
    // terminator are both reported.
    const Bytes line = b.subspan(pos, kShortLineSize - 1);
    if (std::string_view(reinterpret_cast<const char*>(line.data()), line.size()) != expected) {
        rep.add(pos, s, "line reads \"%s\", expected \"%.*s\"", shown(line).c_str(),
                int(expected.size()), expected.data());
    }
    if (b[pos + kShortLineSize - 1] != '\n') {
        rep.add(pos + kShortLineSize - 1, s, "byte 0x%02X where the line feed belongs",
                b[pos + kShortLineSize - 1]);
    }
    // Always advances a full line, even on a mismatch, so the next section is checked where it
    // should begin.
    return pos + kShortLineSize;
}

// The F line's value is the number of bytes after its line feed: checked against the data itself,
// not only against the expected text, so that a package with a consistent other size is still
// judged on whether its F line tells the truth.
void verifyFValue(Bytes b, std::uint64_t pos, Reporter& rep) {
    // A line too short or not starting with 'F' is left to verifyShortLine to report; this
    // function only judges the value.
    if (b.size() - pos < kShortLineSize || b[pos] != 'F') {
        return;
    }
    std::uint64_t value = 0;
    // The eight digits follow the 'F'. Their value is at most 0xFFFFFFFF, which cannot overflow
    // the 64-bit total.
    for (std::size_t i = 1; i <= 8; ++i) {
        const int h = hexValue(b[pos + i]);
        if (h < 0) {
            rep.add(pos + i, Section::FLine, "'F' is not followed by 8 upper-case hex digits");
            return;
        }
        // "F00000010" gives 16.
        value = value * 16 + static_cast<std::uint64_t>(h);
    }
    // The number of bytes after this line's line feed, up to the end of the input.
    const std::uint64_t following = b.size() - pos - kShortLineSize;
    if (value != following) {
        rep.add(pos, Section::FLine, "F line counts %llu bytes to follow, %llu follow", ull(value),
                ull(following));
    }
}

// ---- sections 4 and 6 -------------------------------------------------------------------------

// Enough of block 2's data to hold the UBI headers of the first erase block for any page size.
constexpr std::size_t kUbiCapture = 64 * 1024;

// The first bytes of block 2's data, gathered from its records, with where each record's data
// lies in the file so that a fault in a header is reported at its true offset.
class UbiCapture {
public:
    // The offset of the first data record; fileOffset returns it when no record precedes the asked
    // offset.
    explicit UbiCapture(std::uint64_t firstRecord) : firstRecord_(firstRecord) {}

    // Collection stops at kUbiCapture bytes, so the record that crosses that limit is taken only
    // in part.
    void add(const std::uint8_t* data, std::size_t n, std::uint64_t fileOffset) {
        if (bytes_.size() >= kUbiCapture) {
            return;
        }
        const std::size_t take = std::min(n, kUbiCapture - bytes_.size());
        // Each entry pairs the captured offset where a record's bytes begin with their file
        // offset. Entries ascend because bytes_ only grows.
        starts_.push_back({bytes_.size(), fileOffset});
        bytes_.insert(bytes_.end(), data, data + take);
    }

    Bytes bytes() const { return bytes_; }

    // Finds the last record starting at or before dataOffset and adds the distance into it. With
    // records at captured offsets 0 (file 1000) and 32 (file 1045), offset 40 maps to 1045 + 8 =
    // 1053.
    std::uint64_t fileOffset(std::uint64_t dataOffset) const {
        std::uint64_t at = firstRecord_;
        for (const auto& [start, file] : starts_) {
            if (start > dataOffset) {
                break;
            }
            at = file + (dataOffset - start);
        }
        return at;
    }

private:
    std::uint64_t firstRecord_;
    std::vector<std::uint8_t> bytes_;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> starts_;
};

// Checks the erase-counter header at the start of the captured data, then the volume-identifier
// header at the offset stored in word 16. A wrong magic or offset stops the check; a checksum
// mismatch is reported and checking goes on.
void verifyUbi(const UbiCapture& capture, Reporter& rep) {
    const Section s = Section::Block2;
    const Bytes data = capture.bytes();
    const auto at = [&](std::uint64_t d) { return capture.fileOffset(d); };
    // A full header must be present before the magic or the checksum at offset 60 is read.
    if (data.size() < kUbiHeaderSize) {
        rep.add(at(0), s, "too little data for a UBI erase-counter header");
        return;
    }
    if (be32(data.data()) != kUbiEcMagic) {
        rep.add(at(0), s, "data do not begin with a UBI erase-counter header (\"UBI#\")");
        return;
    }
    // The CRC covers the header except its last four bytes.
    const std::uint32_t ecCrc = ubiCrc32(data.first(kUbiHeaderSize - 4));
    if (be32(data.data() + 60) != ecCrc) {
        rep.add(at(60), s, "UBI erase-counter header checksum %08X, the header gives %08X",
                be32(data.data() + 60), ecCrc);
    }
    const std::uint32_t vid = be32(data.data() + 16);
    // An offset inside the first header is rejected. The upper bound is computed in 64 bits so a
    // huge offset cannot wrap. This requires a full header's worth of captured bytes from vid on.
    if (vid < kUbiHeaderSize || std::uint64_t{vid} + kUbiHeaderSize > data.size()) {
        rep.add(at(16), s, "UBI volume-identifier header offset %u lies outside the erase block",
                vid);
        return;
    }
    if (be32(data.data() + vid) != kUbiVidMagic) {
        rep.add(at(vid), s, "no UBI volume-identifier header (\"UBI!\") at data offset %u", vid);
        return;
    }
    const std::uint32_t vidCrc = ubiCrc32(data.subspan(vid, kUbiHeaderSize - 4));
    if (be32(data.data() + vid + 60) != vidCrc) {
        rep.add(at(vid + 60), s,
                "UBI volume-identifier header checksum %08X, the header gives %08X",
                be32(data.data() + vid + 60), vidCrc);
    }
}

// The block header is a binary record: type '0', count, two address bytes, text, checksum. It
// returns false only when the header does not fit in the data; other faults are reported and true
// is returned, so the records can still be checked.
bool verifyBlockHeader(Bytes b, std::uint64_t pos, Section s, const BlockLayout& layout,
                       std::string_view headerText, Reporter& rep) {
    const std::uint64_t size = layout.headerSize();
    if (b.size() - pos < size) {
        rep.add(pos, s, "header record cut off by the end of the data");
        return false;
    }
    const std::uint8_t* h = b.data() + pos;
    if (h[0] != '0') {
        rep.add(pos, s, "header record type byte 0x%02X, expected '0'", h[0]);
    }
    if (h[1] != layout.headerCount) {
        rep.add(pos + 1, s, "header record count %u, expected %u", h[1], layout.headerCount);
    }
    if (h[2] != 0 || h[3] != 0) {
        rep.add(pos + 2, s, "header record address %02X%02X, expected 0000", h[2], h[3]);
    }
    // The count covers two address bytes, the text and the checksum, so the text is count - 3
    // bytes.
    const Bytes text(h + 4, layout.headerCount - 3u);
    // An empty expected text, as block 2 passes, accepts any printable build path.
    if (!headerText.empty()) {
        if (!std::equal(text.begin(), text.end(), headerText.begin(), headerText.end())) {
            rep.add(pos + 4, s, "header record text \"%s\", expected \"%.*s\"", shown(text).c_str(),
                    int(headerText.size()), headerText.data());
        }
    } else {
        const auto bad =
            std::find_if(text.begin(), text.end(), [](auto c) { return !printable(c); });
        if (bad != text.end()) {
            rep.add(pos + 4 + static_cast<std::uint64_t>(bad - text.begin()), s,
                    "build path holds the non-printable byte 0x%02X", *bad);
        }
    }
    // The checksum covers the count, address and text: headerCount bytes starting at the count
    // byte.
    const std::uint8_t sum = srecChecksum(Bytes(h + 1, layout.headerCount));
    if (h[size - 1] != sum) {
        rep.add(pos + size - 1, s, "header record checksum %02X, the record sums to %02X",
                h[size - 1], sum);
    }
    return true;
}

// Returns the offset just past the end record, or the offset where checking had to stop; the
// caller measures the block's size from it.
std::uint64_t verifyBlock(Bytes b, std::uint64_t pos, Section s, const BlockLayout& layout,
                          std::string_view headerText, bool ubi, Reporter& rep) {
    if (!verifyBlockHeader(b, pos, s, layout, headerText, rep)) {
        // Returning the end of the input makes every later section report the data as cut off.
        return b.size();
    }
    pos += layout.headerSize();

    // A data record's count covers 4 address bytes, the data and 1 checksum.
    const std::uint8_t fullCount = layout.recordData + 5;
    const std::uint8_t lastCount = layout.lastRecordData + 5;
    UbiCapture ubiData(pos);
    std::uint64_t records = 0;
    std::uint64_t dataBytes = 0;
    std::uint64_t nextAddress = layout.startAddress;
    bool endFound = false;
    // Each pass either consumes at least seven bytes or leaves the loop, so the loop always ends.
    while (pos < b.size()) {
        const std::uint8_t type = b[pos];
        // A '7' ends the records even when too few were seen; the shortfall is reported after the
        // loop.
        if (type == '7') {
            endFound = true;
            break;
        }
        // Once enough records are read, a byte other than '3' is taken as a missing end record.
        // Before that, a wrong type byte counts as a damaged record and is parsed anyway.
        if (type != '3' && records >= layout.records) {
            rep.add(pos, s, "byte 0x%02X where the end record (type '7') belongs", type);
            break;
        }
        // The record's length comes from its count when that is one the block allows; otherwise
        // from the layout, so that one damaged count byte does not derail the rest of the block.
        std::uint8_t n = records + 1 == layout.records ? layout.lastRecordData : layout.recordData;
        // With a single byte left, the count is not read; the size check below then reports the
        // record as cut off.
        if (b.size() - pos >= 2) {
            const std::uint8_t count = b[pos + 1];
            if (count == fullCount || count == lastCount) {
                n = static_cast<std::uint8_t>(count - 5);
            } else {
                rep.add(pos + 1, s, "data record %llu: count %u, expected %u (%u for the last)",
                        ull(records), count, fullCount, lastCount);
            }
        }
        // 1 type + 1 count + 4 address + n data + 1 checksum bytes.
        const std::uint64_t recordSize = 7u + n;
        if (b.size() - pos < recordSize) {
            rep.add(pos, s, "data record %llu cut off by the end of the data", ull(records));
            pos = b.size();
            break;
        }
        const std::uint8_t* r = b.data() + pos;
        if (type != '3') {
            rep.add(pos, s, "data record %llu: type byte 0x%02X, expected '3'", ull(records), type);
        }
        const std::uint32_t address = be32(r + 2);
        // Each record must start where the previous one ended: a record at 0x100 carrying 64 bytes
        // sets nextAddress to 0x140.
        if (address != nextAddress) {
            rep.add(pos + 2, s,
                    "data record %llu at address 0x%08X, expected 0x%08X (records are ascending "
                    "and contiguous)",
                    ull(records), address, static_cast<unsigned>(nextAddress));
        }
        const std::uint8_t sum = srecChecksum(Bytes(r + 1, 5u + n));
        if (r[recordSize - 1] != sum) {
            rep.add(pos + recordSize - 1, s,
                    "data record %llu: checksum %02X, the record sums to %02X", ull(records),
                    r[recordSize - 1], sum);
        }
        // Only the last record may be short, so one that is short must be followed directly by a
        // '7'. If it ends the input, the missing end record is reported after the loop instead.
        if (n != layout.recordData && recordSize < b.size() - pos && r[recordSize] != '7') {
            rep.add(pos, s, "data record %llu carries %u bytes but is not the last", ull(records),
                    n);
        }
        if (ubi) {
            // The data bytes start after the type, count and address bytes.
            ubiData.add(r + 6, n, pos + 6);
        }
        nextAddress = std::uint64_t{address} + n;
        dataBytes += n;
        ++records;
        pos += recordSize;
    }

    if (records != layout.records) {
        rep.add(pos, s, "%llu data records, expected %u", ull(records), layout.records);
    }
    if (dataBytes != layout.dataBytes()) {
        rep.add(pos, s, "%llu data bytes, expected %llu", ull(dataBytes), ull(layout.dataBytes()));
    }
    if (ubi) {
        verifyUbi(ubiData, rep);
    }
    // If pos is short of the end, the loop left on a wrong byte that was already reported, and
    // checking resumes from there.
    if (!endFound) {
        if (pos >= b.size()) {
            rep.add(b.size(), s, "the data end before the end record (type '7')");
        }
        return pos;
    }
    // The end record holds type, count, a four-byte address and a checksum.
    if (b.size() - pos < kEndRecordSize) {
        rep.add(pos, s, "end record cut off by the end of the data");
        return b.size();
    }
    const std::uint8_t* e = b.data() + pos;
    if (e[1] != 5) {
        rep.add(pos + 1, s, "end record count %u, expected 5", e[1]);
    }
    // The end record must repeat the block's start address.
    if (be32(e + 2) != layout.startAddress) {
        rep.add(pos + 2, s, "end record start address 0x%08X, expected 0x%08X", be32(e + 2),
                layout.startAddress);
    }
    const std::uint8_t sum = srecChecksum(Bytes(e + 1, 5));
    if (e[6] != sum) {
        rep.add(pos + 6, s, "end record checksum %02X, the record sums to %02X", e[6], sum);
    }
    return pos + kEndRecordSize;
}

void checkBlockSize(std::uint64_t start, std::uint64_t end, const BlockLayout& layout, Section s,
                    Reporter& rep) {
    // Measured from the block header to where verifyBlock returned; reported at the block's actual
    // end.
    if (end - start != layout.size()) {
        rep.add(end, s, "block has %llu bytes, expected %llu", ull(end - start),
                ull(layout.size()));
    }
}

}  // namespace

std::string_view sectionName(Section section) {
    switch (section) {
        case Section::Package:
            return "package";
        case Section::Text:
            return "section 1 (text S-records)";
        case Section::FLine:
            return "section 2 (F line)";
        case Section::PLine1:
            return "section 3 (first P line)";
        case Section::Block1:
            return "section 4 (block 1)";
        case Section::PLine2:
            return "section 5 (second P line)";
        case Section::Block2:
            return "section 6 (block 2)";
    }
    // Reached only for a value outside the enumerators listed.
    return "unknown section";
}

VerifyReport verifyPackage(std::span<const std::uint8_t> bytes, std::size_t reportCap) {
    VerifyReport report;
    Reporter rep(report, reportCap);

    // A wrong total size is reported at the shorter of the two lengths, and the sections are still
    // checked one by one to locate the difference.
    if (bytes.size() != kPackageSize) {
        rep.add(std::min<std::uint64_t>(bytes.size(), kPackageSize), Section::Package,
                "package has %llu bytes, expected %llu", ull(bytes.size()), ull(kPackageSize));
    }

    std::uint64_t pos = verifyText(bytes, rep);
    // Reads the F line before verifyShortLine moves past it; it does not change pos.
    verifyFValue(bytes, pos, rep);
    pos = verifyShortLine(bytes, pos, Section::FLine, kFLine, rep);
    pos = verifyShortLine(bytes, pos, Section::PLine1, kPLine1, rep);
    const std::uint64_t block1 = pos;
    pos = verifyBlock(bytes, pos, Section::Block1, kBlock1, kBlock1HeaderText, false, rep);
    checkBlockSize(block1, pos, kBlock1, Section::Block1, rep);
    pos = verifyShortLine(bytes, pos, Section::PLine2, kPLine2, rep);
    const std::uint64_t block2 = pos;
    // Block 2 accepts any printable header text and has its UBI headers checked.
    pos = verifyBlock(bytes, pos, Section::Block2, kBlock2, {}, true, rep);
    checkBlockSize(block2, pos, kBlock2, Section::Block2, rep);
    // Anything after block 2's end record is reported once, as a count of extra bytes.
    if (pos < bytes.size()) {
        rep.add(pos, Section::Package, "%llu bytes follow the end record of block 2",
                ull(bytes.size() - pos));
    }
    return report;
}

std::string formatViolation(const Violation& violation) {
    std::array<char, 64> head{};
    // The longest heading, with 20 decimal and 16 hex digits, takes 50 characters, within the
    // 64-byte buffer. Offset 255 reads "offset 255 (0xFF): ".
    std::snprintf(head.data(), head.size(), "offset %llu (0x%llX): ", ull(violation.offset),
                  ull(violation.offset));
    std::string out(head.data());
    out += sectionName(violation.section);
    out += ": ";
    out += violation.message;
    return out;
}

}  // namespace fhx
