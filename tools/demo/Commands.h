// The demo's control language: one command per line, from the terminal, a pipe or a script file.
// Parsing is separate from carrying out, so that a typo never reaches the fleet half-understood.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace demo {

// The misbehaviour a person can choose for one virtual printer.
enum class FaultChoice {
    None,          // behaves again (every fault cleared)
    Busy,          // reports state 2: accepts no command
    NeverLeaves,   // takes "udw.srec_download;" and stays in normal mode
    NeverReturns,  // leaves for flash mode and never comes back
    UnplugMid,     // pulled out halfway through the package
    NeverOff,      // keeps its flash-mode device after the package
};

std::string_view faultName(FaultChoice fault);

struct Command {
    enum class Kind {
        Empty,  // blank line or comment
        Help,
        List,
        Plug,    // model (may be empty: this build's product, "other": another model), serial
        Unplug,  // printer
        Replug,  // printer
        Fault,   // printer, fault
        Hold,    // printer: another program opens its node and keeps it open
        Release,  // printer: that program lets go
        Sleep,   // ms: the commands after it wait (scripts)
        Quit,
        Invalid,  // error says why
    };
    Kind kind = Kind::Empty;
    std::size_t printer = 0;  // 1-based, as `list` numbers them
    std::string model;
    std::string serial;
    FaultChoice fault = FaultChoice::None;
    std::uint32_t ms = 0;
    std::string error;
};

// Longest text accepted for a model or serial: they end up in a 1 KiB device id.
inline constexpr std::size_t kMaxNameChars = 32;

Command parseCommand(std::string_view line);

// The text `help` prints.
std::string_view helpText();

}  // namespace demo
