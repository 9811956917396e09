// The demo's command language: what each line means, and that a wrong line is refused whole.
#include <gtest/gtest.h>

#include <string>

#include "tools/demo/Commands.h"

namespace {

using demo::Command;
using demo::FaultChoice;
using Kind = Command::Kind;

// One expected parse: an input line and the fields parseCommand must set from it. A member left
// out keeps the default that a line without that argument must also produce: printer 0, empty
// model and serial, no fault and 0 ms.
struct Case {
    const char* line;
    Kind kind;
    std::size_t printer = 0;
    const char* model = "";
    const char* serial = "";
    FaultChoice fault = FaultChoice::None;
    std::uint32_t ms = 0;
};

// Every field of each accepted line is compared, not only its kind, so a parse that sets a stray
// field fails too. For example, "plug other" must give model "other" with an empty serial and
// printer 0.
TEST(DemoCommands, Accepted) {
    const Case cases[] = {
        {"", Kind::Empty},
        {"   # only a comment", Kind::Empty},
        {"help", Kind::Help},
        {"?", Kind::Help},
        {"  list  ", Kind::List},
        {"quit", Kind::Quit},
        {"exit", Kind::Quit},
        {"plug", Kind::Plug},
        {"plug other", Kind::Plug, 0, "other"},
        {"plug PKR6600u SN77", Kind::Plug, 0, "PKR6600u", "SN77"},
        {"plug ACME/LX100", Kind::Plug, 0, "ACME/LX100"},
        {"unplug 2", Kind::Unplug, 2},
        {"replug\t12 # the last one", Kind::Replug, 12},
        {"fault 1 busy", Kind::Fault, 1, "", "", FaultChoice::Busy},
        {"fault 3 never-leaves", Kind::Fault, 3, "", "", FaultChoice::NeverLeaves},
        {"fault 3 never-returns", Kind::Fault, 3, "", "", FaultChoice::NeverReturns},
        {"fault 3 unplug-mid", Kind::Fault, 3, "", "", FaultChoice::UnplugMid},
        {"fault 3 never-off", Kind::Fault, 3, "", "", FaultChoice::NeverOff},
        {"fault 3 none", Kind::Fault, 3, "", "", FaultChoice::None},
        {"hold 2", Kind::Hold, 2},
        {"release 2", Kind::Release, 2},
        {"sleep 1500", Kind::Sleep, 0, "", "", FaultChoice::None, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Command got = demo::parseCommand(c.line);
        // On a kind mismatch the parser's own error text is printed, showing why a line meant to
        // pass was refused.
        EXPECT_EQ(got.kind, c.kind) << got.error;
        EXPECT_EQ(got.printer, c.printer);
        EXPECT_EQ(got.model, c.model);
        EXPECT_EQ(got.serial, c.serial);
        EXPECT_EQ(got.fault, c.fault);
        EXPECT_EQ(got.ms, c.ms);
    }
}

TEST(DemoCommands, Refused) {
    // One character beyond demo::kMaxNameChars, the shortest name that must be refused. It is used
    // both as a model and as a serial.
    const std::string tooLong(demo::kMaxNameChars + 1, 'A');
    // The refused lines cover unknown words, wrong argument counts, and printer numbers that are
    // zero, negative, followed by junk or too large to fit. They also cover names carrying ";" or
    // "SN:" device-id text, an empty manufacturer before "/", over-long names and a sleep of
    // 600001 ms.
    const std::string refused[] = {
        "dance",
        "list 2",
        "quit now",
        "unplug",
        "unplug 0",
        "unplug -1",
        "unplug 2x",
        "unplug 99999999999999999999999",
        "replug 1 2",
        "fault 1",
        "fault 1 sideways",
        "fault x busy",
        "hold",
        "release 1 2",
        "plug a b c",
        "plug PKR;MDL:X",  // would forge fields of the device id
        "plug PKR SN:1",
        "plug /LX100",  // empty manufacturer
        "plug " + tooLong,
        "plug PKR " + tooLong,
        "sleep",
        "sleep soon",
        "sleep 600001",
    };
    // Only the kind and a non-empty reason are checked here. The other fields of a refused command
    // are not relied upon.
    for (const std::string& line : refused) {
        SCOPED_TRACE(line);
        const Command got = demo::parseCommand(line);
        EXPECT_EQ(got.kind, Kind::Invalid);
        EXPECT_FALSE(got.error.empty());
    }
}

}  // namespace
