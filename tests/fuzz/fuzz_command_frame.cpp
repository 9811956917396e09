// The command frame and the state gate in front of it.
//
// Input: two bytes (little endian) choosing the size of the frame buffer (0 to 319 bytes), then the
// id the printer answers (to every query), "\n\x1e", and the command.
//
// The frame buffer is a heap block of exactly the size given. Besides memory safety: a frame is
// built exactly when the command has at most 198 bytes and the frame fits, and then it is header,
// command and trailer byte for byte; the printer receives that frame exactly when its state is 0
// or 3, and nothing otherwise.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "printer/Printer.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_platform.h"

namespace {

constexpr std::string_view kHeader =
    "\x1b%-12345X@PJL ENTER LANGUAGE=PCL3GUI\n\x1b"
    "E\x1b%P";
constexpr std::string_view kTrailer =
    "exit;\x1b"
    "E\x1b%-12345X";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::size_t outSize = static_cast<std::size_t>(data[0] | (data[1] << 8)) % 320;
    const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::size_t cut = rest.find(zzfuzz::kRecordSeparator);
    const std::string_view id = rest.substr(0, cut);
    const std::string_view command = cut == std::string_view::npos
                                         ? std::string_view{}
                                         : rest.substr(cut + zzfuzz::kRecordSeparator.size());

    // The frame alone, into a buffer of any size.
    std::vector<std::uint8_t> out(outSize);
    const std::size_t built = BuildCommandFrame(command, out);
    const bool fits = command.size() <= MAX_COMMAND_BYTES;
    const std::size_t frameSize = command.size() + COMMAND_FRAME_OVERHEAD;
    ZZ_FUZZ_CHECK(built == (fits && frameSize <= outSize ? frameSize : 0));
    std::vector<std::uint8_t> expected;
    expected.insert(expected.end(), kHeader.begin(), kHeader.end());
    expected.insert(expected.end(), command.begin(), command.end());
    expected.insert(expected.end(), kTrailer.begin(), kTrailer.end());
    if (built != 0) {
        ZZ_FUZZ_CHECK(std::equal(expected.begin(), expected.end(), out.begin()));
    }

    // Through the gate to a printer that answers `id`.
    zzfuzz::ScriptedPlatform fake;
    platform::ScopedPlatform scope(fake);
    fake.idReplies = {id};
    fake.cycleReplies = true;
    Lib_SetUSBDeviceFilePath(0, {});
    Lib_SetUSBDeviceFilePath(1, u"fuzz:lp0");
    const std::int32_t state = QueryPrinterState();
    const std::int32_t sent = SendPrinterCommand(command);
    const bool open = state == 0 || state == 3;
    ZZ_FUZZ_CHECK(sent == (open && fits ? 1 : 0));
    if (sent == 1) {
        ZZ_FUZZ_CHECK(fake.writes.size() == 1 && fake.writes[0] == expected);
    } else {
        ZZ_FUZZ_CHECK(fake.writes.empty());
    }
    ZZ_FUZZ_CHECK(fake.errorBoxes == 0);
    return 0;
}
