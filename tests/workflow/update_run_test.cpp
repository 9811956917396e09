// START and the three steps of the update run against virtual printers on the fake bus.
#include <algorithm>
#include <optional>

#include "tests/workflow/workflow_fixture.h"

namespace workflow_test {
namespace {

// The exact texts rows and dialogs show. Tests compare whole strings and whole sequences of them,
// so any change of wording in the window has to be mirrored here.
const QString kIdle = QStringLiteral("Idle mode");
const QString kSetting = QStringLiteral("Setting to flash mode ...");
const QString kFlash = QStringLiteral("Flash mode");
const QString kFlashFail = QStringLiteral("ERROR: Failed to set flash mode");
const QString kSending = QStringLiteral("Sending firmware file ...");
const QString kStoring = QStringLiteral("Storing and updating firmware ...");
const QString kNotConnected = QStringLiteral("Error: Printer not connected!");
const QString kFlashingTimeout = QStringLiteral("Error: Flashing timeout!");
const QString kCompleted = QStringLiteral("Firmware update: completed");
const QString kUpdateTimeout = QStringLiteral("Firmware update: timeout!");
const QString kNotFound = QStringLiteral("Error: Printer not found!");
const QString kAllUpdated =
    QStringLiteral("All selected printers have been updated.Updated printers would be OFF.");
const QString kSomeUpdated = QStringLiteral(
    "ERROR:Failed to update some printers!\r\nPlease check status for each printer.\r\n"
    "Updated printers would be OFF.");

const QString kPackageDamaged =
    QStringLiteral("ERROR: Firmware package is damaged!\r\nNo printer has received any data.");

// A successful row goes through all six statuses in this order. History returns every status a row
// received, so a status added, dropped or reordered fails the comparison.
const QStringList kCompletedHistory{kIdle, kSetting, kFlash, kSending, kStoring, kCompleted};
// A row whose switch to flash mode fails never reaches "Sending". It goes on to "not connected"
// and then "not found".
const QStringList kSwitchFailedHistory{kIdle, kSetting, kFlashFail, kNotConnected, kNotFound};

// Each updated printer receives exactly these two commands, in this order, and nothing else. The
// fake printer records them for the comparison.
const std::vector<std::string> kFlashCommands{"ds2.set 79744, 1;", "udw.srec_download;"};

class UpdateRunTest : public WorkflowTest {
protected:
    // Calls the handler directly. The assertions that follow it rely on the whole run, fake-time
    // waits included, having finished by the time this returns.
    void Start() { form->App_StartButton_Handler(); }

