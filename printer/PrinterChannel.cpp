/*
 * Wraps a command in a fixed printer-job header and trailer, writes it to the current device only
 * after the printer's state check passes, and collects the reply into ReplyBuffer. The file-scope
 * frame, gate record and progress pointer are shared by every call, so only one thread may use
 * them at a time. Each operation opens the device afresh through OpenCurrentDevice and lets it
 * close when the pointer goes out of scope. SendPrinterCommand clears the gate record and the
 * device failure, then reads the state, then writes. It reads the device failure afterwards to say
 * where it stopped.
 */
#include "printer/PrinterChannel.h"

#include <algorithm>
#include <memory>

#include "platform/Platform.h"
#include "platform/ErrorBoundary.h"
#include "printer/PrinterIdentification.h"
#include "printer/PrinterStates.h"

// Each read fills this from index 0; bytes past the returned count are left over from older
// replies.
std::array<std::uint8_t, REPLY_BUFFER_BYTES> ReplyBuffer{};

namespace {

// One frame reused by every write; BuildCommandFrame overwrites it each time.
std::array<std::uint8_t, COMMAND_FRAME_BYTES> gCommandFrame{};
platform::WriteProgress* gCommandWriteProgress = nullptr;
// Reset at the start of each SendPrinterCommand, so it only ever describes the latest call.
CommandGateResult gLastGate;

constexpr std::string_view kFrameHeader =
    "\x1b%-12345X@PJL ENTER LANGUAGE=PCL3GUI\n\x1b"
    "E\x1b%P";
constexpr std::string_view kFrameTrailer =
    "exit;\x1b"
    "E\x1b%-12345X";
// Ties the literal sizes to COMMAND_FRAME_OVERHEAD, so editing either string without the constant
// fails to compile.
static_assert(kFrameHeader.size() == 42 && kFrameTrailer.size() == 16);
static_assert(kFrameHeader.size() + kFrameTrailer.size() == COMMAND_FRAME_OVERHEAD);

constexpr std::uint32_t kWriteSettleMs = 200;
constexpr std::uint32_t kFirstByteWaitMs = 1000;
constexpr std::uint32_t kReplyQuietMs = 500;
// A read that found nothing returns at once (the reader's fd does not block), so the reader rests
// this long before asking again instead of spinning on the device for a second.
constexpr std::uint32_t kReplyPollMs = 10;

}  // namespace

void Lib_SetCommandWriteProgress(platform::WriteProgress* progress) {
    gCommandWriteProgress = progress;
}

std::int32_t Lib_IsConnectionValid() {
    return platform::guarded<std::int32_t>(0, [] { return OpenCurrentDevice() ? 1 : 0; });
}

// Example: the 17-byte "ds2.set 79744, 1;" gives 17 + 58 = 75 bytes. A 199-byte command returns 0
// and leaves `out` untouched.
std::size_t BuildCommandFrame(std::string_view command, std::span<std::uint8_t> out) {
    const std::size_t size = command.size() + COMMAND_FRAME_OVERHEAD;
    if (command.size() > MAX_COMMAND_BYTES || size > out.size()) {
        return 0;
    }
    auto it = std::copy(kFrameHeader.begin(), kFrameHeader.end(), out.begin());
    it = std::copy(command.begin(), command.end(), it);
    std::copy(kFrameTrailer.begin(), kFrameTrailer.end(), it);
    return size;
}

std::int32_t WriteCommandFrame(std::string_view command) {
    return platform::guarded<std::int32_t>(0, [&] {
        std::unique_ptr<platform::Device> device = OpenCurrentDevice();
        if (!device) {
            return 0;
        }
        const std::size_t size = BuildCommandFrame(command, gCommandFrame);
        if (size == 0) {
            return 0;
        }
        platform::Error error;
        // Read once, so the start and end reports go to the same object even if the pointer is
        // changed meanwhile.
        platform::WriteProgress* const progress = gCommandWriteProgress;
        if (progress != nullptr) {
            progress->onProgress(0, size);
        }
        // writeAll succeeds only when every byte of the frame went out: a short write is a failure.
        const bool written = device->writeAll(std::span(gCommandFrame.data(), size), &error);
        if (progress != nullptr) {
            if (written) {
                progress->onProgress(size, size);
            } else {
                progress->onWriteFailed();
            }
        }
        if (!written) {
            NoteCurrentDeviceFailure(DeviceFailure::Step::Write, error);
            return 0;
        }
        // Runs only after a complete write, so a failed write returns without waiting.
        platform::current().sleepMs(kWriteSettleMs);
        return 1;
    });
}

