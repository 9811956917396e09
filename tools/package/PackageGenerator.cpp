// Writes the synthetic package. Its opaque contents (the "SA" lines, the S-record data, the UBI
// payload) come from a fixed-seed xorshift generator, so every run gives the same bytes; only the
// structure, the counts, the addresses and the checksums carry meaning.
#include "tools/package/PackageLayout.h"

#include <algorithm>
#include <cstring>

namespace fhx {
namespace {

// Line counts and data bytes of the text ranges, worked out at compile time so that a change of
// kGeneratedTextRanges that breaks the layout cannot build.
constexpr std::size_t textLines(const AddressRange& r) {
    return (r.length + kS3MaxData - 1) / kS3MaxData;
}
constexpr bool textRangesFitLayout() {
    std::size_t lines = 0;
    std::uint64_t bytes = 0;
    std::uint64_t lineBytes = 0;
    for (const AddressRange& r : kGeneratedTextRanges) {
        lines += textLines(r);
        bytes += r.length;
        // "S3", two count digits, address and checksum in hex, LF; then two digits a data byte
        lineBytes += (4 + 2 * (4 + 1) + 1) * textLines(r) + 2 * std::uint64_t{r.length};
    }
    const std::uint64_t saBytes = kSaLines * (kSaLineLength + 1);
    const std::uint64_t s0Bytes = kS0Line.size() + 1;
    const std::uint64_t s7Bytes = 4 + 2 * (4 + 1) + 1;
    return lines == kS3Lines && bytes == kTextDataBytes &&
           saBytes + s0Bytes + lineBytes + s7Bytes == kTextSize;
}
static_assert(textRangesFitLayout());

// xorshift64*: small, fast and the same on every platform.
class Xorshift {
public:
    explicit Xorshift(std::uint64_t seed) : state_(seed) {}

    void fill(std::span<std::uint8_t> out) {
        std::uint8_t* p = out.data();
        const std::size_t n = out.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (left_ == 0) {
                cache_ = next();
                left_ = 8;
            }
            p[i] = static_cast<std::uint8_t>(cache_);
            cache_ >>= 8;
            --left_;
        }
    }

private:
    std::uint64_t next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1DULL;
    }

    std::uint64_t state_;
    std::uint64_t cache_ = 0;
    int left_ = 0;
};

void putBe32(std::uint8_t* at, std::uint32_t v) {
    at[0] = static_cast<std::uint8_t>(v >> 24);
    at[1] = static_cast<std::uint8_t>(v >> 16);
    at[2] = static_cast<std::uint8_t>(v >> 8);
    at[3] = static_cast<std::uint8_t>(v);
}

void putBe64(std::uint8_t* at, std::uint64_t v) {
    putBe32(at, static_cast<std::uint32_t>(v >> 32));
    putBe32(at + 4, static_cast<std::uint32_t>(v));
}

// Collects output into large chunks: the sink sees a few dozen calls, never one per record.
class ChunkWriter {
public:
    explicit ChunkWriter(const PackageSink& sink) : sink_(sink), buffer_(kChunkSize) {}
    ChunkWriter(const ChunkWriter&) = delete;
    ChunkWriter& operator=(const ChunkWriter&) = delete;

    void put(std::span<const std::uint8_t> bytes) {
        while (!bytes.empty()) {
            const std::size_t n = std::min(bytes.size(), buffer_.size() - used_);
            std::memcpy(buffer_.data() + used_, bytes.data(), n);
            used_ += n;
            bytes = bytes.subspan(n);
            if (used_ == buffer_.size()) {
                flush();
            }
        }
    }

