/*
 * Maps a printer state code to its name through a constant table indexed by the code itself, so a
 * lookup is one bounds check and one array read, with no allocation. The table has 55 entries, for
 * codes 0 to 54, and holds null where a code has no name. A caller must therefore expect null both
 * for a gap inside the range and for any code outside it, and must not free or change the returned
 * text.
 */
#include "printer/PrinterStates.h"

#include <array>

namespace {

// Indexed by code; null where a code has no name. 21 and 30 share theirs.
constexpr std::array<const char*, 55> kStateNames = {
    "IDLE",                          // 0
    "INITIALIZING",                  // 1
    "PRINTING JOB",                  // 2
    "MANUFACTURING MODE",            // 3
    "PRINTING REPORTS",              // 4
    "CANCELING JOB",                 // 5
    "IO STALL",                      // 6
    "DRY TIME WAIT",                 // 7
    "COVER/DOOR OPEN [PEN CHANGE]",  // 8
    "OUT OF MEDIA (check status)",   // 9
    "BANNER EJECT NEEDED",           // 10
    "BANNER MISMATCH",               // 11
    "PHOTO MISMATCH",                // 12
    "DUPLEX MISMATCH",               // 13
    "MEDIA JAM",                     // 14
    "CARRIAGE STALL",                // 15
    "PAPER STALL",                   // 16
    "PEN FAILURE",                   // 17
    "SEVERE HARD ERROR",             // 18
    "POWERING DOWN",                 // 19
    "FRONT PANEL TEST",              // 20
    "DUPLEX MISSING",                // 21
    "OUTPUT BIN FULL",               // 22
    nullptr,                         // 23
    "MANUAL DUPLEX BLOCK",           // 24
    "SERVICE STALL",                 // 25
    "OUT OF INK",                    // 26
    nullptr,                         // 27
    "PUMP STALL",                    // 28
    nullptr,                         // 29
    "DUPLEX MISSING",                // 30
    "REAR TRAY MISSING",             // 31
    "PEN NOT LATCHED",               // 32
    nullptr,                         // 33
    nullptr,                         // 34
    "OUTPUT TRAY",                   // 35
    "MANUAL FEED BLOCK",             // 36
    "REAR FEED BLOCK",               // 37
    "TRAY 2 OUT OF PAPER",           // 38
    "UNABLE LOAD LOCKED TRAY",       // 39
    "NON GENUINE ZR INK",            // 40
    "PPC RESUME",                    // 41
    nullptr,                         // 42
    nullptr,                         // 43
    "PEN CLEANING",                  // 44
    "PEN CHECKING",                  // 45
    "DUPLEXER INVALID",              // 46
    "PICK STALL",                    // 47
    "MECH ERROR",                    // 48
    "SUPPLY FAILURE",                // 49
    "IDS START REQUIRED",            // 50
    "IDS STARTUP",                   // 51
    "IO INSTALL",                    // 52
    "MEDIA UPSIDE DOWN",             // 53
    "AIO LANGUAGE MENU",             // 54
};

}  // namespace

// The first test rejects negative codes before the cast to size_t, so a value such as -1 never
// becomes a huge index. Examples: 54 passes, since 54 < 55, and reads the last name. 55 and -1
// both return null.
const char* PrinterStateName(std::int32_t code) {
    // A code that passes both tests can still return null, because the table entry itself may be
    // null (for example 23).
    return code >= 0 && static_cast<std::size_t>(code) < kStateNames.size()
               ? kStateNames[static_cast<std::size_t>(code)]
               : nullptr;
}
