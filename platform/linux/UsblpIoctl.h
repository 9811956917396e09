// The usblp driver's ioctls. They live in the kernel driver (drivers/usb/class/usblp.c), not in a
// userspace header, so they are spelled out here; the virtual printers answer the same numbers.
#pragma once

#include <sys/ioctl.h>

namespace platform::usblp {

// Reply: a two-byte big-endian length that counts itself, then the IEEE 1284 id text (no NUL).
constexpr unsigned long getDeviceIdRequest(unsigned len) {
    return _IOC(_IOC_READ, 'P', 1, len);
}

// Reply: two ints, the USB bus number and the device address of the device behind the node.
constexpr unsigned long getBusAddressRequest(unsigned len) {
    return _IOC(_IOC_READ, 'P', 5, len);
}

inline constexpr unsigned kDeviceIdBufferSize = 1024;  // the driver's own cache is 1024 bytes
inline constexpr unsigned long kGetDeviceId = getDeviceIdRequest(kDeviceIdBufferSize);
inline constexpr unsigned long kGetBusAddress = getBusAddressRequest(2 * sizeof(int));

// Request numbers without their size field, to recognise a request whatever length it carries.
constexpr unsigned long withoutSize(unsigned long request) {
    return request & ~(static_cast<unsigned long>(_IOC_SIZEMASK) << _IOC_SIZESHIFT);
}

}  // namespace platform::usblp
