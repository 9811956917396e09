// The channel to the current device (see PrinterIdentification.h): presence test, framed commands
// behind the printer's state gate, reply reading, and the flash-mode switch. Every operation opens
// the current path, acts and closes; nothing is held between calls. One thread at a time.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/Platform.h"
#include "platform/WriteProgress.h"

inline constexpr std::size_t COMMAND_FRAME_BYTES = 256;
inline constexpr std::size_t COMMAND_FRAME_OVERHEAD = 58;  // 42-byte header, 16-byte trailer
inline constexpr std::size_t MAX_COMMAND_BYTES = COMMAND_FRAME_BYTES - COMMAND_FRAME_OVERHEAD;
inline constexpr std::size_t REPLY_BUFFER_BYTES = 1024;

inline constexpr std::string_view kSetFlashModeCommand = "ds2.set 79744, 1;";
inline constexpr std::string_view kSrecDownloadCommand = "udw.srec_download;";

// The bytes of the last reply read (neither terminated nor cleared between replies).
extern std::array<std::uint8_t, REPLY_BUFFER_BYTES> ReplyBuffer;

// Where the framed commands report the bytes the printer took (see platform::WriteProgress);
// null, the default, reports nowhere. Set before the thread that sends the commands starts.
void Lib_SetCommandWriteProgress(platform::WriteProgress* progress);

// 1 if the current device opens now, else 0.
std::int32_t Lib_IsConnectionValid();

// 1 if "udw.srec_download;" was written to the current device (after "ds2.set 79744, 1;" and a
// read of its reply), else 0.
std::int32_t Lib_SendFlashCommand();

// The printer-job frame around `command` (n + 58 bytes). Returns its size, or 0 when the command
// does not fit (more than 198 bytes) into `out`.
std::size_t BuildCommandFrame(std::string_view command, std::span<std::uint8_t> out);

// Writes the framed command in one write, then waits 200 ms: 1, or 0 when the device does not open,
// the command does not fit, or not every byte was written.
std::int32_t WriteCommandFrame(std::string_view command);

// Collects the printer's reply into ReplyBuffer: waits a little over one second for the first
// bytes and ends once 500 ms pass without new ones. Returns the count (0: no device or no reply).
std::int32_t ReadPrinterReply();

// Writes the framed command only if the printer reports state 0 ("IDLE") or 3 ("MANUFACTURING
// MODE"): 1 if written, else 0.
std::int32_t SendPrinterCommand(std::string_view command);

// What the last SendPrinterCommand met (and so the flash-mode switch, whose outcome is its second
// command's): written, or where it stopped, with the state code read and the platform's error.
struct CommandGateResult {
    enum class Outcome {
        Written,
        NotOpened,   // the device did not open (error)
        NoState,     // it opened but reported no state code (error, when the request failed)
        Refused,     // its state code does not let commands through (stateCode)
        NotWritten,  // the frame did not go out whole (error)
    };
    Outcome outcome = Outcome::Written;
    std::int32_t stateCode = -1;  // the code the gate read; -1 when none was read
    platform::Error error;
};
const CommandGateResult& Lib_LastCommandGateResult();
