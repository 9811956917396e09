// Device paths of usblp printers. A path names one appearance of one device, not just a node:
// usblp hands out /dev/usb/lpN first-free and reuses a minor at once, so a printer that restarts
// (for example into flash mode) usually comes back as the same lp0. The USB bus number and the
// device address, which change on every re-enumeration, ride along:
//     /dev/usb/lp0?bus=1&addr=12
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform::linux_backend {

struct UsblpAddress {
    unsigned minor = 0;    // N of /dev/usb/lpN
    unsigned bus = 0;      // usb_device busnum, 1..
    unsigned address = 0;  // usb_device devnum, 1..127

    friend bool operator==(const UsblpAddress&, const UsblpAddress&) = default;
};

// Strict: exactly the form above, decimal numbers without sign, blanks or leading zeros,
// minor < 256, bus 1..999, address 1..127. Anything else is nullopt.
std::optional<UsblpAddress> parseDevicePath(std::u16string_view path);

std::u16string formatDevicePath(const UsblpAddress& address);

// "/dev/usb/lpN": the node that a parsed path opens.
std::string nodeOf(const UsblpAddress& address);

}  // namespace platform::linux_backend