std::int32_t ReadPrinterReply() {
    return platform::guarded<std::int32_t>(0, [] {
        std::unique_ptr<platform::Device> device = OpenCurrentDevice();
        if (!device) {
            return 0;
        }
        platform::Platform& os = platform::current();
        std::size_t collected = 0;
        // Starting the mark here makes the first-byte wait count from the call itself.
        std::uint32_t mark = os.tickMs();
        while (true) {
            platform::Error error;
            // Only the room left is asked for, so the buffer is never overrun.
            const std::ptrdiff_t got =
                device->readSome(std::span(ReplyBuffer).subspan(collected), &error);
            // A read error ends the loop but still returns what was collected.
            bool done = got < 0;
            if (got > 0) {
                // The clamp keeps `collected` within the buffer even if readSome reports more than
                // the room it was given.
                collected +=
                    std::min(static_cast<std::size_t>(got), REPLY_BUFFER_BYTES - collected);
                mark = os.tickMs();
                done = done || collected >= REPLY_BUFFER_BYTES;
            }
            // Unsigned 32-bit difference: right across the tick counter's wrap.
            const std::uint32_t quiet = os.tickMs() - mark;
            // Example: with no byte after 1001 ms, the loop stops and returns 0. If bytes arrive
            // at 300 ms, the mark moves there and the loop stops once more than 500 ms pass with
            // nothing new.
            if (collected == 0 && quiet > kFirstByteWaitMs) {
                done = true;
            }
            if (collected > 0 && quiet > kReplyQuietMs) {
                done = true;
            }
            if (done) {
                break;
            }
            // After a read that brought bytes the loop asks again at once; it rests only after an
            // empty read.
            if (got <= 0) {
                os.sleepMs(kReplyPollMs);
            }
        }
        return static_cast<std::int32_t>(collected);
    });
}

const CommandGateResult& Lib_LastCommandGateResult() {
    return gLastGate;
}

std::int32_t SendPrinterCommand(std::string_view command) {
    gLastGate = {};
    ClearCurrentDeviceFailure();
    const std::int32_t written = platform::guarded<std::int32_t>(0, [&] {
        const std::int32_t state = QueryPrinterState();
        gLastGate.stateCode = state;
        if (!PrinterStateAcceptsCommands(state)) {
            gLastGate.outcome = state >= 0 ? CommandGateResult::Outcome::Refused
                                           : CommandGateResult::Outcome::NoState;
            return 0;
        }
        const std::int32_t result = WriteCommandFrame(command);
        if (result == 0) {
            gLastGate.outcome = CommandGateResult::Outcome::NotWritten;
        }
        return result;
    });
    // If the guard caught an exception, the outcome is still Written and is turned into NotWritten
    // below. If the device failed at opening, the NoState and NotWritten outcomes become
    // NotOpened.
    if (written == 0) {
        const DeviceFailure& failure = CurrentDeviceFailure();
        gLastGate.error = failure.error;
        // No state, or no frame written, because the device did not open for it.
        if (gLastGate.outcome != CommandGateResult::Outcome::Refused &&
            failure.step == DeviceFailure::Step::Open) {
            gLastGate.outcome = CommandGateResult::Outcome::NotOpened;
        }
        if (gLastGate.outcome == CommandGateResult::Outcome::Written) {
            gLastGate.outcome = CommandGateResult::Outcome::NotWritten;  // failed unexpectedly
        }
    }
    return written;
}

std::int32_t Lib_SendFlashCommand() {
    return platform::guarded<std::int32_t>(0, [] {
        // Its result is discarded, and the second call resets gLastGate.
        SendPrinterCommand(kSetFlashModeCommand);  // its outcome shows in the second command's gate
        ReadPrinterReply();                        // only to take the reply off the device
        return SendPrinterCommand(kSrecDownloadCommand);
    });
}
