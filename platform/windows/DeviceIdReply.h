// The reply of IOCTL_PAR_QUERY_DEVICE_ID, as the text the printer layer reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform::windows_backend {

// The request the printer class driver answers with the IEEE 1284 device id:
// CTL_CODE(FILE_DEVICE_PARALLEL_PORT, 3, METHOD_BUFFERED, FILE_ANY_ACCESS).
inline constexpr std::uint32_t kIoctlParQueryDeviceId = 0x16000C;

// Copies the id text of `reply` (the bytes the driver returned) into `out` and returns how many
// bytes that is. The driver hands over the bare text. Should a driver put the IEEE 1284 length
// before it (two bytes, big-endian, counting themselves), the text starts after them: a reply
// whose first byte is a control character cannot be text, because an id begins with a key such as
// "MFG:", while the high byte of any length that fits the reply buffer is such a character. The
// text ends at the first zero byte, at the declared length or at the end of the reply, whichever
// comes first, and is cut to out.size().
std::size_t deviceIdText(std::span<const std::uint8_t> reply, std::span<std::uint8_t> out);

}  // namespace platform::windows_backend
