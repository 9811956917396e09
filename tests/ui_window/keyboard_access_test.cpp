// The main window without a mouse and through assistive technology: Tab reaches every enabled
// control in reading order, Space checks a printer, Enter presses buttons, Escape closes nothing;
// every control and every list entry has a role and a name in Qt's accessibility interface.
#include <QAccessible>
#include <QApplication>
#include <QTabWidget>
#include <QTest>

#include <vector>

#include "ui/window/Widgets.h"
#include "window_fixture.h"

namespace {

// Returns Qt's accessibility interface for a widget; the role test checks it for null before use,
// while the other tests dereference it directly.
QAccessibleInterface* face(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// Makes the fixture's window the active one before each test, because QApplication::focusWidget()
// only reports focus inside the active window and the Tab chains below are read from it.
class KeyboardTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        QApplication::setActiveWindow(window_.get());
        // ASSERT inside SetUp ends the test at once if the window never becomes active, instead of
        // letting every focus check fail one by one.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }

    // Where Tab (or Shift+Tab) leads, `steps` times from the focus widget.
    std::vector<QWidget*> tabbing(int steps, bool backwards = false) {
        // Holds the focus widget after each step, not the starting one, so tabbing(6) yields six
        // widgets ending where the sixth Tab lands.
        std::vector<QWidget*> visited;
        for (int i = 0; i < steps; ++i) {
            // Each key goes to whichever widget holds focus at that moment, so the walk follows
            // the real tab chain; Backtab with Shift is what Qt receives for Shift+Tab.
            QTest::keyClick(QApplication::focusWidget(), backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                            backwards ? Qt::ShiftModifier : Qt::NoModifier);
            visited.push_back(QApplication::focusWidget());
        }
        return visited;
    }
};

TEST_F(KeyboardTest, TabVisitsEveryEnabledControlInReadingOrder) {
    // At start: the printer list has the focus; START, then the title row, round again.
    EXPECT_EQ(QApplication::focusWidget(), window_->SupportedPrinterCheckedListBox);
    // Six Tabs from the list end on the list again, which shows the chain is closed with exactly
    // these five other stops.
    const std::vector<QWidget*> start = {
        window_->StartButton,    window_->LangButton,  window_->ReleaseNotesButton,
        window_->MinimizeButton, window_->CloseButton, window_->SupportedPrinterCheckedListBox};
    EXPECT_EQ(tabbing(6), start);
    // Shift+Tab from the list walks the end of the same chain in reverse: Close, then Minimize.
    const std::vector<QWidget*> back = {window_->CloseButton, window_->MinimizeButton};
    EXPECT_EQ(tabbing(2, true), back);

    // As during a run: the progress page, the title row's CLOSE and flag and the list disabled.
    window_->MainTabControl->setCurrentWidget(window_->ProgressTabPage);
    window_->CloseButton->setEnabled(false);
    window_->LangButton->setEnabled(false);
    window_->SupportedPrinterCheckedListBox->setEnabled(false);
    window_->PrinterStatusButton->setEnabled(true);
    // Focus starts on ReleaseNotesButton so that five Tabs come back to it, proving a closed cycle
    // of five stops.
    window_->ReleaseNotesButton->setFocus(Qt::TabFocusReason);
    const std::vector<QWidget*> during = {window_->MinimizeButton, window_->FDUPrinterListBox,
                                          window_->FDUStatusListBox, window_->PrinterStatusButton,
                                          window_->ReleaseNotesButton};
    // LangButton and CloseButton are disabled here, so after ReleaseNotesButton the next stop is
    // MinimizeButton.
    EXPECT_EQ(tabbing(5), during);

    // After it: CLOSE instead of the animated printer.
    window_->PrinterStatusButton->setEnabled(false);
    // Focus is still on ReleaseNotesButton after the previous five Tabs, so this chain starts from
    // the same place with AppCloseButton in PrinterStatusButton's slot.
    window_->AppCloseButton->setEnabled(true);
    const std::vector<QWidget*> after = {window_->MinimizeButton, window_->FDUPrinterListBox,
                                         window_->FDUStatusListBox, window_->AppCloseButton,
                                         window_->ReleaseNotesButton};
    EXPECT_EQ(tabbing(5), after);
}

TEST_F(KeyboardTest, SpaceTogglesTheFocusedPrinterAndArrowsMoveBetweenThem) {
    ui::window::CheckedListBox* list = window_->SupportedPrinterCheckedListBox;
    list->addEntry(QStringLiteral("NOL PKR6600u[SN#:A1]"));
    // Two entries are needed so that Down has a second row to move to.
    list->addEntry(QStringLiteral("NOL PKR6600u[SN#:B2]"));
    // Tabbing into the list makes its first entry current.
    window_->StartButton->setFocus(Qt::TabFocusReason);
    // Five Tabs from START pass Lang, ReleaseNotes, Minimize and Close to reach the list, the same
    // order as the first test's chain.
    tabbing(5);
    ASSERT_EQ(QApplication::focusWidget(), list);
    QTest::keyClick(list, Qt::Key_Space);
    // Space checks the current row only; with row 0 current after Tab focus, only index 0 is
    // checked.
    EXPECT_EQ(list->checkedIndices(), std::vector<int>{0});
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(list->checkedIndices(), (std::vector<int>{0, 1}));
    // A second Space on row 1 unchecks it, so Space toggles rather than only sets.
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(list->checkedIndices(), std::vector<int>{0});
    // Enter does not toggle: it belongs to buttons.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(list->checkedIndices(), std::vector<int>{0});
}

TEST_F(KeyboardTest, EnterAndSpacePressTheFocusedButtonEscapeClosesNothing) {
    // START with no printer connected asks for one, by Enter as by Space.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        // Cleared on each pass so the count of one belongs to this key alone; `<< key` names the
        // failing key.
        messages_.clear();
        // Key_Enter is the keypad key and Key_Return the main one; both must act like Space on the
        // focused button.
        window_->StartButton->setFocus(Qt::TabFocusReason);
        QTest::keyClick(window_->StartButton, key);
        ASSERT_EQ(messages_.size(), 1u) << key;
        EXPECT_EQ(messages_[0].MsgType, ui::MSG_TYPE_MESSAGE);
        EXPECT_EQ(messages_[0].MessageStr, window_->LookupString(ui::StrRes_ConnectPrinter));
    }
    // A held Enter presses once.
    messages_.clear();
    // With press true and the final repeat flag true, this sends one auto-repeat key press, as a
    // held key produces; it must add no message.
    QTest::simulateEvent(window_->StartButton, true, Qt::Key_Return, Qt::NoModifier, QString(),
                         true);
    EXPECT_TRUE(messages_.empty());

