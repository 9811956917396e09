/*
 * Turns each failed step of the package access into the key of its operator message, and runs the
 * steps themselves. The constructor records one result and, once loading succeeds, holds the
 * resource. release() gives it back exactly once, whether the steps finished or stopped early.
 */
#include "firmware/PackageAccess.h"

namespace firmware {

const char* packageAccessMessageKey(PackageAccessResult result) {
    switch (result) {
        case PackageAccessResult::NotFound:
            return "StrRes_FiirmwareNotFound";
        case PackageAccessResult::NotLoaded:
            return "StrRes_FirmwareLoadFail";
        case PackageAccessResult::ZeroSize:
            return "StrRes_FirmwareZeroBytes";
        case PackageAccessResult::Ok:
        // NoModule and NoAddress fall through to null together with Ok, so those failures show no
        // message.
        case PackageAccessResult::NoModule:
        case PackageAccessResult::NoAddress:
            break;
    }
    return nullptr;
}

PackageAccess::PackageAccess(int resourceId) : platform_(platform::current()) {
    const platform::ModuleHandle module = platform_.ownModule();
    if (module == nullptr) {
        result_ = PackageAccessResult::NoModule;
        return;
    }
    const platform::ResourceHandle found =
        platform_.findResource(module, platform::kResourceTypeRcData, resourceId);
    if (found == nullptr) {
        result_ = PackageAccessResult::NotFound;
        return;
    }
    loaded_ = platform_.loadResource(module, found);
    if (loaded_ == nullptr) {
        result_ = PackageAccessResult::NotLoaded;
        return;
    }
    // From here on the resource is held: every early return leaves it to release().
    const std::size_t size = platform_.sizeofResource(module, found);
    if (size == 0) {
        result_ = PackageAccessResult::ZeroSize;
        return;
    }
    const std::uint8_t* first = platform_.lockResource(loaded_);
    if (first == nullptr) {
        result_ = PackageAccessResult::NoAddress;
        return;
    }
    // Only here does bytes_ become non-empty, so bytes() stays empty on every failure.
    bytes_ = {first, size};
    result_ = PackageAccessResult::Ok;
}

PackageAccess::~PackageAccess() {
    release();
}

void PackageAccess::release() {
    // The span is cleared before the resource is freed, so no view outlives the memory it points
    // into. Resetting loaded_ makes a second call do nothing.
    bytes_ = {};
    if (loaded_ != nullptr) {
        platform_.freeResource(loaded_);
        loaded_ = nullptr;
    }
}

}  // namespace firmware
