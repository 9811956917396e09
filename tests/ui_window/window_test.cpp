// The main window as the operator meets it: its controls and their names, sizes in the design's
// units, moving by the title line, minimising and closing, languages, the printer list's check
// marks and the animated printer.
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <array>

#include "BuildConstants.h"
#include "ui/dialog/MessageDialog.h"
#include "ui/window/Design.h"
#include "ui/window/Widgets.h"
#include "window_fixture.h"

namespace {

using ui::window::dip;

// The names the first test looks up one by one with findChild, each of which must exist and carry
// a non-empty accessible name. A control missing from this list is not covered by that check, and
// the array's size of 33 must match the number of entries.
constexpr std::array<const char*, 33> kControls = {
    "MainTableLayoutPanel",
    "CaptionTableLayoutPanel",
    "MfgIconPicBox",
    "FDUProductNameLabel",
    "LangButton",
    "ReleaseNotesButton",
    "MinimizeButton",
    "CloseButton",
    "MenuTabLayoutPanel",
    "PrinterSelectTabControl",
    "SelectionTabPage",
    "panel2",
    "SupportedPrinterLabel",
    "SupportedPrinterCheckedListBox",
    "WarningPicBox",
    "ConnectionWarningLabel",
    "MainTabControl",
    "StartTabPage",
    "panel9",
    "InstructionCaptionLabel",
    "InstructionsLabel",
    "StartButton",
    "ProgressTabPage",
    "Progress_TabLayoutPanel",
    "PrinterSerialNumLabel",
    "FDUStatusLabel",
    "FDUPrinterListBox",
    "FDUStatusListBox",
    "Progress_UpdateTabLayoutPanel",
    "Progress_UpdateStepsLabel",
    "PrinterStatusButton",
    "AppCloseButton",
    "CopyrightLabel",
};

// Returns the Name text of the widget's accessibility interface, or an empty string when Qt gives
// no interface. The callers' isEmpty checks therefore fail both for a widget without an interface
// and for one whose name is empty.
QString accessibleName(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

// The product name constant, converted from UTF-16, followed by " FDU". It is the window's
// expected accessible name and, with the build text appended, the title label's text in every
// language.
QString productTitle() {
    return QString::fromUtf16(FDU_PRODUCT_NAME) + QStringLiteral(" FDU");
}

TEST_F(WindowTest, EveryControlHasItsDesignNameAndAnAccessibleName) {
    EXPECT_EQ(window_->objectName(), QStringLiteral("Form1"));
    // Gives the steps label something to show before the loop, since texted controls are named by
    // their text and an empty label would fail the non-empty check.
    window_->Progress_UpdateStepsLabel->setText(QStringLiteral("Processing step: [1/3]"));
    for (const char* name : kControls) {
        QWidget* widget = control(name);
        // Stops the test at the first missing name, so later lines never dereference a null
        // widget.
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_FALSE(accessibleName(widget).isEmpty()) << name;
    }
    EXPECT_EQ(accessibleName(window_.get()), productTitle());
    // Texted controls are named by what they show; lists by their heading.
    EXPECT_EQ(accessibleName(window_->StartButton), window_->StartButton->text());
    EXPECT_EQ(accessibleName(window_->CopyrightLabel), window_->CopyrightLabel->text());
    EXPECT_EQ(accessibleName(window_->SupportedPrinterCheckedListBox),
              window_->SupportedPrinterLabel->text());
    EXPECT_EQ(accessibleName(window_->FDUStatusListBox), window_->FDUStatusLabel->text());
}

TEST_F(WindowTest, StartsBorderlessOnTheStartPageWithHiddenTabHeaders) {
    EXPECT_TRUE(window_->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(window_->windowIcon().isNull());
    EXPECT_EQ(window_->MainTabControl->currentWidget(), window_->StartTabPage);
    for (QTabWidget* tabs : {window_->MainTabControl, window_->PrinterSelectTabControl}) {
        EXPECT_FALSE(tabs->tabBar()->isVisible()) << tabs->objectName().toStdString();
    }
    EXPECT_TRUE(window_->StartButton->isEnabled());
    EXPECT_FALSE(window_->AppCloseButton->isEnabled());
    EXPECT_FALSE(window_->PrinterStatusButton->isEnabled());
    for (QWidget* button : {static_cast<QWidget*>(window_->LangButton),
                            static_cast<QWidget*>(window_->ReleaseNotesButton),
                            static_cast<QWidget*>(window_->MinimizeButton),
                            static_cast<QWidget*>(window_->CloseButton)}) {
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    }
    // The title icon is compared as the resource path of the ICON_NOL entry in Form1's icon list.
    EXPECT_EQ(window_->MfgIconPicBox->image(),
              QString::fromLatin1(Form1::IconImageList[ui::ICON_NOL].resource));
}

TEST_F(WindowTest, SizesAreTheDesignsPixelsAt144DpiInDeviceIndependentPixels) {
    // The design's pixels scaled by 2/3. For example, 1361 becomes 907.33, shown as 907; 624
    // becomes 416; and 45 becomes 30.0.
    EXPECT_EQ(dip(1361), 907);
    EXPECT_EQ(dip(624), 416);
    EXPECT_DOUBLE_EQ(ui::window::dipF(45), 30.0);
    EXPECT_EQ(window_->size(), QSize(907, 416));
    // The 6-pixel frame around everything.
    EXPECT_EQ(window_->MainTableLayoutPanel->geometry(), QRect(4, 4, 899, 408));

    // A widget paired with its height in design pixels. Each actual height must lie within half a
    // pixel of the scaled value: 320 scales to 213.33, so 213 passes.
    struct Case {
        QWidget* widget;
        int designHeight;
    };
    for (const Case& c :
         {Case{window_->SupportedPrinterLabel, 39},
          Case{window_->SupportedPrinterCheckedListBox, 320},
          Case{window_->ConnectionWarningLabel, 94}, Case{window_->WarningPicBox, 35},
          Case{window_->InstructionsLabel, 391}, Case{window_->StartButton, 67},
          Case{window_->CopyrightLabel, 34}, Case{window_->ReleaseNotesButton, 45}}) {
        EXPECT_NEAR(c.widget->height(), ui::window::dipF(c.designHeight), 0.5)
            << c.widget->objectName().toStdString();
    }
    // 47 and 45 design pixels become 31 by 30.
    EXPECT_EQ(window_->CloseButton->size(), QSize(dip(47), dip(45)));
    EXPECT_NEAR(window_->LangButton->width(), ui::window::dipF(67), 0.5);

    // The work area splits 37.95 % / 62.05 %; the title row takes 7.83 % of what row 3 leaves.
    const double work = window_->MenuTabLayoutPanel->width();
    // The selection side takes 37.95 % of the work area's width, within one pixel.
    EXPECT_NEAR(window_->PrinterSelectTabControl->width(), work * 0.3795, 1.0);
    // 408 is the inner panel's height from the geometry check above, and dipF(34) is 22.67. So the
    // row is expected at (408 − 22.67) × 0.0783 ≈ 30.17.
    EXPECT_NEAR(window_->CaptionTableLayoutPanel->height(), (408 - ui::window::dipF(34)) * 0.0783,
                1.0);

    // Every row of the progress list is 30 design pixels, that is 20.
    EXPECT_EQ(window_->FDUPrinterListBox->rowHeight(), dip(30));
}

TEST_F(WindowTest, IsCentredOnTheScreenWhenFirstShown) {
    const QPoint screenCentre = window_->screen()->availableGeometry().center();
    const QPoint centre = window_->frameGeometry().center();
    // A Manhattan distance of up to 2 allows each axis to be off by the rounding of an odd half.
    EXPECT_LE((centre - screenCentre).manhattanLength(), 2);
}

// Sends a mouse event to the title line at a screen position, as the system would: the position
// within the label is taken against where the label is now.
void mouseOnTitle(Form1& window, QEvent::Type type, QPoint global, Qt::MouseButton button,
                  Qt::MouseButtons held) {
    QLabel* label = window.FDUProductNameLabel;
    // This is worked out against the label's current place because the label moves with the
    // window. In a drag from grip (20, 10) inside the label, both the global point and the label's
    // origin shift by the same travel, so the local point stays (20, 10), as under a real mouse.
    const QPointF local = QPointF(global - label->mapToGlobal(QPoint(0, 0)));
    QMouseEvent event(type, local, QPointF(global), button, held, Qt::NoModifier);
    QApplication::sendEvent(label, &event);
}

TEST_F(WindowTest, DraggingTheTitleLineWithAnyButtonMovesTheWindowByTheMousesTravel) {
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        // Names the failing button in the output, since all three passes run the same checks.
        SCOPED_TRACE(static_cast<int>(button));
        const QPoint start = window_->pos();
        const QPoint grip = window_->FDUProductNameLabel->mapToGlobal(QPoint(20, 10));
        mouseOnTitle(*window_, QEvent::MouseButtonPress, grip, button, button);
        EXPECT_TRUE(seam().isBeingMoved());
        mouseOnTitle(*window_, QEvent::MouseMove, grip + QPoint(25, 12), Qt::NoButton, button);
        // Each move places the window at its start plus the total travel since the press, not
        // since the last move. The second move therefore gives start + (−7, 40), not start + (18,
        // 52).
        EXPECT_EQ(window_->pos(), start + QPoint(25, 12));
        mouseOnTitle(*window_, QEvent::MouseMove, grip + QPoint(-7, 40), Qt::NoButton, button);
        EXPECT_EQ(window_->pos(), start + QPoint(-7, 40));
        mouseOnTitle(*window_, QEvent::MouseButtonRelease, grip + QPoint(-7, 40), button,
                     Qt::NoButton);
        EXPECT_FALSE(seam().isBeingMoved());

        // Moving over the title line without a press does nothing.
        const QPoint resting = window_->pos();
        // No button is held and the drag has ended, so the position must stay where the release
        // left it.
        mouseOnTitle(*window_, QEvent::MouseMove, grip + QPoint(60, 60), Qt::NoButton,
                     Qt::NoButton);
        EXPECT_EQ(window_->pos(), resting);
    }
}

TEST_F(WindowTest, OtherControlsOfTheTitleRowDoNotMoveTheWindow) {
    const QPoint start = window_->pos();
    // A full press, move and release on the icon must neither move the window nor start a drag.
    QTest::mousePress(window_->MfgIconPicBox, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(window_->MfgIconPicBox, QPoint(25, 25));
    QTest::mouseRelease(window_->MfgIconPicBox, Qt::LeftButton, {}, QPoint(25, 25));
    EXPECT_EQ(window_->pos(), start);
    EXPECT_FALSE(seam().isBeingMoved());
}

TEST_F(WindowTest, MinimizeButtonMinimisesAndCloseButtonCloses) {
    window_->MinimizeButton->click();
    EXPECT_TRUE(window_->windowState() & Qt::WindowMinimized);
    // The close button still works while the window is minimised.
    window_->CloseButton->click();
    EXPECT_TRUE(window_->isClosed());
    EXPECT_FALSE(window_->isVisible());
}

TEST_F(WindowTest, AppCloseHandlerClosesOnTheCloseActionOnly) {
    // Other case, a leading or trailing space, an empty string and other words each leave the
    // window open.
    for (const char* action : {"close", "CLOSE", "Close ", " Close", "", "Exit", "Open"}) {
        window_->APP_AppCloseButton_Handler(QString::fromLatin1(action));
        EXPECT_TRUE(window_->isVisible()) << '"' << action << '"';
    }
    // The button starts disabled, as the start test shows, and a click on a disabled button would
    // do nothing.
    window_->AppCloseButton->setEnabled(true);  // as after a run
    window_->AppCloseButton->click();
    EXPECT_TRUE(window_->isClosed());
}

TEST_F(WindowTest, LanguageButtonCyclesThroughTheFourLanguagesAndKeepsTheBuildSuffix) {
    ASSERT_NE(seam().stringTables(), nullptr);
    EXPECT_EQ(seam().languageIndex(), ui::LANGUAGE_EN);  // this build's brand
    // A build text set before any change, so each title check shows that it is kept across
    // languages.
    seam().setBuildText(QStringLiteral("   [Build: 2627B ->023 (New Colormap)]"));

    // Starting from English, five clicks run through all four languages and one step past the wrap
    // from French back to English.
    const std::array<int, 5> expected = {ui::LANGUAGE_DE, ui::LANGUAGE_ES, ui::LANGUAGE_FR,
                                         ui::LANGUAGE_EN, ui::LANGUAGE_DE};
    for (const int language : expected) {
        window_->LangButton->click();
        ASSERT_EQ(seam().languageIndex(), language);
        // Every text below is compared with the entry of this language's table from the window's
        // own string tables.
        const ui::StringTable& table = (*seam().stringTables())[language];
        EXPECT_EQ(
            window_->LangButton->image(),
            QString::fromLatin1(Form1::LangImageList[static_cast<std::size_t>(language)].resource));
        EXPECT_EQ(window_->StartButton->text(), table.GetString(ui::StrRes_Start));
        EXPECT_EQ(window_->InstructionsLabel->text(), table.GetString(ui::StrRes_Instructions));
        EXPECT_EQ(window_->AppCloseButton->text(), table.GetString(ui::StrRes_Close));
        EXPECT_EQ(window_->CopyrightLabel->text(), table.GetString(ui::StrRes_Copyright_NOL));
        // The title label is the product title plus the build text, and the window title mirrors
        // it.
        EXPECT_EQ(window_->FDUProductNameLabel->text(), productTitle() + seam().buildText());
        EXPECT_EQ(window_->windowTitle(), window_->FDUProductNameLabel->text());
        // The title row's image buttons are told by their tooltips, in the same language.
        for (const ui::ControlTextKey& entry : ui::kTitleButtonToolTipKeys) {
            QWidget* button = control(entry.objectName);
            ASSERT_NE(button, nullptr) << entry.objectName;
            EXPECT_EQ(button->toolTip(), table.GetString(entry.key)) << entry.objectName;
            EXPECT_EQ(accessibleName(button), button->toolTip()) << entry.objectName;
        }
    }
    // Five changes with intact tables record no operator message.
    EXPECT_TRUE(messages_.empty());
}

TEST_F(WindowTest, ResultDialogSpeaksTheLanguageCurrentWhenItOpens) {
    window_->setMessageRunner({});  // the real dialog, closed with its OK button once it shows
    struct Case {
        int language;
        const char* line;
    };
    // The cases start at German because the first click from English goes to German and the second
    // to Spanish.
    const Case cases[] = {
        {ui::LANGUAGE_DE, "[2/3]  Drucker aktualisiert"},
        {ui::LANGUAGE_ES, "[2/3]  impresoras actualizadas"},
    };
    for (const Case& c : cases) {
        window_->LangButton->click();
        ASSERT_EQ(seam().languageIndex(), c.language);
        QString line;
        // Polls every 5 ms. Ticks that find no visible modal message dialog do nothing, and the
        // first tick that finds one reads the line and presses OK. The timer is local, so each
        // case gets a fresh one.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, &closer, [&] {
            auto* dialog = qobject_cast<ui::UI_Message*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible()) {
                return;
            }
            line = dialog->findChild<QLabel*>(QStringLiteral("UI_UpdatedPrintersLabel"))->text();
            dialog->findChild<QPushButton*>(QStringLiteral("UI_OkButton"))->click();
        });
        closer.start(5);

        // The counts 3 and 2 appear as the "[2/3]" at the front of the expected lines.
        window_->App_ShowUIMessage_Handler(ui::MSG_TYPE_RESULT, QStringLiteral("-"), 3, 2);

        EXPECT_EQ(line, QString::fromUtf8(c.line));
    }
}

