// Sending the embedded firmware package, complete and unchanged, to one printer in flash mode.
// Meant for a background worker: it blocks for as long as the device takes the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/WriteProgress.h"

namespace firmware {

// How the transfer tells the operator about a failure. The window implements it by showing a
// modal plain message (type 1) on its own thread; both calls return once it has been dismissed.
class TransferMessages {
public:
    virtual ~TransferMessages() = default;
    // A message looked up by its `StrRes_` key in the current language.
    virtual void showKey(const char* strResKey) = 0;
    // A text as it is, such as the system's description of an error.
    virtual void showText(std::u16string_view text) = 0;
};

// The size of each write. The usblp driver moves 8 KiB per USB transfer; large writes keep it
// busy without a system call per transfer, and leave room for a progress report per piece.
inline constexpr std::size_t kTransferPieceBytes = std::size_t{1} << 20;

// Accesses the package, opens `devicePath` for exclusive writing, writes every byte in order
// straight from the embedded package, and flushes. Returns 1 when all of it went out, 0
// otherwise. Failures are told through `messages`: the package-access message where the failing
// step has one, the system's error text for a failed write or flush, the failure's text for
// anything unexpected; a device that does not open is silent. Nothing is thrown. `progress` hears
// (0, size) once the device is open, then the bytes taken after every piece, and of a failure
// before it is told: no write is under way while the operator reads it.
std::int32_t transferPackage(std::u16string_view devicePath, TransferMessages& messages,
                             platform::WriteProgress* progress = nullptr) noexcept;

}  // namespace firmware
