// Why a device did not open: the errno values of Linux and the Win32 error codes of Windows, each
// mapped here once for every caller.
#include <cerrno>
#include <cstddef>
#include <iterator>

#include "platform/Platform.h"

namespace platform {

namespace {

// Win32 error codes (winerror.h), written out so that this file compiles on any system.
constexpr std::uint32_t kErrorFileNotFound = 2;           // ERROR_FILE_NOT_FOUND
constexpr std::uint32_t kErrorPathNotFound = 3;           // ERROR_PATH_NOT_FOUND
constexpr std::uint32_t kErrorAccessDenied = 5;           // ERROR_ACCESS_DENIED
constexpr std::uint32_t kErrorSharingViolation = 32;      // ERROR_SHARING_VIOLATION
constexpr std::uint32_t kErrorDevNotExist = 55;           // ERROR_DEV_NOT_EXIST
constexpr std::uint32_t kErrorBusy = 170;                 // ERROR_BUSY
constexpr std::uint32_t kErrorNoSuchDevice = 433;         // ERROR_NO_SUCH_DEVICE
constexpr std::uint32_t kErrorDeviceNotConnected = 1167;  // ERROR_DEVICE_NOT_CONNECTED

}  // namespace

OpenFailure openFailureOfErrno(int code) {
    switch (code) {
        case EACCES:
        case EPERM:
            return OpenFailure::NoPermission;
        case EBUSY:
            return OpenFailure::Busy;
        case ENODEV:
        case ENOENT:
        case ENXIO:
            return OpenFailure::Gone;
        default:
            return OpenFailure::Other;
    }
}

OpenFailure openFailureOfWin32Error(std::uint32_t code) {
    switch (code) {
        case kErrorAccessDenied:
            return OpenFailure::NoPermission;
        case kErrorSharingViolation:
        case kErrorBusy:
            return OpenFailure::Busy;
        case kErrorFileNotFound:
        case kErrorPathNotFound:
        case kErrorDevNotExist:
        case kErrorNoSuchDevice:
        case kErrorDeviceNotConnected:
            return OpenFailure::Gone;
        default:
            return OpenFailure::Other;
    }
}

const char* openFailureName(OpenFailure failure) {
    // In the enumeration's order.
    static constexpr const char* kNames[] = {"no permission", "busy", "gone", "other"};
    const auto index = static_cast<std::size_t>(failure);
    return index < std::size(kNames) ? kNames[index] : "other";
}

OpenFailure Platform::classifyOpenError(const Error& error) const {
#ifdef _WIN32
    return openFailureOfWin32Error(static_cast<std::uint32_t>(error.code));
#else
    return openFailureOfErrno(error.code);
#endif
}

}  // namespace platform