    // Checks the last dialog shown. ASSERT_FALSE leaves only this helper, so a caller that needs
    // to stop on an empty list asserts the size itself first.
    void ExpectResult(const QString& text, int total, int updated) {
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back().type, ui::MSG_TYPE_RESULT);
        EXPECT_EQ(shown.back().text, text);
        EXPECT_EQ(shown.back().total, total);
        EXPECT_EQ(shown.back().updated, updated);
    }
};

TEST_F(UpdateRunTest, AllSelectedPrintersComplete) {
    const auto a = Attach("SN-A");
    const auto b = Attach("SN-B");
    Load();
    Check(0);
    Check(1);

    Start();

    // The run list holds the checked printers in the order of the device list. Its rows are the
    // rows that History and FDUStatus index.
    EXPECT_EQ(Serials(), (QStringList{"SN-A", "SN-B"}));
    EXPECT_EQ(History(0), kCompletedHistory);
    EXPECT_EQ(History(1), kCompletedHistory);
    ASSERT_EQ(shown.size(), 1u);
    ExpectResult(kAllUpdated, 2, 2);
    for (const auto id : {a, b}) {
        EXPECT_EQ(fake.printer(id).commands(), kFlashCommands);
        EXPECT_TRUE(ReceivedWholePackage(id));
    }
    // FDUStatus is indexed by run row, the same as History.
    EXPECT_EQ(gFDUPrinterInfo.FDUStatus[0], Status_UpdateCompleted);
    EXPECT_EQ(gFDUPrinterInfo.FDUStatus[1], Status_UpdateCompleted);

    // The window after the run: progress page, only CLOSE and minimising useful.
    EXPECT_EQ(form->MainTabControl->currentWidget(), form->ProgressTabPage);
    EXPECT_FALSE(form->SupportedPrinterCheckedListBox->isEnabled());
    EXPECT_FALSE(form->CloseButton->isEnabled());
    EXPECT_FALSE(form->LangButton->isEnabled());
    EXPECT_FALSE(form->PrinterStatusButton->isEnabled());
    EXPECT_TRUE(form->AppCloseButton->isEnabled());
    EXPECT_TRUE(form->Progress_UpdateStepsLabel->text().isEmpty());
    EXPECT_NE(form->cursor().shape(), Qt::WaitCursor);
    // A count of 1 means the device listing is blocked once the run has started.
    EXPECT_EQ(seam().listingBlocked(), 1);

    // The printers' departures no longer touch the list, and there is no second run.
    DeliverNotices();
    EXPECT_EQ(Entries().size(), 2);
    Start();
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(fake.printer(a).commands(), kFlashCommands);
}

TEST_F(UpdateRunTest, OnlyTheCheckedPrinterIsUpdated) {
    const auto a = Attach("SN-A");
    const auto b = Attach("SN-B");
    const auto c = Attach("SN-C");
    Load();
    Check(1);

    Start();

    EXPECT_EQ(Serials(), QStringList{"SN-B"});
    // Only entry 1 is checked, so SN-B becomes row 0 of the run. Run rows are positions in the run
    // list, not in the device list.
    EXPECT_EQ(History(0), kCompletedHistory);
    ExpectResult(kAllUpdated, 1, 1);
    EXPECT_TRUE(ReceivedNothing(a));
    EXPECT_TRUE(ReceivedNothing(c));
    EXPECT_TRUE(ReceivedWholePackage(b));
}

// The middle one of three printers fails the switch; the others are updated regardless.
struct SwitchFailure {
    const char* name;
    void (*tweak)(vprinter::Config&);
    bool unplugBeforeItsTurn;
};

// Each case fails B in a different way, with a state code of 2 in one of them. All three must end
// in the same row history.
const SwitchFailure kSwitchFailures[] = {
    {"NeverLeaves", [](vprinter::Config& c) { c.faults.neverLeaves = true; }, false},
    {"Busy", [](vprinter::Config& c) { c.faults.stateCode = 2; }, false},
    // Gone before its command: it never switched, although its path no longer opens.
    {"UnpluggedBeforeItsTurn", nullptr, true},
};

class SwitchFailureTest : public UpdateRunTest,
                          public ::testing::WithParamInterface<SwitchFailure> {};

TEST_P(SwitchFailureTest, RowShowsTheFailureAndLaterRowsGoOn) {
    const SwitchFailure& f = GetParam();
    const auto a = Attach("SN-A");
    const auto b = Attach("SN-B", f.tweak);
    const auto c = Attach("SN-C");
    Load();
    Check(0);
    Check(1);
    Check(2);
    if (f.unplugBeforeItsTurn) {
        // onStatus runs on each status written. When row 0 reaches "Setting", B is unplugged, so
        // it is gone before its own switch command is sent.
        onStatus = [&](const StatusChange& change) {
            if (change.row == 0 && change.text == kSetting) {
                fake.unplugPrinter(b);
            }
        };
    }

    Start();

    EXPECT_EQ(History(0), kCompletedHistory);
    EXPECT_EQ(History(1), kSwitchFailedHistory);
    EXPECT_EQ(History(2), kCompletedHistory);
    EXPECT_EQ(gFDUPrinterInfo.FDUStatus[1], Status_Failed);
    ExpectResult(kSomeUpdated, 3, 2);
    EXPECT_TRUE(ReceivedWholePackage(a));
    EXPECT_TRUE(ReceivedWholePackage(c));
    // Zero package bytes is required here rather than ReceivedNothing, because B may still have
    // been sent its switch command.
    EXPECT_EQ(fake.printer(b).packageBytesReceived(), 0u);
}

// gtest needs these suffixes to be unique and made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SwitchFailureTest, ::testing::ValuesIn(kSwitchFailures),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(UpdateRunTest, FailedTransferIsAFlashingTimeoutAfterItsMessage) {
    const auto a = Attach("SN-A", [](vprinter::Config& c) {
        // 1,048,593 bytes, which is about half of the 2,098,386-byte test package. The transfer
        // therefore fails partway through.
        c.faults.unplugAfterBytes = 1024 * 1024 + 17;  // pulled out in the middle of the package
    });
    const auto b = Attach("SN-B");
    Load();
    Check(0);
    Check(1);

