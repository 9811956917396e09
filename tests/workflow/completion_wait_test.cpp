// Step [3/3] counts a printer as updated only when it has left the bus. A printer whose
// flash-mode node another program holds, or that came back in flash mode under its serial number
// instead of switching off, is still there: its row ends with the design's time-out and the
// result counts it as not updated. One that goes within the limit completes as any other.
#include <cerrno>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/held_device.h"
#include "tests/support/row_story.h"
#include "tests/workflow/workflow_fixture.h"

namespace workflow_test {
namespace {

struct CompletionCase {
    const char* name;
    void (*tweak)(vprinter::Config&);  // printer B's
    // Runs when B's row shows "Storing and updating firmware ...": B took the whole package.
    std::function<void(platform::FakePlatform&, platform::FakePlatform::PrinterId b,
                       std::unique_ptr<platform::Device>& holder)>
        afterSend;
    const char* finalRow;  // B's
    int updated;
    const char* storyEnd;  // the start of B's last story line
};

void PrintTo(const CompletionCase& c, std::ostream* out) {
    *out << c.name;
}

const CompletionCase kCases[] = {
    {"NodeHeldByAnotherProgram", [](vprinter::Config& c) { c.faults.neverSwitchesOff = true; },
     [](auto& fake, auto b, auto& holder) { holder = HoldOpenElsewhere(fake, b); },
     "Firmware update: timeout!", 1,
     "[3/3] Still on the bus after a wait of 190 s: its node is held by another program (Device "
     "or resource busy)."},
    {"BackInFlashModeUnderItsSerialNumber", nullptr,
     [](auto& fake, auto b, auto&) {
         // It restarts instead of switching off: a new appearance, the same serial number.
         fake.unplugPrinter(b);
         vprinter::Config back;
         back.identity.manufacturer = "ZR";
         back.identity.model = "reflash";
         back.identity.serial = "SN-B";
         fake.attachPrinter(back);
     },
     "Firmware update: timeout!", 1,
     "[3/3] Still on the bus after a wait of 190 s: back in flash mode under serial SN-B (fake:"},
    // Held, and it switches off all the same, 100 s after the package: gone, whoever held it.
    {"HeldButSwitchesOffWithinTheLimit",
     [](vprinter::Config& c) { c.timing.applyDelayMs = 100000; },
     [](auto& fake, auto b, auto& holder) { holder = HoldOpenElsewhere(fake, b); },
     "Firmware update: completed", 2,
     "[3/3] Applied the firmware and switched off (gone after a wait of 40 s)."},
};

class CompletionWaitTest : public WorkflowTest,
                           public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(CompletionWaitTest, OnlyAPrinterThatIsGoneCompletes) {
    const CompletionCase& c = GetParam();
    const auto a = Attach("SN-A");
    const auto b = Attach("SN-B", c.tweak);
    Load();
    Check(0);
    Check(1);
    std::unique_ptr<platform::Device> holder;
    onStatus = [&](const StatusChange& change) {
        if (change.row == 1 && change.text == QStringLiteral("Storing and updating firmware ...")) {
            c.afterSend(fake, b, holder);
        }
    };

    form->App_StartButton_Handler();

    EXPECT_TRUE(ReceivedWholePackage(a));
    EXPECT_TRUE(ReceivedWholePackage(b));
    EXPECT_EQ(History(0).last(), QStringLiteral("Firmware update: completed"));
    EXPECT_EQ(History(1).last(), QString::fromUtf8(c.finalRow));
    const QString last = RowStory(*form, 1).last();
    EXPECT_TRUE(last.startsWith(QString::fromUtf8(c.storyEnd))) << last.toStdString();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].type, ui::MSG_TYPE_RESULT);
    EXPECT_EQ(shown[0].total, 2);
    EXPECT_EQ(shown[0].updated, c.updated);
    EXPECT_EQ(shown[0].text.startsWith(QStringLiteral("ERROR:")), c.updated < 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, CompletionWaitTest, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace workflow_test