    void put(std::string_view text) {
        put(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }

    void flush() {
        if (used_ > 0) {
            sink_(std::span<const std::uint8_t>(buffer_.data(), used_));
            used_ = 0;
        }
    }

private:
    static constexpr std::size_t kChunkSize = std::size_t{1} << 20;
    const PackageSink& sink_;
    std::vector<std::uint8_t> buffer_;
    std::size_t used_ = 0;
};

// One text S-record line: "S", type, count, then address, data and checksum as upper-case hex.
void putTextLine(ChunkWriter& out, char type, std::span<const std::uint8_t> addressData) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::array<std::uint8_t, 256> bytes{};
    bytes[0] = static_cast<std::uint8_t>(addressData.size() + 1);
    std::memcpy(bytes.data() + 1, addressData.data(), addressData.size());
    const std::size_t n = addressData.size() + 1;
    bytes[n] = srecChecksum(std::span<const std::uint8_t>(bytes.data(), n));

    std::array<char, 4 + 2 * 256 + 1> line{};
    std::size_t len = 0;
    line[len++] = 'S';
    line[len++] = type;
    for (std::size_t i = 0; i <= n; ++i) {
        line[len++] = kHex[bytes[i] >> 4];
        line[len++] = kHex[bytes[i] & 0xF];
    }
    line[len++] = '\n';
    out.put(std::string_view(line.data(), len));
}

void putTextSection(ChunkWriter& out, Xorshift& rng) {
    std::array<std::uint8_t, 4 + kS3MaxData> addressData{};
    for (std::size_t i = 0; i < kSaLines; ++i) {
        std::array<std::uint8_t, kSaCount - 1> opaque{};
        rng.fill(opaque);
        putTextLine(out, 'A', opaque);
    }
    out.put(kS0Line);
    out.put("\n");
    for (const AddressRange& range : kGeneratedTextRanges) {
        for (std::uint32_t done = 0; done < range.length;) {
            const std::uint32_t n = std::min<std::uint32_t>(kS3MaxData, range.length - done);
            putBe32(addressData.data(), range.address + done);
            rng.fill(std::span(addressData.data() + 4, n));
            putTextLine(out, '3', std::span(addressData.data(), 4 + n));
            done += n;
        }
    }
    putBe32(addressData.data(), kGeneratedTextRanges[0].address);
    putTextLine(out, '7', std::span(addressData.data(), 4));
}

// The payload of block 2: a UBI image of 128 KiB erase blocks on a NAND with 2 KiB pages, as
// ubinize lays it out: erase-counter header at 0, volume-identifier header at the second page,
// data from the third page on, erased bytes (0xFF) in between. The first two erase blocks belong
// to the layout volume, the rest to volume 0.
class UbiImage {
public:
    explicit UbiImage(Xorshift& rng) : rng_(rng) {}

    void fill(std::span<std::uint8_t> out) {
        while (!out.empty()) {
            const std::uint64_t inBlock = position_ % kEraseBlock;
            if (inBlock == 0) {
                buildHeaders(position_ / kEraseBlock);
            }
            std::size_t n = 0;
            if (inBlock < kDataOffset) {
                n = std::min<std::size_t>(out.size(), kDataOffset - inBlock);
                std::memcpy(out.data(), headers_.data() + inBlock, n);
            } else {
                n = std::min<std::size_t>(out.size(), kEraseBlock - inBlock);
                rng_.fill(out.first(n));
            }
            out = out.subspan(n);
            position_ += n;
        }
    }

private:
    static constexpr std::uint32_t kEraseBlock = 128 * 1024;
    static constexpr std::uint32_t kVidHeaderOffset = 2048;
    static constexpr std::uint32_t kDataOffset = 4096;
    static constexpr std::uint32_t kImageSequence = 0x2627B023;
    static constexpr std::uint32_t kLayoutVolume = 0x7FFFEFFF;
    static constexpr std::uint8_t kCompatReject = 5;

