// The printer's state codes (characters 17 and 18 of the ";S:" value, see QueryPrinterState):
// what each one means, and which let commands through.
#pragma once

#include <cstdint>

// The name of a state code, or null for a code that has none (23, 27, 29, 33, 34, 42, 43 and
// everything outside 0 to 54). The support probe shows it, and so does a printer's story on the
// progress page when its state refused the flash-mode command.
const char* PrinterStateName(std::int32_t code);

// Only an idle printer (0) or one in manufacturing mode (3) takes commands.
constexpr bool PrinterStateAcceptsCommands(std::int32_t code) {
    return code == 0 || code == 3;
}
