/*
 * Decodes the digest the build recorded and compares it with a SHA-256 of the embedded package.
 * Both resources are held through separate PackageAccess objects until the comparison is done.
 */
#include "firmware/PackageDigest.h"

#include "firmware/PackageAccess.h"

namespace firmware {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::optional<Sha256::Digest> parseRecordedDigest(std::string_view text) {
    Sha256::Digest digest{};
    // Exactly two characters per digest byte are accepted, so a trailing newline or any other
    // length fails.
    if (text.size() != 2 * digest.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < digest.size(); ++i) {
        const int high = hexValue(text[2 * i]);
        const int low = hexValue(text[2 * i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // Two digits make one byte, high digit first: "a7" gives 10 << 4 | 7 = 167.
        digest[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return digest;
}

PackageDigestResult checkPackageDigest() noexcept {
    try {
        PackageAccess package;
        if (!package.ok()) {
            return PackageDigestResult::NoPackage;
        }
        // The package stays held while the record is read, so its bytes are still valid when they
        // are hashed below.
        PackageAccess record(kPackageDigestResourceId);
        if (!record.ok()) {
            return PackageDigestResult::NoRecord;
        }
        const std::span<const std::uint8_t> recordBytes = record.bytes();
        const std::optional<Sha256::Digest> recorded = parseRecordedDigest(
            {reinterpret_cast<const char*>(recordBytes.data()), recordBytes.size()});
        // A malformed record counts the same as a missing one.
        if (!recorded) {
            return PackageDigestResult::NoRecord;
        }
        return Sha256::of(package.bytes()) == *recorded ? PackageDigestResult::Intact
                                                        : PackageDigestResult::Altered;
    } catch (...) {
        // Whatever went wrong, an unchecked package stays where it is.
        return PackageDigestResult::NoRecord;
    }
}

}  // namespace firmware