    Start();

    // After a failed send, the row goes straight to "Flashing timeout" and "not found". It never
    // shows "Storing".
    EXPECT_EQ(History(0),
              (QStringList{kIdle, kSetting, kFlash, kSending, kFlashingTimeout, kNotFound}));
    EXPECT_EQ(History(1), kCompletedHistory);
    ASSERT_EQ(shown.size(), 2u);
    // The system's description of the failed write, shown while the row still said "sending".
    EXPECT_EQ(shown[0].type, ui::MSG_TYPE_MESSAGE);
    EXPECT_FALSE(shown[0].text.isEmpty());
    // statusChangesBefore counts the statuses written before this dialog, so subtracting 1 gives
    // the status current at that moment. It must still be "Sending". If no status had been written
    // yet, the index would wrap and at() would throw instead of reading out of range.
    EXPECT_EQ(statusLog.at(shown[0].statusChangesBefore - 1).text, kSending);
    ExpectResult(kSomeUpdated, 2, 1);
    EXPECT_FALSE(fake.printer(a).packageComplete());
    EXPECT_TRUE(ReceivedWholePackage(b));
}

TEST_F(UpdateRunTest, PrinterThatDoesNotComeBackIsNotConnected) {
    // After the switch command, the printer never reappears in flash mode. The row therefore goes
    // from "Flash mode" to "not connected" without sending anything.
    Attach("SN-A", [](vprinter::Config& c) { c.faults.neverReturns = true; });
    Load();
    Check(0);

    Start();

    EXPECT_EQ(History(0), (QStringList{kIdle, kSetting, kFlash, kNotConnected, kNotFound}));
    ExpectResult(kSomeUpdated, 1, 0);
}

TEST_F(UpdateRunTest, PrinterThatNeverSwitchesOffTimesOutAfterAbout190Seconds) {
    const auto a = Attach("SN-A", [](vprinter::Config& c) { c.faults.neverSwitchesOff = true; });
    Load();
    Check(0);

    Start();

    EXPECT_EQ(History(0),
              (QStringList{kIdle, kSetting, kFlash, kSending, kStoring, kUpdateTimeout}));
    const StatusChange* storing = FirstChange(0, kStoring);
    const StatusChange* timeout = FirstChange(0, kUpdateTimeout);
    ASSERT_TRUE(storing != nullptr && timeout != nullptr);
    // Fake time: the 500 ms pause after the send, then 19 polls of 10 s.
    EXPECT_GE(timeout->atMs - storing->atMs, 190000u);
    EXPECT_LT(timeout->atMs - storing->atMs, 200000u);
    // The timeout leaves the row's status at StoringAndUpdating rather than Failed.
    EXPECT_EQ(gFDUPrinterInfo.FDUStatus[0], Status_StoringAndUpdating);
    // The whole package still arrived; only the printer's switch-off never came.
    EXPECT_TRUE(ReceivedWholePackage(a));
    ExpectResult(kSomeUpdated, 1, 0);
}

TEST_F(UpdateRunTest, FlashModeDeviceOfAnUnselectedPrinterReceivesNoByte) {
    const auto a = Attach("SN-A");
    const auto b = Attach("SN-B");
    // The flash-mode identity of printer B, there from the start (say, left over from an
    // earlier attempt): it matches no checked printer.
    const auto twin = Attach("SN-B", [](vprinter::Config& c) {
        c.identity.manufacturer = "ZR";
        c.identity.model = "reflash";
    });
    Load();
    ASSERT_EQ(Entries().size(), 2);
    Check(0);

    Start();

    EXPECT_EQ(History(0), kCompletedHistory);
    EXPECT_TRUE(ReceivedWholePackage(a));
    EXPECT_TRUE(ReceivedNothing(b));
    // B was not checked, so a device whose serial matches B must get nothing, even though it is
    // already in flash mode.
    EXPECT_TRUE(ReceivedNothing(twin));
}

