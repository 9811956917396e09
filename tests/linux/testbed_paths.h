// What the tests of the Linux backend say to printers on the umockdev testbed: the backend's
// path of one appearance, and a command in its printer-job envelope, written out byte for byte
// here rather than built by the code under test.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/umockdev/UsblpTestbed.h"

namespace testbed_paths {

inline std::u16string u16(std::string_view text) {
    return std::u16string(text.begin(), text.end());
}

inline std::u16string pathOf(const vprinter::UsblpTestbed::Appearance& where) {
    return u16(where.node + "?bus=" + std::to_string(where.bus) +
               "&addr=" + std::to_string(where.address));
}

inline std::vector<std::uint8_t> frame(std::string_view command) {
    std::string bytes =
        "\x1b%-12345X@PJL ENTER LANGUAGE=PCL3GUI\n\x1b"
        "E\x1b%P";
    bytes += command;
    bytes +=
        "exit;\x1b"
        "E\x1b%-12345X";
    return {bytes.begin(), bytes.end()};
}

}  // namespace testbed_paths
