// The reply of a printer's device id request, as the text the printer layer reads. The same on
// every system: only the request differs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

// Copies the id text of `reply` (the bytes the driver returned), which begins with the IEEE 1284
// length (two bytes, big-endian, counting themselves), into `out` and returns how many bytes that
// is. A length below 2 or beyond the reply is the device's mistake: no more than the reply is
// taken, and nothing for a length that is too small. The text ends at the first zero byte, at the
// declared length or at the end of the reply, whichever comes first, and is cut to out.size().
std::size_t prefixedDeviceIdText(std::span<const std::uint8_t> reply, std::span<std::uint8_t> out);

// The same for a reply that may also be the bare text, as the Windows printer class driver hands
// it over. A reply whose first byte is a control character cannot be text, because an id begins
// with a key such as "MFG:", while the high byte of any length that fits the reply buffer is such
// a character: it is read as prefixed.
std::size_t deviceIdText(std::span<const std::uint8_t> reply, std::span<std::uint8_t> out);

}  // namespace platform