    // The title-row buttons answer Enter too.
    window_->LangButton->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window_->LangButton, Qt::Key_Return);
    // One Enter on the flag button is expected to leave German selected.
    EXPECT_EQ(seam().languageIndex(), ui::LANGUAGE_DE);

    // Escape is no way out of the main window.
    QTest::keyClick(window_.get(), Qt::Key_Escape);
    QTest::keyClick(window_->StartButton, Qt::Key_Escape);
    // Escape is sent to the window itself and to a focused button; neither may hide or close the
    // window.
    EXPECT_TRUE(window_->isVisible());
    EXPECT_FALSE(window_->isClosed());

    window_->CloseButton->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window_->CloseButton, Qt::Key_Return);
    // Enter on CLOSE does close it, so isClosed() can turn true in this fixture and the false
    // result above is meaningful.
    EXPECT_TRUE(window_->isClosed());
}

// Uses the plain fixture: no active window is needed because only accessibility interfaces are
// read and no keys are sent.
TEST_F(WindowTest, EveryControlHasARoleAndANameForAssistiveTechnology) {
    window_->MainTabControl->setCurrentWidget(window_->ProgressTabPage);
    // The step label gets text so that its accessible name, which must equal what it shows, is not
    // empty.
    window_->Progress_UpdateStepsLabel->setText(QStringLiteral("Processing step: [2/3]"));
    struct Case {
        QWidget* widget;
        QAccessible::Role role;
    };
    const Case cases[] = {
        {window_.get(), QAccessible::Window},
        {window_->MfgIconPicBox, QAccessible::Graphic},
        {window_->FDUProductNameLabel, QAccessible::StaticText},
        {window_->LangButton, QAccessible::Button},
        {window_->ReleaseNotesButton, QAccessible::Button},
        {window_->MinimizeButton, QAccessible::Button},
        {window_->CloseButton, QAccessible::Button},
        {window_->SupportedPrinterLabel, QAccessible::StaticText},
        {window_->SupportedPrinterCheckedListBox, QAccessible::List},
        {window_->WarningPicBox, QAccessible::Graphic},
        {window_->ConnectionWarningLabel, QAccessible::StaticText},
        {window_->InstructionCaptionLabel, QAccessible::StaticText},
        {window_->InstructionsLabel, QAccessible::StaticText},
        {window_->StartButton, QAccessible::Button},
        {window_->PrinterSerialNumLabel, QAccessible::StaticText},
        {window_->FDUStatusLabel, QAccessible::StaticText},
        {window_->FDUPrinterListBox, QAccessible::List},
        {window_->FDUStatusListBox, QAccessible::List},
        {window_->Progress_UpdateStepsLabel, QAccessible::StaticText},
        {window_->PrinterStatusButton, QAccessible::Button},
        {window_->FhxSendProgressBar, QAccessible::ProgressBar},
        {window_->AppCloseButton, QAccessible::Button},
        {window_->CopyrightLabel, QAccessible::StaticText},
    };
    for (const Case& c : cases) {
        // objectName tags each failure with the widget it concerns.
        const std::string name = c.widget->objectName().toStdString();
        QAccessibleInterface* control = face(c.widget);
        // ASSERT stops at the first widget without an interface, since the next lines dereference
        // it.
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(control->role(), c.role) << name;
        EXPECT_FALSE(control->text(QAccessible::Name).isEmpty()) << name;
        // A label is named by what it shows.
        if (auto* label = qobject_cast<QLabel*>(c.widget)) {
            // For labels the name must be exactly the shown text, not just any non-empty text.
            EXPECT_EQ(control->text(QAccessible::Name), label->text()) << name;
        }
    }
    // A disabled control says so.
    window_->CloseButton->setEnabled(false);
    // The interface is queried again after disabling, and its state must report the change.
    EXPECT_TRUE(face(window_->CloseButton)->state().disabled);
}

