// The message dialog without a mouse and through assistive technology: OK has the focus, Enter,
// Return, Space and Escape all close the dialog; every part has a role and a name.
#include "ui/dialog/MessageDialog.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

// Runs `act` on the dialog once it is open and active (or gives up after a few seconds, so a
// dialog that ignores the key fails the test instead of hanging it).
int runDialog(int type, const QString& text, int total, int updated,
              const std::function<void(ui::UI_Message&)>& act) {
    // The info is set before exec, so the dialog already shows its text and counts when it first
    // appears.
    ui::UI_Message dialog;
    dialog.UI_IFCSetInfo(ui::makeUIMessageInfo(type, text, total, updated, "printers updated"));
    int attempts = 0;
    QTimer poll;
    // The poll runs inside exec's own event loop, so act is called while the modal dialog is open;
    // 400 ticks of 10 ms give up after about four seconds.
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        if (++attempts > 400) {
            ADD_FAILURE() << "the dialog did not close";
            // done(-1) ends exec with -1, which is neither Accepted nor Rejected, so the caller's
            // result check fails too.
            dialog.done(-1);
            return;
        }
        // Both visibility and a focus widget are needed, since press sends its keys to the focus
        // widget; stopping the poll before act keeps act from running a second time.
        if (dialog.isVisible() && QApplication::focusWidget() != nullptr) {
            poll.stop();
            act(dialog);
        }
    });
    poll.start(10);
    return dialog.exec();
}

void press(int key) {
    QWidget* to = QApplication::focusWidget();
    ASSERT_NE(to, nullptr);
    // Space carries the text a real keystroke would, other keys none; the release is sent too,
    // because a button clicks on the Space release, not the press.
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier,
                   key == Qt::Key_Space ? QStringLiteral(" ") : QString());
    QApplication::sendEvent(to, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier,
                 key == Qt::Key_Space ? QStringLiteral(" ") : QString());
    QApplication::sendEvent(to, &up);
}

TEST(DialogKeyboard, OkHasTheFocusAndEveryKeyThatMeansDoneClosesTheDialog) {
    struct Case {
        int key;
        int result;
    };
    for (const Case c :
         {Case{Qt::Key_Return, QDialog::Accepted}, Case{Qt::Key_Enter, QDialog::Accepted},
          Case{Qt::Key_Space, QDialog::Accepted}, Case{Qt::Key_Escape, QDialog::Rejected}}) {
        // Each key is tried on both faces of the dialog, the plain message and the result with its
        // counts.
        for (const int type : {int{ui::MSG_TYPE_MESSAGE}, int{ui::MSG_TYPE_RESULT}}) {
            SCOPED_TRACE(testing::Message() << "key " << c.key << ", type " << type);
            QString focused;  // the dialog is gone after it closed
            const int result =
                runDialog(type, QStringLiteral("Select printer"), 2, 1, [&](ui::UI_Message&) {
                    // Read before the key is pressed, since that key closes the dialog.
                    focused = QApplication::focusWidget()->objectName();
                    press(c.key);
                });
            // Escape closes as OK does: the message has been seen; nothing else depends on it.
            EXPECT_EQ(result, c.result);
            EXPECT_EQ(focused, QStringLiteral("UI_OkButton"));
        }
    }
}

TEST(DialogKeyboard, TabStaysOnOk) {
    runDialog(ui::MSG_TYPE_MESSAGE, QStringLiteral("text"), 0, 0, [](ui::UI_Message&) {
        // Tab must leave the focus on OK; Return then closes the dialog, so runDialog returns at
        // once instead of running out its polls.
        press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("UI_OkButton"));
        press(Qt::Key_Return);
    });
}

struct Part {
    const char* name;
    QAccessible::Role role;
    QString accessibleName;  // empty: any non-empty name
};

// Each part is found by object name; the ASSERTs return from this helper only, so one missing part
// skips the rest of the list while the calling test goes on.
void expectParts(ui::UI_Message& dialog, std::initializer_list<Part> parts) {
    for (const Part& part : parts) {
        auto* widget = dialog.findChild<QWidget*>(QString::fromLatin1(part.name));
        ASSERT_NE(widget, nullptr) << part.name;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(face, nullptr) << part.name;
        EXPECT_EQ(face->role(), part.role) << part.name;
        const QString name = face->text(QAccessible::Name);
        if (part.accessibleName.isEmpty()) {
            EXPECT_FALSE(name.isEmpty()) << part.name;
        } else {
            EXPECT_EQ(name, part.accessibleName) << part.name;
        }
    }
}

TEST(DialogAccessibility, EveryPartOfBothFacesHasARoleAndAName) {
    const QString caption = ui::messageCaption();
    // The message holds "\r\n", but the expected accessible name has a lone "\n": the label is
    // expected to show the pair as one line break.
    runDialog(ui::MSG_TYPE_MESSAGE, QStringLiteral("Error: Printer not connected!\r\nTry again"), 0,
              0, [&](ui::UI_Message& dialog) {
                  expectParts(dialog,
                              {
                                  {"UI_CaptionLabel", QAccessible::StaticText, caption},
                                  {"pictureBox1", QAccessible::Graphic, {}},
                                  {"UI_MessageLabel", QAccessible::StaticText,
                                   QStringLiteral("Error: Printer not connected!\nTry again")},
                                  {"UI_OkButton", QAccessible::Button, QStringLiteral("OK")},
                              });
                  // Return closes the dialog, so exec returns and the second face can open.
                  press(Qt::Key_Return);
              });
    // With total 3 and updated 3, plus the suffix runDialog passes, the counts label is expected
    // to read "[3/3]  printers updated", with two spaces after the bracket.
    runDialog(ui::MSG_TYPE_RESULT, QStringLiteral("All selected printers have been updated."), 3, 3,
              [&](ui::UI_Message& dialog) {
                  expectParts(dialog,
                              {
                                  {"UI_CaptionLabel", QAccessible::StaticText, caption},
                                  {"UI_ResultLabel", QAccessible::StaticText,
                                   QStringLiteral("All selected printers have been updated.")},
                                  {"UI_UpdatedPicBox", QAccessible::Graphic, {}},
                                  {"UI_UpdatedPrintersLabel", QAccessible::StaticText,
                                   QStringLiteral("[3/3]  printers updated")},
                                  {"UI_OkButton", QAccessible::Button, QStringLiteral("OK")},
                              });
                  press(Qt::Key_Return);
              });
}

}  // namespace
