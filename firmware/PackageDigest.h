// The check that keeps a corrupted package from leaving: the embedded package against the SHA-256
// the build recorded from the same file when it embedded it (resource RCDATA 211, 64 hexadecimal
// digits). The record is made by the build, never at run time: a digest taken from the bytes at
// start-up would agree with whatever the bytes have become.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "platform/Sha256.h"

namespace firmware {

using platform::Sha256;

inline constexpr int kPackageDigestResourceId = 211;

enum class PackageDigestResult {
    Intact,     // the package hashes to the recorded digest
    Altered,    // it does not: not one byte of it may go to a printer
    NoRecord,   // the record is missing or is not 64 hexadecimal digits: nothing to trust either
    NoPackage,  // the package itself cannot be accessed; the transfer reports that as it always has
};

// The digest written as 64 hexadecimal digits (either case), or nullopt for anything else.
std::optional<Sha256::Digest> parseRecordedDigest(std::string_view text);

// Hashes the whole embedded package and compares it with the record. Runs once per update run
// (about as long as `sha256sum` over the 77 MB package: zz-bench package-check), on a worker;
// never at start-up. Never throws.
PackageDigestResult checkPackageDigest() noexcept;

}  // namespace firmware