TEST_F(WindowTest, PrinterEntriesAreCheckableItemsWithTheirState) {
    ui::window::CheckedListBox* list = window_->SupportedPrinterCheckedListBox;
    const QStringList entries = {QStringLiteral("NOL PKR6600u[SN#:A1]"),
                                 QStringLiteral("NOL PKR6600u[SN#:B2]")};
    for (const QString& entry : entries) {
        list->addEntry(entry);
    }
    // Only row 1 is checked, so the loop can tell the rows apart: row 0 unchecked, row 1 checked.
    list->setEntryChecked(1, true);

    QAccessibleInterface* listFace = face(list);
    // Each entry must appear as its own child of the list's interface.
    ASSERT_EQ(listFace->childCount(), 2);
    for (int i = 0; i < 2; ++i) {
        QAccessibleInterface* item = listFace->child(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        EXPECT_EQ(item->text(QAccessible::Name), entries[i]);
        EXPECT_TRUE(item->state().checkable) << i;
        EXPECT_EQ(item->state().checked, i == 1) << i;
    }
    // Checking through the keyboard is seen at once.
    list->setFocus(Qt::TabFocusReason);
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Space);
    // child(0) is queried again from the same list interface, so the state must reflect the
    // keyboard toggle without rebuilding the interface.
    EXPECT_TRUE(listFace->child(0)->state().checked);
}

TEST_F(WindowTest, StatusRowsAreListItemsNamedByTheirTextAndDescribedByTheirPrinter) {
    window_->MainTabControl->setCurrentWidget(window_->ProgressTabPage);
    const QStringList serials = {QStringLiteral("PK66A0012"), QStringLiteral("PK66A0057")};
    const QStringList statuses = {QStringLiteral("Sending firmware file ..."),
                                  QStringLiteral("Flash mode")};
    // As the run list is built: the serial first, then its status in the same row.
    for (int row = 0; row < 2; ++row) {
        window_->FDUPrinterListBox->addItem(serials[row]);
        window_->FDUStatusListBox->addItem(statuses[row]);
    }
    // A status rewritten in place (taken out and put back) keeps its description.
    delete window_->FDUStatusListBox->takeItem(1);
    window_->FDUStatusListBox->insertItem(1, QStringLiteral("Storing and updating firmware ..."));

    QAccessibleInterface* serialColumn = face(window_->FDUPrinterListBox);
    QAccessibleInterface* statusColumn = face(window_->FDUStatusListBox);
    ASSERT_EQ(serialColumn->childCount(), 2);
    ASSERT_EQ(statusColumn->childCount(), 2);
    for (int row = 0; row < 2; ++row) {
        QAccessibleInterface* serial = serialColumn->child(row);
        QAccessibleInterface* status = statusColumn->child(row);
        EXPECT_EQ(serial->role(), QAccessible::ListItem);
        EXPECT_EQ(status->role(), QAccessible::ListItem);
        EXPECT_EQ(serial->text(QAccessible::Name), serials[row]);
        // Compared with the item's current text, so the rewritten row is checked against its new
        // status.
        EXPECT_EQ(status->text(QAccessible::Name), window_->FDUStatusListBox->item(row)->text());
        // Every status row, the rewritten one included, must be described by the serial at the
        // same row of FDUPrinterListBox.
        EXPECT_EQ(status->text(QAccessible::Description), serials[row]);
    }
    EXPECT_EQ(statusColumn->child(1)->text(QAccessible::Name),
              QStringLiteral("Storing and updating firmware ..."));
}

TEST_F(WindowTest, TransferBarTellsItsValueToAssistiveTechnology) {
    window_->MainTabControl->setCurrentWidget(window_->ProgressTabPage);
    // A zero reading before the bar is shown, as the other transfer tests start.
    seam().writeCounter().onProgress(0, 0);
    seam().showSendProgress(true);
    seam().writeCounter().onProgress(300, 1000);
    // refreshSendProgress applies 300 of 1000 bytes without waiting for the window's timer.
    seam().refreshSendProgress();
    QAccessibleInterface* bar = face(window_->FhxSendProgressBar);
    EXPECT_EQ(bar->text(QAccessible::Name), QStringLiteral("Firmware transfer"));
    ASSERT_NE(bar->valueInterface(), nullptr);
    EXPECT_EQ(bar->valueInterface()->currentValue().toInt(), 30);
    // The value interface reports percent out of 100, not bytes: 300 of 1000 gives 30.
    EXPECT_EQ(bar->valueInterface()->maximumValue().toInt(), 100);
    seam().showSendProgress(false);
    // Hiding the bar must show up as the invisible state in its interface.
    EXPECT_TRUE(bar->state().invisible);
}

}  // namespace
