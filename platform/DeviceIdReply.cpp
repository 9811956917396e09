/*
 * Extracts a device id's text from a driver reply. deviceIdText tells a length-prefixed reply from
 * bare text, prefixedDeviceIdText bounds the text by the declared length, and copyUpToZero stops
 * at a zero byte or at out's end.
 */
#include "platform/DeviceIdReply.h"

#include <algorithm>

namespace platform {

namespace {

std::size_t copyUpToZero(std::span<const std::uint8_t> text, std::span<std::uint8_t> out) {
    const auto nul = std::find(text.begin(), text.end(), std::uint8_t{0});
    const std::size_t length = std::min(static_cast<std::size_t>(nul - text.begin()), out.size());
    std::copy_n(text.begin(), length, out.begin());
    return length;
}

}  // namespace

std::size_t prefixedDeviceIdText(std::span<const std::uint8_t> reply, std::span<std::uint8_t> out) {
    if (reply.size() < 2) {
        return 0;
    }
    // Bytes 0x00 0x10 declare 16, counting themselves; from a 40-byte reply that leaves bytes 2 to
    // 15, 14 at most.
    const std::size_t declared = (std::size_t{reply[0]} << 8) | reply[1];
    const std::size_t end = std::min(declared, reply.size());
    if (end <= 2) {
        return 0;
    }
    return copyUpToZero(reply.subspan(2, end - 2), out);
}

std::size_t deviceIdText(std::span<const std::uint8_t> reply, std::span<std::uint8_t> out) {
    if (!reply.empty() && reply[0] < 0x20) {
        return prefixedDeviceIdText(reply, out);
    }
    return copyUpToZero(reply, out);
}

}  // namespace platform