TEST_F(UpdateRunTest, FlashModeDeviceThatCannotBeToldApartReceivesNoByte) {
    const auto a = Attach("SN-A");
    // Another device already in flash mode reports the same serial number as A.
    const auto stranger = Attach("SN-A", [](vprinter::Config& c) {
        c.identity.manufacturer = "ZR";
        c.identity.model = "reflash";
    });
    Load();
    Check(0);

    Start();

    EXPECT_EQ(History(0), (QStringList{kIdle, kSetting, kFlash, kNotConnected, kNotFound}));
    EXPECT_TRUE(ReceivedNothing(stranger));
    // A is checked for package bytes only, because it did receive its switch command.
    EXPECT_EQ(fake.printer(a).packageBytesReceived(), 0u);
    ExpectResult(kSomeUpdated, 1, 0);
}

// An empty serial number ("SN:;") names no printer. Printer A is checked beside a healthy B;
// a stranger already in flash mode may report no serial number either.
struct EmptySerialCase {
    const char* name;
    const char* serialA;
    void (*tweakA)(vprinter::Config&);
    bool stranger;  // a flash-mode device without a serial number, present from the start
    bool aUpdated;
};

void NeverReturns(vprinter::Config& c) {
    c.faults.neverReturns = true;
}
// A comes back in flash mode reporting an empty serial, so there is nothing to link it by.
void ReturnsWithoutSerial(vprinter::Config& c) {
    c.faults.returnSerial = "";
}

// Only the last case expects A to be updated: A keeps its serial, and the stranger's empty serial
// must match nothing.
const EmptySerialCase kEmptySerialCases[] = {
    {"CheckedPrinterWithoutSerialComesBack", "", nullptr, false, false},
    {"CheckedPrinterWithoutSerialComesBackBesideAStranger", "", nullptr, true, false},
    {"CheckedPrinterWithoutSerialStaysAwayBesideAStranger", "", NeverReturns, true, false},
    {"CheckedPrinterComesBackWithoutSerial", "SN-A", ReturnsWithoutSerial, false, false},
    {"StrangerWithoutSerialBesideALinkedPrinter", "SN-A", nullptr, true, true},
};

class EmptySerialTest : public UpdateRunTest,
                        public ::testing::WithParamInterface<EmptySerialCase> {};

