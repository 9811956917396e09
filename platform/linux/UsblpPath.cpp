/*
 * Parses and builds the usblp device paths. parseDevicePath consumes the node prefix, the minor,
 * "?bus=", the bus, "&addr=" and the address in that fixed order, shrinking the view at each step,
 * and refuses any text left over. formatDevicePath builds the same form through nodeOf, so an
 * address whose numbers lie within the parser's ranges parses back equal.
 */
#include "platform/linux/UsblpPath.h"

#include <string>

namespace platform::linux_backend {
namespace {

constexpr std::u16string_view kNodePrefix = u"/dev/usb/lp";
constexpr std::u16string_view kBusKey = u"?bus=";
constexpr std::u16string_view kAddrKey = u"&addr=";

// Consumes a decimal number at the front of `text`: at least one digit, no leading zero, at
// most `max`. Leaves `text` after the digits.
std::optional<unsigned> takeNumber(std::u16string_view& text, unsigned max) {
    std::size_t digits = 0;
    unsigned value = 0;
    while (digits < text.size() && text[digits] >= u'0' && text[digits] <= u'9') {
        value = value * 10 + static_cast<unsigned>(text[digits] - u'0');
        // Checked after each digit, so the value never passes max*10+9 and cannot wrap: with max
        // 255, "256" fails at its third digit.
        if (value > max) {
            return std::nullopt;
        }
        ++digits;
    }
    // A lone "0" passes, as minor 0 must, while "07" is refused; no digits at all means the text
    // did not start with a number.
    if (digits == 0 || (digits > 1 && text[0] == u'0')) {
        return std::nullopt;
    }
    text.remove_prefix(digits);
    return value;
}

bool takeLiteral(std::u16string_view& text, std::u16string_view literal) {
    if (!text.starts_with(literal)) {
        return false;
    }
    text.remove_prefix(literal.size());
    return true;
}

}  // namespace

std::optional<UsblpAddress> parseDevicePath(std::u16string_view path) {
    UsblpAddress result;
    if (!takeLiteral(path, kNodePrefix)) {
        return std::nullopt;
    }
    const auto minor = takeNumber(path, 255);
    if (!minor || !takeLiteral(path, kBusKey)) {
        return std::nullopt;
    }
    const auto bus = takeNumber(path, 999);
    // takeNumber accepts 0, so a zero bus or address is refused here.
    if (!bus || *bus == 0 || !takeLiteral(path, kAddrKey)) {
        return std::nullopt;
    }
    const auto address = takeNumber(path, 127);
    if (!address || *address == 0 || !path.empty()) {
        return std::nullopt;
    }
    result.minor = *minor;
    result.bus = *bus;
    result.address = *address;
    return result;
}

std::u16string formatDevicePath(const UsblpAddress& address) {
    const std::string text = nodeOf(address) + "?bus=" + std::to_string(address.bus) +
                             "&addr=" + std::to_string(address.address);
    return std::u16string(text.begin(), text.end());  // ASCII only
}

std::string nodeOf(const UsblpAddress& address) {
    return "/dev/usb/lp" + std::to_string(address.minor);
}

}  // namespace platform::linux_backend
