#include "platform/windows/DeviceIdReply.h"

#include <algorithm>

namespace platform::windows_backend {

std::size_t deviceIdText(std::span<const std::uint8_t> reply, std::span<std::uint8_t> out) {
    std::span<const std::uint8_t> text = reply;
    if (!reply.empty() && reply[0] < 0x20) {
        if (reply.size() < 2) {
            return 0;
        }
        const std::size_t declared = (std::size_t{reply[0]} << 8) | reply[1];
        // A length below 2 or beyond what arrived is the device's mistake: take no more than
        // arrived, and nothing for a length that is too small.
        const std::size_t end = std::min(declared, reply.size());
        if (end <= 2) {
            return 0;
        }
        text = reply.subspan(2, end - 2);
    }
    const auto nul = std::find(text.begin(), text.end(), std::uint8_t{0});
    const std::size_t length = std::min(static_cast<std::size_t>(nul - text.begin()), out.size());
    std::copy_n(text.begin(), length, out.begin());
    return length;
}

}  // namespace platform::windows_backend
