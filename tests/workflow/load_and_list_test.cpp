// The load sequence (title suffix, refused package) and the printer list with its refresh on
// device changes.
#include "tests/workflow/workflow_fixture.h"

namespace workflow_test {
namespace {

// Each case feeds a file name to the package check under the product name "NOL PKR6600u".
// `accepted` says whether the tool should go on or close.
struct LoadCase {
    const char* name;
    const char16_t* fileName;
    bool accepted;
    QString expected;  // accepted: the title line; refused: the one message
};

// In the first case the expected label carries "2627B" and "023", both taken from the file name.
// The second case's name has nothing after the prefix, so the label shows "?".
const LoadCase kLoadCases[] = {
    {"AcceptedWithBuildText",
     u"io_pelkin_dist_pp1_023.2627B_nonassert_appsigned_lbi_rootfs_secure_signed.fhx", true,
     QStringLiteral("NOL PKR6600u FDU   [Build: 2627B ->023 (New Colormap)]")},
    // Nothing follows the prefix: accepted without a build text.
    {"AcceptedWithoutBuildText", u"secure_signed.fhx_io_pelkin_dist_pp1_023.", true,
     QStringLiteral("NOL PKR6600u FDU   [Build: ?]")},
    {"RefusedMismatch", u"io_pelkin_dist_pp1_016.2627B_secure_signed.fhx", false,
     QStringLiteral("ERROR: Firmware file mismatch!\r\nClosing tool")},
    {"RefusedUnsigned", u"io_pelkin_dist_pp1_023.2627B_signed.fhx", false,
     QStringLiteral("ERROR: Firmware file is not signed!\r\nClosing tool")},
};

class LoadTest : public WorkflowTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadTest, TitleOrRefusal) {
    const LoadCase& c = GetParam();
    Attach("SN-A");
    // Load takes these names in place of the fixture's defaults.
    const app::PackageCheckNames names{u"NOL PKR6600u", c.fileName};

    Load(&names);

    // The list is filled before the package check, whatever its outcome.
    EXPECT_EQ(Entries(), QStringList{kProductEntry.arg("SN-A")});
    // On acceptance no message is shown, the window stays up, and the product label holds the
    // title line.
    if (c.accepted) {
        EXPECT_TRUE(shown.empty());
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->FDUProductNameLabel->text(), c.expected);
        // The window title takes the suffix only at the next language change.
        EXPECT_EQ(form->windowTitle(), QStringLiteral("NOL PKR6600u FDU"));
    } else {
        // On refusal exactly one plain message is shown, the window ends closed and hidden, and no
        // build text is kept.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].type, ui::MSG_TYPE_MESSAGE);
        EXPECT_EQ(shown[0].text, c.expected);
        EXPECT_TRUE(form->isClosed());
        EXPECT_FALSE(form->isVisible());
        EXPECT_TRUE(seam().buildText().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadTest, ::testing::ValuesIn(kLoadCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(WorkflowTest, ListsThePrintersOfTheProductInEnumerationOrder) {
    Attach("SN-A");
    // SN-X belongs to another maker and model. It sits between the two product printers, so the
    // list must skip it yet keep SN-A before SN-B. The device count likewise counts only the two.
    Attach("SN-X", [](vprinter::Config& c) {
        c.identity.manufacturer = "QUENLOTT";
        c.identity.model = "RXP5101";
    });
    Attach("SN-B");

    Load();

    EXPECT_EQ(Entries(), (QStringList{kProductEntry.arg("SN-A"), kProductEntry.arg("SN-B")}));
    EXPECT_EQ(gFDUPrinterInfo.IdleModePrinters.DeviceCount, 2);
}

TEST_F(WorkflowTest, SerialNumberIsShownAsPlainText) {
    // The serial is markup; the entry must carry it unchanged between "[SN#:" and "]".
    Attach("<b>X</b>");
    Load();
    ASSERT_EQ(form->SupportedPrinterCheckedListBox->count(), 1);
    EXPECT_EQ(form->SupportedPrinterCheckedListBox->item(0)->text(),
              QStringLiteral("NOL PKR6600u[SN#:<b>X</b>]"));
}

TEST_F(WorkflowTest, PluggingAPrinterRebuildsTheListWithoutCheckMarks) {
    Attach("SN-A");
    Load();
    Check(0);

    // Attaching after Load queues a device notice, and DeliverNotices hands it to the window. The
    // rebuilt list must drop the check made on row 0.
    Attach("SN-B");
    DeliverNotices();

    EXPECT_EQ(Entries(), (QStringList{kProductEntry.arg("SN-A"), kProductEntry.arg("SN-B")}));
    EXPECT_TRUE(form->SupportedPrinterCheckedListBox->checkedIndices().empty());
}

TEST_F(WorkflowTest, UnpluggingEmptiesTheList) {
    const auto a = Attach("SN-A");
    Load();
    // Once the only printer is unplugged and its notice delivered, the list holds no entries.
    fake.unplugPrinter(a);
    DeliverNotices();
    EXPECT_TRUE(Entries().isEmpty());
}

TEST_F(WorkflowTest, OnlyTheDeviceNodesChangedNoticeRefreshes) {
    Attach("SN-A");
    Load();
    Attach("SN-B");  // its notice is not delivered: the calls below stand for it

    struct Notice {
        std::uint32_t message;
        std::uintptr_t param;
    };
    // None of these message and parameter pairs may refresh: three carry 0x0219 with a parameter
    // other than 7, and two carry 7 with another message. So the list stays at SN-A alone.
    for (const Notice n : {Notice{0x0219, 0x8000}, Notice{0x0219, 0x8004}, Notice{0x0219, 0},
                           Notice{0x0218, 7}, Notice{0x0010, 7}}) {
        form->WndProc(n.message, n.param);
        EXPECT_EQ(Entries().size(), 1) << std::hex << n.message << " " << n.param;
    }

    // The same notice that refreshes below is ignored while the seam reports a refresh already
    // running.
    seam().setRefreshUnderWay(true);  // a refresh under way drops the notice
    form->WndProc(0x0219, 7);
    EXPECT_EQ(Entries().size(), 1);

    seam().setRefreshUnderWay(false);
    form->WndProc(0x0219, 7);
    EXPECT_EQ(Entries().size(), 2);
    // The refresh that ran has put the under-way flag back to 0.
    EXPECT_EQ(seam().refreshUnderWay(), 0);
}

}  // namespace
}  // namespace workflow_test