TEST_F(WindowTest, ALanguageChangeThatFailsIsReportedAsAMessageAndTheWindowGoesOn) {
    seam().dropStringTables();  // the tables are gone
    window_->LangButton->click();
    // The failure reaches the operator as exactly one recorded message; the window stays open.
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].MsgType, ui::MSG_TYPE_MESSAGE);
    EXPECT_FALSE(messages_[0].MessageStr.isEmpty());
    EXPECT_EQ(seam().languageIndex(), ui::LANGUAGE_DE);  // the index keeps its value
    EXPECT_TRUE(window_->isVisible());
}

TEST_F(WindowTest, TextsAreAlwaysShownAsPlainText) {
    // Every label in the window, including those on hidden pages, must show its text as plain
    // text.
    for (QLabel* label : window_->findChildren<QLabel*>()) {
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
    }
    const QString markup = QStringLiteral("<b>S</b><img>&amp;");
    window_->MainTabControl->setCurrentWidget(window_->ProgressTabPage);
    window_->Progress_UpdateStepsLabel->setText(markup);
    // The markup comes back as one unchanged line: no tags or entities are interpreted.
    EXPECT_EQ(window_->Progress_UpdateStepsLabel->visibleLines(), QStringList{markup});
}

TEST_F(WindowTest, OneClickOnAPrinterEntryTogglesItsCheckMark) {
    ui::window::CheckedListBox* list = window_->SupportedPrinterCheckedListBox;
    list->addEntry(QStringLiteral("NOL PKR6600u[SN#:A1]"));
    list->addEntry(QStringLiteral("NOL PKR6600u[SN#:B2]"));
    // Lets the list lay out its new rows so that visualItemRect gives real positions.
    QApplication::processEvents();
    auto clickEntry = [&](int index) {
        const QPoint at = list->visualItemRect(list->item(index)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    };
    clickEntry(1);
    EXPECT_EQ(list->checkedIndices(), std::vector<int>{1});
    clickEntry(0);
    // Indices come back in ascending order, whatever order they were checked in.
    EXPECT_EQ(list->checkedIndices(), (std::vector<int>{0, 1}));
    clickEntry(1);
    EXPECT_EQ(list->checkedIndices(), std::vector<int>{0});
    list->setEnabled(false);  // as during a run
    // The disabled list ignores the click, and entry 0 keeps its mark.
    clickEntry(0);
    EXPECT_EQ(list->checkedIndices(), std::vector<int>{0});
}

TEST_F(WindowTest, PrinterStatusButtonAnimatesSixFramesWithoutEnd) {
    ui::window::AnimatedImageButton* button = window_->PrinterStatusButton;
    EXPECT_EQ(button->frameCount(), 6);
    EXPECT_EQ(button->intervalMs(), 100);
    // The animation runs only while the progress page is showing.
    EXPECT_FALSE(button->isAnimating());  // not on screen yet
    window_->MainTabControl->setCurrentWidget(window_->ProgressTabPage);
    ASSERT_TRUE(button->isAnimating());
    // Goes round past the last frame and starts over.
    int seenLast = 0;
    int wraps = 0;
    int previous = button->currentFrame();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const int now = button->currentFrame();
            if (now == 5)
                seenLast = 1;
            if (seenLast && now < previous)
                ++wraps;
            previous = now;
            return wraps > 0;
        },
        10000));
    window_->MainTabControl->setCurrentWidget(window_->StartTabPage);
    // Leaving the progress page stops the animation.
    EXPECT_FALSE(button->isAnimating());
}