    void buildHeaders(std::uint64_t block) {
        headers_.fill(0xFF);
        std::uint8_t* ec = headers_.data();
        std::memset(ec, 0, kUbiHeaderSize);
        putBe32(ec, kUbiEcMagic);
        ec[4] = 1;           // version
        putBe64(ec + 8, 0);  // erase counter of a fresh image
        putBe32(ec + 16, kVidHeaderOffset);
        putBe32(ec + 20, kDataOffset);
        putBe32(ec + 24, kImageSequence);
        putBe32(ec + 60, ubiCrc32(std::span<const std::uint8_t>(ec, kUbiHeaderSize - 4)));

        const bool layout = block < 2;
        std::uint8_t* vid = headers_.data() + kVidHeaderOffset;
        std::memset(vid, 0, kUbiHeaderSize);
        putBe32(vid, kUbiVidMagic);
        vid[4] = 1;  // version
        vid[5] = 1;  // dynamic volume
        vid[7] = layout ? kCompatReject : 0;
        putBe32(vid + 8, layout ? kLayoutVolume : 0);
        putBe32(vid + 12, static_cast<std::uint32_t>(layout ? block : block - 2));
        putBe64(vid + 40, block);  // sequence number
        putBe32(vid + 60, ubiCrc32(std::span<const std::uint8_t>(vid, kUbiHeaderSize - 4)));
    }

    Xorshift& rng_;
    std::uint64_t position_ = 0;
    std::array<std::uint8_t, kDataOffset> headers_{};
};

// A byte-encoded block: header record, data records from the block's start address, end record.
template <typename FillData>
void putBlock(ChunkWriter& out, const BlockLayout& layout, std::string_view headerText,
              FillData&& fillData) {
    std::array<std::uint8_t, 2 + 255> record{};
    record[0] = '0';
    record[1] = layout.headerCount;
    record[2] = 0;
    record[3] = 0;
    std::memcpy(record.data() + 4, headerText.data(), headerText.size());
    const std::size_t headerEnd = 4 + headerText.size();
    record[headerEnd] =
        srecChecksum(std::span<const std::uint8_t>(record.data() + 1, headerEnd - 1));
    out.put(std::span<const std::uint8_t>(record.data(), headerEnd + 1));

    std::uint32_t address = layout.startAddress;
    for (std::uint32_t i = 0; i < layout.records; ++i) {
        const std::uint8_t n = i + 1 == layout.records ? layout.lastRecordData : layout.recordData;
        record[0] = '3';
        record[1] = static_cast<std::uint8_t>(n + 5);
        putBe32(record.data() + 2, address);
        fillData(std::span<std::uint8_t>(record.data() + 6, n));
        record[6 + n] = srecChecksum(std::span<const std::uint8_t>(record.data() + 1, 5 + n));
        out.put(std::span<const std::uint8_t>(record.data(), 7 + n));
        address += n;
    }

    record[0] = '7';
    record[1] = 5;
    putBe32(record.data() + 2, layout.startAddress);
    record[6] = srecChecksum(std::span<const std::uint8_t>(record.data() + 1, 5));
    out.put(std::span<const std::uint8_t>(record.data(), kEndRecordSize));
}

constexpr std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[i] = c;
    }
    return table;
}
constexpr auto kCrcTable = makeCrcTable();

}  // namespace

std::uint32_t ubiCrc32(std::span<const std::uint8_t> bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const std::uint8_t b : bytes) {
        crc = kCrcTable[(crc ^ b) & 0xFF] ^ (crc >> 8);
    }
    return crc;
}

void generatePackage(const PackageSink& sink) {
    ChunkWriter out(sink);
    Xorshift rng(0x5A5A'2627'B023'0001ULL);

    putTextSection(out, rng);
    out.put(kFLine);
    out.put("\n");
    out.put(kPLine1);
    out.put("\n");
    putBlock(out, kBlock1, kBlock1HeaderText, [&rng](std::span<std::uint8_t> d) { rng.fill(d); });
    out.put(kPLine2);
    out.put("\n");
    UbiImage ubi(rng);
    putBlock(out, kBlock2, kGeneratedBuildPath, [&ubi](std::span<std::uint8_t> d) { ubi.fill(d); });
    out.flush();
}

std::vector<std::uint8_t> generatePackageBytes() {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(kPackageSize);
    generatePackage([&bytes](std::span<const std::uint8_t> chunk) {
        bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    });
    return bytes;
}

}  // namespace fhx
