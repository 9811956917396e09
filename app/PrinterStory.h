// What happened to each printer of an update run, step by step, as the layers saw it: the state
// code the command gate read, the system's error of a failed open or write, the bytes the printer
// took, the seconds it stayed on the bus. The run list's rows keep the design's status texts; the
// story is what tells the operator, and whoever reads the log, why a row ended as it did.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/RunRules.h"
#include "firmware/Transfer.h"

namespace app {

struct StoryEntry {
    enum class Event {
        PackageDamaged,      // the run stopped before the first step: nothing was sent
        SwitchNotOpened,     // [1/3] the printer did not open (error)
        SwitchNoState,       // [1/3] it reported no state code (error, if any)
        SwitchRefused,       // [1/3] its state code refused the command (stateCode)
        SwitchNotWritten,    // [1/3] the command did not go out whole (error)
        SwitchStayed,        // [1/3] it took the command but was still on the bus (seconds)
        SwitchDone,          // [1/3] it left the bus for flash mode (seconds)
        SendSkipped,         // [2/3] it had not reached flash mode
        NoSerialNumber,      // [2/3] it reports no serial number to find it by
        NoFlashModeDevice,   // [2/3] no flash-mode device carries its serial number
        SharedSerial,        // [2/3] `count` devices (or selected printers) carry it
        PackageUnavailable,  // [2/3] the package could not be accessed
        SendNotOpened,       // [2/3] the flash-mode device did not open (error)
        SendFailed,          // [2/3] the transfer stopped after `sent` of `total` bytes (error)
        SendDone,            // [2/3] it took all `total` bytes
        WaitSkipped,         // [3/3] not waited for: it received no complete package
        StillReachable,      // [3/3] its device still opened after `seconds`
        StillHeld,           // [3/3] still on the bus after `seconds`, held by another program
        StillRefused,        // [3/3] still on the bus after `seconds`, refused to this user (error)
        NotSeenLeaving,      // [3/3] its device did not open after `seconds`, for a reason that
                             // does not tell it left (error)
        BackInFlashMode,     // [3/3] after `seconds`, back in flash mode under its serial number
                             // at `foundAt`
        Completed,           // [3/3] it applied the firmware and left the bus after `seconds`
    };
    Event event = Event::PackageDamaged;
    int step = 0;  // 1 to 3; 0 for the check before the steps
    std::int32_t stateCode = -1;
    std::uint32_t seconds = 0;
    std::uint64_t sent = 0;
    std::uint64_t total = 0;
    int count = 0;
    std::string error;  // the system's text, UTF-8
    // The device path the step worked on.
    std::u16string path;
    // BackInFlashMode: where the printer was found instead.
    std::u16string foundAt;

    bool isFailure() const;
};

struct PrinterStory {
    std::u16string serial;
    std::u16string path;  // where the printer was listed
    std::vector<StoryEntry> entries;
};

// The entries of the three steps, from what each step's layer reported.
// Step [1/3]: `switched` is the step's verdict for the row (the printer left for flash mode).
StoryEntry FlashModeSwitchEntry(const FlashModeSwitchResult& result, bool switched);
// Step [2/3] for a row without a linked flash-mode device: `reachedFlashMode` tells whether step
// [1/3] succeeded for it; `link` why no device was linked.
StoryEntry UnlinkedEntry(bool reachedFlashMode, const LinkFinding& link);
// Step [2/3] for a row whose device received the transfer.
StoryEntry TransferEntry(const firmware::TransferReport& report);
// Step [3/3] for a row whose device was waited for, from the wait's result.
StoryEntry CompletionEntry(const CompletionWaitResult& result);
// Step [3/3] for a row that was not waited for.
StoryEntry WaitSkippedEntry();

}  // namespace app