// Screenshots for a look at the composition: only when ZZ_SCREENSHOT_DIR names a directory.
TEST_F(WindowTest, Screenshots) {
    const QString dir = qEnvironmentVariable("ZZ_SCREENSHOT_DIR");
    // Skipped when the variable is unset or empty, so ordinary runs write no files.
    if (dir.isEmpty())
        GTEST_SKIP() << "set ZZ_SCREENSHOT_DIR to take screenshots";
    window_->SupportedPrinterCheckedListBox->addEntry(
        QStringLiteral("NOL PKR6600u[SN#:PK66A0012]"));
    window_->SupportedPrinterCheckedListBox->addEntry(
        QStringLiteral("NOL PKR6600u[SN#:PK66A0057]"));
    window_->SupportedPrinterCheckedListBox->setEntryChecked(0, true);
    seam().setBuildText(QStringLiteral("   [Build: 2627B ->023 (New Colormap)]"));
    // Applies the current language again after the build text is set, without stepping to the next
    // language.
    window_->App_ChangeLanguage(seam().languageIndex());
    QApplication::processEvents();
    // save returns false when the file cannot be written, and the test then fails.
    EXPECT_TRUE(window_->grab().save(QDir(dir).filePath(QStringLiteral("start_en.png"))));
    // One click from English gives German, hence the file names with "de".
    window_->LangButton->click();
    QApplication::processEvents();
    EXPECT_TRUE(window_->grab().save(QDir(dir).filePath(QStringLiteral("start_de.png"))));

    // Fills the progress page through the fixture's helper before the last shot.
    ShowProgressPageMidTransfer();
    EXPECT_TRUE(window_->grab().save(QDir(dir).filePath(QStringLiteral("progress_de.png"))));
}

}  // namespace
