// Whole update runs of the real window on the fake bus with hostile devices beside the printer the
// operator checked: the run neither crashes nor writes a byte to any device but the checked one,
// and device texts are listed as the plain characters they are.
#include "tests/hostile/hostile_ids.h"
#include "tests/workflow/workflow_fixture.h"

namespace {

using hostile::Id;
using workflow_test::kProductEntry;

class HostileUpdateRun : public workflow_test::WorkflowTest {
protected:
    // A device that answers exactly `id` to every identification request.
    platform::FakePlatform::PrinterId AttachId(const std::string& id) {
        vprinter::Config config;
        config.faults.idOverrides = {id};
        return fake.attachPrinter(config);
    }
};

TEST_F(HostileUpdateRun, OnlyTheCheckedPrinterReceivesAnythingAmongHostileNeighbours) {
    const auto chosen = Attach("42");
    std::vector<platform::FakePlatform::PrinterId> others{
        AttachId(Id("NOL", "PKR6600u", "<b>43</b><img src=\"x\">")),  // listed, not checked
        AttachId(std::string(Id("NOL", "PKR6600u", "44")).append(1024, 'A')),  // 1 KiB and more
        AttachId("MFG:NOL;MDL:XSN:42;SN:42;"),                                 // another product
        AttachId(std::string("MFG:NOL;MDL:PKR6600u\0;SN:42;", 29)),  // NUL: no serial number
    };
    // The same printer in another guise each time it is asked.
    vprinter::Config changing;
    changing.faults.idOverrides = {Id("NOL", "PKR6600u", "45"), Id("ZR", "reflash", "46", 3),
                                   "\x01\x02garbage", Id("NOL", "PKR6600u", "45", 2)};
    others.push_back(fake.attachPrinter(changing));
    Load();

    const QStringList entries = Entries();
    ASSERT_GE(entries.size(), 3);
    EXPECT_EQ(entries[0], kProductEntry.arg("42"));
    // Markup is listed as its characters, not rendered.
    EXPECT_EQ(entries[1], kProductEntry.arg("<b>43</b><img src=\"x\">"));
    EXPECT_EQ(entries[2], kProductEntry.arg("44"));
    Check(0);

    form->App_StartButton_Handler();

    EXPECT_TRUE(ReceivedWholePackage(chosen));
    for (const auto id : others) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(ReceivedNothing(id));
    }
    for (int i = 0; i < MAX_PRINTER_DEVICES; ++i) {
        hostile::ExpectBounded(gFDUPrinterInfo.IdleModePrinters, static_cast<std::size_t>(i));
        hostile::ExpectBounded(gFDUPrinterInfo.FlashModePrinters, static_cast<std::size_t>(i));
    }
}

// Flash-mode devices that claim the checked printer's serial number by the rules (a plain copy,
// or an "SN:" hidden before the real one): the checked printer cannot be told apart from them, so
// nobody receives the firmware.
class HostileImpostor : public HostileUpdateRun,
                        public ::testing::WithParamInterface<std::string> {};

TEST_P(HostileImpostor, NeitherTheImpostorNorTheCheckedPrinterReceivesTheFirmware) {
    const auto chosen = Attach("42");
    const auto impostor = AttachId(GetParam());
    Load();
    ASSERT_EQ(Entries(), QStringList{kProductEntry.arg("42")});
    Check(0);

    form->App_StartButton_Handler();

    EXPECT_EQ(fake.printer(chosen).packageBytesReceived(), 0u);
    EXPECT_TRUE(ReceivedNothing(impostor));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().updated, 0);
}

INSTANTIATE_TEST_SUITE_P(Claims, HostileImpostor,
                         ::testing::Values(Id("ZR", "reflash", "42", 3),
                                           std::string("CMD:SN:42;MFG:ZR;MDL:reflash;SN:77;")));

}  // namespace

namespace {

// The device-trouble log names the printer by its serial number: a serial number with terminal
// escape sequences reaches standard error escaped, never as raw control bytes.
struct CapturedLog {
    static inline std::vector<std::pair<QString, QString>> lines;  // category, message
    static void handler(QtMsgType, const QMessageLogContext& context, const QString& message) {
        lines.emplace_back(QString::fromUtf8(context.category), message);
    }
};

TEST_F(HostileUpdateRun, DeviceTroubleIsLoggedWithControlBytesEscaped) {
    const std::string serial =
        "4\x1b[2J\x07"
        "2";
    Attach(serial, [](vprinter::Config& c) { c.faults.neverReturns = true; });
    Load();
    Check(0);
    CapturedLog::lines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(&CapturedLog::handler);
    form->App_StartButton_Handler();
    qInstallMessageHandler(previous);

    QStringList deviceLines;
    for (const auto& [category, message] : CapturedLog::lines) {
        if (category == QLatin1String("zazizozed.devices")) {
            deviceLines << message;
        }
    }
    ASSERT_FALSE(deviceLines.isEmpty());
    const QString all = deviceLines.join(u'\n');
    EXPECT_TRUE(all.contains(QStringLiteral("\"4\\u001B[2J\\u00072\""))) << all.toStdString();
    for (const QChar c : all) {
        EXPECT_TRUE(c == u'\n' || c.unicode() >= 0x20) << all.toStdString();
    }
}

}  // namespace
