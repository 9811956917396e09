// The verdicts of the three background steps of an update run, as each step's worker leaves them
// for the UI thread: written by the worker, read after the UI thread's wait for it has returned
// (the worker's start and end order the access; see threads/Threads.h).
#pragma once

#include <cstdint>

#include "app/RunRules.h"
#include "firmware/Transfer.h"

// Step [1/3]: 1 when the current printer left the bus after the flash-mode command.
extern std::int32_t gFlashModeStatus;
// Whether that command went out at all: a printer that was never commanded must not be taken for
// one that switched.
extern bool gFlashCommandSent;
// Step [2/3]: 1 when the printer took the whole package.
extern std::int32_t gFhxSendStatus;
// Step [3/3]: 1 when the printer left the bus after applying the package.
extern std::int32_t gFlashUpdateStatus;

// What each verdict rests on, for the printer's story: the switch's result, the transfer's report,
// and the completion wait's result (its seconds and what its last test found).
extern app::FlashModeSwitchResult gFlashModeSwitchResult;
extern firmware::TransferReport gFhxSendReport;
extern app::CompletionWaitResult gFlashUpdateResult;

namespace app {

// All of them back to "nothing decided" (a test's start).
void ResetRunVerdicts();

}  // namespace app