TEST_P(EmptySerialTest, LinksNothingAndSendsNoByteToAnyOtherDevice) {
    const EmptySerialCase& c = GetParam();
    const auto a = Attach(c.serialA, c.tweakA);
    const auto b = Attach("SN-B");
    // Empty in the cases without a stranger. The check at the end is skipped for those.
    std::optional<platform::FakePlatform::PrinterId> stranger;
    if (c.stranger) {
        stranger = Attach("", [](vprinter::Config& cfg) {
            cfg.identity.manufacturer = "ZR";
            cfg.identity.model = "reflash";
        });
    }
    Load();
    // An empty serial still lists A, as "[SN#:]". The stranger is never listed.
    ASSERT_EQ(Entries(), (QStringList{kProductEntry.arg(QString::fromStdString(c.serialA)),
                                      kProductEntry.arg("SN-B")}));
    Check(0);
    Check(1);

    Start();

    if (c.aUpdated) {
        EXPECT_EQ(History(0), kCompletedHistory);
        EXPECT_TRUE(ReceivedWholePackage(a));
        ExpectResult(kAllUpdated, 2, 2);
    } else {
        EXPECT_EQ(History(0), (QStringList{kIdle, kSetting, kFlash, kNotConnected, kNotFound}));
        EXPECT_EQ(fake.printer(a).packageBytesReceived(), 0u);
        EXPECT_EQ(gFDUPrinterInfo.FDUStatus[0], Status_Failed);
        ExpectResult(kSomeUpdated, 2, 1);
    }
    EXPECT_EQ(History(1), kCompletedHistory);
    EXPECT_TRUE(ReceivedWholePackage(b));
    if (stranger) {
        EXPECT_TRUE(ReceivedNothing(*stranger));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EmptySerialTest, ::testing::ValuesIn(kEmptySerialCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The check before step [1/3]. A package that is not the one the build recorded never leaves: no
// printer receives a byte, the rows keep "Idle mode" (what the printers still are) and the message
// takes the result dialog's place. A package that cannot be accessed at all goes the usual way:
// each transfer reports it.
struct PackageCheckCase {
    // spoil receives its own copy of the package, so changing it leaves the shared TestPackage
    // alone. It registers resources under the same type and ids the fixture constructor used.
    // stops says whether the run must end before step [1/3].
    const char* name;
    void (*spoil)(platform::FakePlatform& fake, std::vector<std::uint8_t> package);
    bool stops;
};

const PackageCheckCase kPackageCheckCases[] = {
    {"OneByteAltered",
     [](platform::FakePlatform& fake, std::vector<std::uint8_t> package) {
         package[package.size() / 2] ^= 0x20;
         fake.addResource(platform::kResourceTypeRcData, 111, std::move(package));
     },
     true},
    {"RecordMissing",
     [](platform::FakePlatform& fake, std::vector<std::uint8_t>) {
         // The digest record is registered with no content.
         fake.addResource(platform::kResourceTypeRcData, firmware::kPackageDigestResourceId, {});
     },
     true},
    {"PackageEmpty",
     [](platform::FakePlatform& fake, std::vector<std::uint8_t>) {
         // An empty package is a resource that cannot be used at all. It is not stopped by the
         // check; each transfer reports it instead.
         fake.addResource(platform::kResourceTypeRcData, 111, {});
     },
     false},
};

class PackageCheckTest : public UpdateRunTest,
                         public ::testing::WithParamInterface<PackageCheckCase> {};

TEST_P(PackageCheckTest, OnlyTheRecordedPackageLeaves) {
    const PackageCheckCase& c = GetParam();
    const auto a = Attach("SN-A");
    const auto b = Attach("SN-B");
    // package_ is passed by value here, which makes the copy that spoil may alter.
    c.spoil(fake, package_);
    Load();
    Check(0);
    Check(1);

    Start();

    EXPECT_EQ(Serials(), (QStringList{"SN-A", "SN-B"}));
    EXPECT_EQ(form->MainTabControl->currentWidget(), form->ProgressTabPage);
    EXPECT_TRUE(form->AppCloseButton->isEnabled());
    EXPECT_FALSE(form->PrinterStatusButton->isEnabled());
    // Even a stopped run blocks the listing and leaves the window on the progress page.
    EXPECT_EQ(seam().listingBlocked(), 1);
    if (c.stops) {
        for (const auto id : {a, b}) {
            EXPECT_TRUE(ReceivedNothing(id));
        }
        // The rows keep only their first status, because neither printer was told to switch.
        EXPECT_EQ(History(0), QStringList{kIdle});
        EXPECT_EQ(History(1), QStringList{kIdle});
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].type, ui::MSG_TYPE_MESSAGE);
        EXPECT_EQ(shown[0].text, kPackageDamaged);
        EXPECT_TRUE(form->Progress_UpdateStepsLabel->text().isEmpty());
        Start();  // one run per start, even a stopped one
        EXPECT_EQ(shown.size(), 1u);
        EXPECT_TRUE(ReceivedNothing(a));
    } else {
        for (const auto id : {a, b}) {
            // With the empty package, the switch commands were still sent; the failure comes at
            // the transfer, after the switch.
            EXPECT_EQ(fake.printer(id).commands(), kFlashCommands);
        }
        // One size error per printer, two in all, followed by the result. Only the first dialog's
        // text is compared.
        ASSERT_EQ(shown.size(), 3u);
        EXPECT_EQ(shown[0].text, QStringLiteral("Error: Firmware resource file size is 0 bytes!"));
        ExpectResult(kSomeUpdated, 2, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PackageCheckTest, ::testing::ValuesIn(kPackageCheckCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(UpdateRunTest, CloseStaysDisabledThroughARunAfterANothingCheckedStart) {
    Attach("SN-A");
    Load();
    Start();  // nothing checked: asks for a selection, and enables CLOSE on the hidden page
    ASSERT_EQ(shown.size(), 1u);
    Check(0);
    // Records CLOSE's state at every status written during the run. The count of true values must
    // be zero, even though the earlier nothing-checked START had enabled it.
    std::vector<bool> closeEnabled;
    onStatus = [&](const StatusChange&) {
        closeEnabled.push_back(form->AppCloseButton->isEnabled());
    };

    Start();

    ASSERT_FALSE(closeEnabled.empty());
    EXPECT_EQ(std::count(closeEnabled.begin(), closeEnabled.end(), true), 0);
    ExpectResult(kAllUpdated, 1, 1);
    // CLOSE is enabled again only once the run is over.
    EXPECT_TRUE(form->AppCloseButton->isEnabled());
}

TEST_F(UpdateRunTest, StartWithoutPrintersTwiceLeavesTheStartPageUsable) {
    Load();

    Start();
    Start();

    ASSERT_EQ(shown.size(), 2u);
    for (const Shown& s : shown) {
        EXPECT_EQ(s.type, ui::MSG_TYPE_MESSAGE);
        EXPECT_EQ(s.text, QStringLiteral("Please connect atleast one printer"));
    }
    // Without printers, START leaves the start page and its controls as they were. The listing is
    // not blocked, which is why a printer attached later still reaches the list.
    EXPECT_EQ(form->MainTabControl->currentWidget(), form->StartTabPage);
    EXPECT_TRUE(form->StartButton->isEnabled());
    EXPECT_TRUE(form->SupportedPrinterCheckedListBox->isEnabled());
    EXPECT_TRUE(form->CloseButton->isEnabled());
    EXPECT_TRUE(form->LangButton->isEnabled());
    EXPECT_EQ(seam().listingBlocked(), 0);
    EXPECT_NE(form->cursor().shape(), Qt::WaitCursor);

    // The list still follows the devices.
    Attach("SN-A");
    DeliverNotices();
    EXPECT_EQ(Entries().size(), 1);
}

TEST_F(UpdateRunTest, StartWithNothingCheckedAsksForASelection) {
    const auto a = Attach("SN-A");
    Load();

    Start();

    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Please select atleast one printer"));
    EXPECT_TRUE(ReceivedNothing(a));
    // With nothing checked, START stays on the start page and no device is written to.
    EXPECT_EQ(form->MainTabControl->currentWidget(), form->StartTabPage);
}

TEST_F(UpdateRunTest, ListRebuiltWhileStartBeginsDropsTheSelection) {
    const auto a = Attach("SN-A");
    Load();
    Check(0);
    // Plugged in just before the press: its notice is handled in START's first event pump and
    // rebuilds the list without the check mark.
    const auto b = Attach("SN-B");
    // B's notice waits in the queue unhandled. START's first event pump handles it and rebuilds
    // the list without A's check mark.
    LetNoticesQueue();

    Start();

    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Please select atleast one printer"));
    EXPECT_TRUE(ReceivedNothing(a));
    EXPECT_TRUE(ReceivedNothing(b));
    // The listing stays unblocked, since no run began.
    EXPECT_EQ(seam().listingBlocked(), 0);
}

TEST_F(UpdateRunTest, CheckMarkRemovedWhileStartBeginsCountsAsNotSelected) {
    const auto a = Attach("SN-A");
    const auto b = Attach("SN-B");
    Load();
    Check(0);
    Check(1);
    // A click on the second check mark, still queued when START is pressed: handled in START's
    // first event pump.
    QMetaObject::invokeMethod(
        form.get(), [this] { form->SupportedPrinterCheckedListBox->setEntryChecked(1, false); },
        Qt::QueuedConnection);

    Start();

    EXPECT_EQ(Serials(), (QStringList{"SN-A"}));
    ASSERT_EQ(shown.size(), 1u);
    ExpectResult(kAllUpdated, 1, 1);
    EXPECT_TRUE(ReceivedWholePackage(a));
    EXPECT_TRUE(ReceivedNothing(b));
}

}  // namespace
}  // namespace workflow_test
