/*
 * Defines the step verdicts at their "nothing decided" values; ResetRunVerdicts sets every one
 * back to those same values.
 */
#include "app/RunVerdicts.h"

std::int32_t gFlashModeStatus = 0;
bool gFlashCommandSent = false;
std::int32_t gFhxSendStatus = 0;
std::int32_t gFlashUpdateStatus = 0;
app::FlashModeSwitchResult gFlashModeSwitchResult;
firmware::TransferReport gFhxSendReport;
app::CompletionWaitResult gFlashUpdateResult;

namespace app {

void ResetRunVerdicts() {
    gFlashModeStatus = 0;
    gFlashCommandSent = false;
    gFhxSendStatus = 0;
    gFlashUpdateStatus = 0;
    gFlashModeSwitchResult = {};
    gFhxSendReport = {};
    gFlashUpdateResult = {};
}

}  // namespace app
