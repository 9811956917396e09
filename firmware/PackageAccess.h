// Access to the firmware package built into the executable (resource type RCDATA, id 111).
//
// The access is five platform steps, each able to fail on its own: own module, find, load, size,
// address. A `PackageAccess` runs them when constructed, keeps the first failure, and gives the
// loaded resource back to the platform when it is released or destroyed, whichever comes first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/Platform.h"

namespace firmware {

inline constexpr int kPackageResourceId = 111;

enum class PackageAccessResult {
    Ok,
    NoModule,   // own module handle not obtained
    NotFound,   // no RCDATA resource with id 111
    NotLoaded,  // found but not loaded
    ZeroSize,   // loaded, but it holds no bytes
    NoAddress,  // loaded, but no address of its first byte
};

// The `StrRes_` key of the message the operator sees for a failed access, or null when the
// failure is silent (and for Ok).
const char* packageAccessMessageKey(PackageAccessResult result);

class PackageAccess {
public:
    // Runs the access on the process-wide platform; stops at the first step that fails. The same
    // steps reach the SHA-256 recorded beside the package (see PackageDigest.h).
    explicit PackageAccess(int resourceId = kPackageResourceId);
    ~PackageAccess();
    PackageAccess(const PackageAccess&) = delete;
    PackageAccess& operator=(const PackageAccess&) = delete;

    PackageAccessResult result() const { return result_; }
    bool ok() const { return result_ == PackageAccessResult::Ok; }

    // The package bytes; empty unless ok() and not yet released.
    std::span<const std::uint8_t> bytes() const { return bytes_; }

    // Ends the access after the last read. Idempotent; the destructor calls it too.
    void release();

private:
    platform::Platform& platform_;
    platform::ResourceHandle loaded_ = nullptr;
    std::span<const std::uint8_t> bytes_;
    PackageAccessResult result_ = PackageAccessResult::NoModule;
};

}  // namespace firmware
