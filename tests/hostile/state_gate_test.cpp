// The state gate against devices that change their answer between queries or hide the state key:
// a command frame goes out only right after an answer whose state is 0 or 3.
#include <string>

#include "tests/hostile/hostile_ids.h"
#include "tests/printer/printer_test_support.h"

namespace {

using hostile::Id;
using Kind = vprinter::LogEntry::Kind;

class HostileStateGate : public printer_test::PrinterLayerTest {
protected:
    // The state code of an answer as the gate reads it, from the printer's own record.
    static bool AnswerLetsCommandsThrough(const std::string& answer) {
        return answer.find(";S:" + hostile::State(0)) != std::string::npos ||
               answer.find(";S:" + hostile::State(3)) != std::string::npos;
    }
};

TEST_F(HostileStateGate, IdleAndBusyInTurnOnlyOpenTheGateWhenIdle) {
    // Any phase of the alternation: the flash switch asks twice, each time right before its send.
    for (int phase = 0; phase < 4; ++phase) {
        SCOPED_TRACE(phase);
        platform::FakePlatform bus;
        platform::ScopedPlatform use(bus);
        vprinter::Config config;
        config.faults.idOverrides = {Id("NOL", "PKR6600u", "42", 0), Id("NOL", "PKR6600u", "42", 2),
                                     "no identification at all", Id("NOL", "PKR6600u", "42", 3)};
        const auto id = bus.attachPrinter(config);
        Use(bus.pathOf(id));
        for (int i = 0; i < phase; ++i) {
            QueryPrinterState();
        }
        const std::int32_t sent = Lib_SendFlashCommand();

        const std::string* lastAnswer = nullptr;
        std::vector<std::string> commands;
        for (const vprinter::LogEntry& e : bus.printer(id).log()) {
            if (e.kind == Kind::IdQueried) {
                lastAnswer = &e.text;
            } else if (e.kind == Kind::FrameReceived) {
                ASSERT_NE(lastAnswer, nullptr);
                EXPECT_TRUE(AnswerLetsCommandsThrough(*lastAnswer)) << *lastAnswer;
                commands.push_back(e.text);
            }
            EXPECT_NE(e.kind, Kind::StrayBytes);
        }
        const bool downloadSent =
            !commands.empty() && commands.back() == std::string(kSrecDownloadCommand);
        EXPECT_EQ(sent, downloadSent ? 1 : 0);
    }
}

TEST_F(HostileStateGate, HiddenOrUnreadableStateKeepsTheGateShut) {
    const std::string busyFirst =
        "MFG:NOL;MDL:PKR6600u;DES:x;S:" + hostile::State(2) + ";SN:1;S:" + hostile::State(0) + ";";
    const std::string stateAfter511 =
        "MFG:NOL;MDL:PKR6600u;SN:1;DES:" + std::string(500, 'x') + ";S:" + hostile::State(0) + ";";
    const std::string stateAfterNul =
        std::string("MFG:NOL;MDL:PKR6600u;SN:1;\0;S:", 31) + hostile::State(0) + ";";
    const std::string negative = "MFG:NOL;MDL:PKR6600u;SN:1;S:0123456789ABCDEF-3;";
    for (const std::string& answer : {busyFirst, stateAfter511, stateAfterNul, negative}) {
        SCOPED_TRACE(answer.substr(0, 60));
        platform::FakePlatform bus;
        platform::ScopedPlatform use(bus);
        const auto id = bus.attachPrinter(printer_test::PrinterWithId(answer));
        Use(bus.pathOf(id));
        EXPECT_NE(QueryPrinterState(), 0);
        EXPECT_NE(QueryPrinterState(), 3);
        EXPECT_EQ(Lib_SendFlashCommand(), 0);
        EXPECT_TRUE(bus.printer(id).frames().empty());
    }
}

}  // namespace
