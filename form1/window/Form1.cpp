// Form1's composition: every control, its place, size, colours and fonts.
#include "form1/Form1.h"

#include <QIcon>
#include <QPalette>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <vector>

#include "ui/window/Design.h"
#include "ui/window/Layouts.h"
#include "ui/window/ShrinkingTextLabel.h"
#include "ui/window/Widgets.h"

using ui::window::AnimatedImageButton;
using ui::window::CheckedListBox;
using ui::window::dip;
using ui::window::dipF;
using ui::window::DockLayout;
using ui::window::ImageButton;
using ui::window::ListBox;
using ui::window::PictureBox;
using ui::window::segoeUi;
using ui::window::ShrinkingTextLabel;
using ui::window::Slant;
using ui::window::TableLayout;
using ui::window::TextLabel;
using ui::window::Track;
using ui::window::Weight;
namespace colour = ui::window::colour;

namespace {

// Makes a child control with its design name. Qt's parent chain owns it from here on.
template <class T, class... Args>
T* makeControl(QWidget* parent, const char* name, Args&&... args) {
    // The parent goes after the design's own arguments, so every T made through here must take its
    // parent as its last constructor argument. Once parented, Qt deletes the control with the
    // window, which is why Form1 can keep plain pointers to controls and never delete them.
    auto* control = new T(std::forward<Args>(args)..., parent);
    // The objectName is what tests search for and what flatButtonStyle builds its style sheet
    // around. It must therefore be set here, before any style call, and must match the design name
    // exactly.
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// Only the Window role changes. setAutoFillBackground is what makes Qt fill it: without it a child
// widget paints no background and its parent shows through.
void paintBackground(QWidget* widget, const QColor& back) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, back);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// Both role pairs are set, WindowText and Window for label-like controls and Text and Base for
// list controls, which paint their items with Text on Base. That lets one call colour a TextLabel
// and a list box alike.
void setColours(QWidget* widget, const QColor& text, const QColor& back) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Window, back);
    palette.setColor(QPalette::Base, back);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// The headings of the lists and pages: white bold italic text on the dark blue band.
void styleHeading(TextLabel* label) {
    label->setFont(segoeUi(10, Weight::Bold, Slant::Italic));
    setColours(label, Qt::white, colour::Heading);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setAutoEllipsis(true);
}

// START and CLOSE: large white text on the dark blue band.
void styleCommandButton(QPushButton* button) {
    button->setFont(segoeUi(14, Weight::Bold));
    button->setFlat(true);
    // The style sheet is keyed on objectName(), so the button must already carry its design name,
    // as makeControl guarantees.
    button->setStyleSheet(ui::window::flatButtonStyle(
        button->objectName(), colour::Heading, colour::Heading, colour::HeadingHover, Qt::white));
}

// Its tooltip and accessible name come from the string tables (App_ChangeLanguage).
void styleGlyphButton(ImageButton* button, const char* glyph) {
    button->setImage(QString::fromLatin1(glyph));
    // A fixed 47 by 45 (through dip) leaves these buttons narrower than their title-row columns
    // (53, 50, 50). Their cells align them left, so the rest of each column stays as a gap.
    button->setFixedSize(dip(47), dip(45));
    button->setStyleSheet(ui::window::flatButtonStyle(button->objectName(), colour::Caption,
                                                      colour::Caption, colour::GlyphHover));
}

QTabWidget* makeHeaderlessTabs(QWidget* parent, const char* name) {
    auto* tabs = makeControl<QTabWidget>(parent, name);
    tabs->setDocumentMode(true);  // no frame around the pages
    // Hiding the bar keeps every page. After this, setCurrentWidget from code is the only way the
    // page changes.
    tabs->tabBar()->hide();
    // Pages change only when the program selects them: no stop for Tab on the hidden headers.
    tabs->setFocusPolicy(Qt::NoFocus);
    // The tab bar is a widget of its own with its own focus policy, so both it and the tab widget
    // have to refuse focus.
    tabs->tabBar()->setFocusPolicy(Qt::NoFocus);
    return tabs;
}

QIcon makeWindowIcon() {
    QIcon icon;
    // One pixmap is added for each listed device pixel ratio, all at the same 32 by 32 size. QIcon
    // can then offer a rendering for a 1.0, 1.5, 2.0 or 3.0 screen instead of scaling one bitmap.
    for (const qreal ratio : {1.0, 1.5, 2.0, 3.0}) {
        icon.addPixmap(
            ui::images::render(QString::fromLatin1(ui::images::kWindowIcon), QSize(32, 32), ratio));
    }
    return icon;
}

}  // namespace

// FramelessWindowHint drops the system title bar. The title row built below therefore has to
// provide moving, minimising and closing itself.
Form1::Form1(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    // Runs before InitializeComponent, so it is in place before the first control is created.
    ui::window::installAccessibility();
    InitializeComponent();
}

Form1::~Form1() = default;

void Form1::InitializeComponent() {
    setObjectName(QStringLiteral("Form1"));
    setFont(segoeUi(12));
    // The window never resizes: every percentage track below shares this fixed 1361 by 624 area,
    // less the 6-unit frame.
    setFixedSize(dip(1361), dip(624));
    paintBackground(this, colour::Frame);  // the 6-pixel frame around everything
    setWindowIcon(makeWindowIcon());
    // The title must be set before composeCaptionRow runs, because FDUProductNameLabel copies
    // windowTitle() as its first text.
    setWindowTitle(ui::messageCaption());  // the product's name, as the message dialogs have it

    // Passing this makes the layout the window's own. Its margins are the frame that
    // paintBackground coloured.
    auto* frame = new QVBoxLayout(this);  // owned by the window
    const int padding = dip(6);
    frame->setContentsMargins(padding, padding, padding, padding);
    frame->setSpacing(0);

    MainTableLayoutPanel = makeControl<QWidget>(this, "MainTableLayoutPanel");
    MainTableLayoutPanel->setAccessibleName(QStringLiteral("Main window area"));
    paintBackground(MainTableLayoutPanel, colour::Caption);
    frame->addWidget(MainTableLayoutPanel);
    auto* mainTable =
        new TableLayout(MainTableLayoutPanel, {Track::percent(100)},
                        {Track::percent(7.83), Track::percent(92.17), Track::absolute(dipF(34))});

    // composeCaptionRow creates CaptionTableLayoutPanel, so it must run before the addCell below
    // uses the pointer. The same holds for composeSelectionPage and PrinterSelectTabControl.
    composeCaptionRow();
    mainTable->addCell(CaptionTableLayoutPanel, 0, 0);

    MenuTabLayoutPanel = makeControl<QWidget>(MainTableLayoutPanel, "MenuTabLayoutPanel");
    MenuTabLayoutPanel->setAccessibleName(QStringLiteral("Work area"));
    auto* menuTable = new TableLayout(
        MenuTabLayoutPanel, {Track::percent(37.95), Track::percent(62.05)}, {Track::percent(100)});
    mainTable->addCell(MenuTabLayoutPanel, 0, 1);

    composeSelectionPage();
    menuTable->addCell(PrinterSelectTabControl, 0, 0);

    // MainTabControl must exist before composeStartPage and composeProgressPage, which add their
    // pages to it. Their call order makes the start page index 0 and the progress page index 1.
    MainTabControl = makeHeaderlessTabs(MenuTabLayoutPanel, "MainTabControl");
    MainTabControl->setAccessibleName(QStringLiteral("Update"));
    composeStartPage();
    composeProgressPage();
    MainTabControl->setCurrentWidget(StartTabPage);
    menuTable->addCell(MainTabControl, 1, 0);

    CopyrightLabel = makeControl<TextLabel>(MainTableLayoutPanel, "CopyrightLabel");
    CopyrightLabel->setFont(segoeUi(10));
    setColours(CopyrightLabel, Qt::black, colour::Caption);
    CopyrightLabel->setAlignment(Qt::AlignCenter);
    mainTable->addCell(CopyrightLabel, 0, 2);

    // State at start: only START and the title row can be used.
    StartButton->setEnabled(true);
    // CLOSE and the status button live on the progress page, which is not the current page at
    // start.
    AppCloseButton->setEnabled(false);
    PrinterStatusButton->setEnabled(false);

    // Routes the title label's mouse events through this window's eventFilter. That is where a
    // press and move on the title line can drag the frameless window.
    FDUProductNameLabel->installEventFilter(this);
    connect(LangButton, &QPushButton::clicked, this, &Form1::LangButton_Click);
    connect(ReleaseNotesButton, &QPushButton::clicked, this, &Form1::ReleaseNotesButton_Click);
    connect(MinimizeButton, &QPushButton::clicked, this, &Form1::MinimizeButton_Click);
    connect(CloseButton, &QPushButton::clicked, this, &Form1::CloseButton_Click);
    connect(StartButton, &QPushButton::clicked, this, &Form1::StartButton_Click);
    connect(AppCloseButton, &QPushButton::clicked, this, &Form1::AppCloseButton_Click);
    connect(PrinterStatusButton, &QPushButton::clicked, this, &Form1::PrinterStatusButton_Click);

    // Tab follows the reading order: the title row, the printer list, then the right side (START,
    // or the status lists and CLOSE). Hidden and disabled controls are passed over. The printer
    // list takes the focus first: checking printers is the operator's first step, and Space on
    // a title-row button would change the language or close the window instead.
    const std::vector<QWidget*> tabOrder = {LangButton,
                                            ReleaseNotesButton,
                                            MinimizeButton,
                                            CloseButton,
                                            SupportedPrinterCheckedListBox,
                                            StartButton,
                                            FDUPrinterListBox,
                                            FDUStatusListBox,
                                            PrinterStatusButton,
                                            AppCloseButton};
    // setTabOrder links one pair per call, so the loop chains neighbours. The ten controls take
    // nine calls, from LangButton→ReleaseNotesButton to PrinterStatusButton→AppCloseButton.
    for (std::size_t i = 1; i < tabOrder.size(); ++i) {
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }
    // The window is not shown yet. Qt records this as the window's focus widget and gives it focus
    // when the window is first activated.
    SupportedPrinterCheckedListBox->setFocus(Qt::OtherFocusReason);

    // Both timers are only given an interval and connected here; neither is started. Whoever needs
    // them starts them, so the send-progress poll runs only while a write is watched.
    gFhxSendProgressTimer.setInterval(kSendProgressPollMs);
    connect(&gFhxSendProgressTimer, &QTimer::timeout, this, &Form1::App_RefreshSendProgress);
    gUnopenedRecheckTimer.setInterval(app::kUnopenedRecheckMs);
    connect(&gUnopenedRecheckTimer, &QTimer::timeout, this, &Form1::App_RecheckUnopenedPrinters);
}

void Form1::composeCaptionRow() {
    CaptionTableLayoutPanel = makeControl<QWidget>(MainTableLayoutPanel, "CaptionTableLayoutPanel");
    CaptionTableLayoutPanel->setAccessibleName(QStringLiteral("Title row"));
    // Seven columns: the logo (45), the title line taking the rest, the flag (67), an 8-wide gap
    // that gets no cell, then 53 for release notes and 50 each for minimise and close.
    auto* row =
        new TableLayout(CaptionTableLayoutPanel,
                        {Track::absolute(dipF(45)), Track::percent(100), Track::absolute(dipF(67)),
                         Track::absolute(dipF(8)), Track::absolute(dipF(53)),
                         Track::absolute(dipF(50)), Track::absolute(dipF(50))},
                        {Track::percent(100)});

    MfgIconPicBox = makeControl<PictureBox>(CaptionTableLayoutPanel, "MfgIconPicBox");
    paintBackground(MfgIconPicBox, colour::Caption);
    MfgIconPicBox->setAccessibleName(QStringLiteral("Brand logo"));
    row->addCell(MfgIconPicBox, 0, 0);

    FDUProductNameLabel = makeControl<TextLabel>(CaptionTableLayoutPanel, "FDUProductNameLabel");
    FDUProductNameLabel->setFont(ui::window::segoeUiSemiboldBold(11));
    setColours(FDUProductNameLabel, Qt::black, colour::Caption);
    FDUProductNameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FDUProductNameLabel->setAutoEllipsis(true);
    // Copies the window title set in InitializeComponent just before this method ran.
    FDUProductNameLabel->setText(windowTitle());
    row->addCell(FDUProductNameLabel, 1, 0);

    LangButton = makeControl<ImageButton>(CaptionTableLayoutPanel, "LangButton");
    // LangButton gets the flat style directly rather than through styleGlyphButton. It shows a
    // flag, not a glyph, and has no fixed size.
    LangButton->setStyleSheet(ui::window::flatButtonStyle(LangButton->objectName(), colour::Caption,
                                                          colour::Caption, colour::LangHover));
    // Reads gLanguageImageListIndex, which still holds its initial LANGUAGE_EN here.
    showLanguageFlag();
    row->addCell(LangButton, 2, 0);

    ReleaseNotesButton = makeControl<ImageButton>(CaptionTableLayoutPanel, "ReleaseNotesButton");
    styleGlyphButton(ReleaseNotesButton, ui::images::kReleaseNotesGlyph);
    row->addCell(ReleaseNotesButton, 4, 0, Qt::AlignLeft | Qt::AlignVCenter);

    MinimizeButton = makeControl<ImageButton>(CaptionTableLayoutPanel, "MinimizeButton");
    styleGlyphButton(MinimizeButton, ui::images::kMinimizeGlyph);
    row->addCell(MinimizeButton, 5, 0, Qt::AlignLeft | Qt::AlignVCenter);

    CloseButton = makeControl<ImageButton>(CaptionTableLayoutPanel, "CloseButton");
    styleGlyphButton(CloseButton, ui::images::kCloseGlyph);
    row->addCell(CloseButton, 6, 0, Qt::AlignLeft | Qt::AlignVCenter);
}

void Form1::composeSelectionPage() {
    PrinterSelectTabControl = makeHeaderlessTabs(MenuTabLayoutPanel, "PrinterSelectTabControl");
    PrinterSelectTabControl->setAccessibleName(QStringLiteral("Printer selection"));

    SelectionTabPage = makeControl<QWidget>(PrinterSelectTabControl, "SelectionTabPage");
    SelectionTabPage->setAccessibleName(QStringLiteral("Printers"));
    paintBackground(SelectionTabPage, colour::SteelBlue);
    // The 3-unit margins leave a SteelBlue border around panel2.
    auto* page = new DockLayout(SelectionTabPage);
    page->setContentsMargins(dip(3), dip(3), dip(3), dip(3));
    PrinterSelectTabControl->addTab(SelectionTabPage, SelectionTabPage->accessibleName());

    panel2 = makeControl<QWidget>(SelectionTabPage, "panel2");
    panel2->setAccessibleName(QStringLiteral("Printer list"));
    paintBackground(panel2, colour::LightGray);
    page->addDocked(panel2, DockLayout::Edge::Fill);
    // Edges are docked in the order added. UnopenedPrintersLabel is added last, as Fill, so it
    // takes the room the Top controls (39 + 320) and Bottom controls (94 + 35) leave between them.
    auto* panel = new DockLayout(panel2);

    SupportedPrinterLabel = makeControl<TextLabel>(panel2, "SupportedPrinterLabel");
    styleHeading(SupportedPrinterLabel);
    panel->addDocked(SupportedPrinterLabel, DockLayout::Edge::Top, dip(39));

    SupportedPrinterCheckedListBox =
        makeControl<CheckedListBox>(panel2, "SupportedPrinterCheckedListBox");
    SupportedPrinterCheckedListBox->setFont(segoeUi(11));
    setColours(SupportedPrinterCheckedListBox, Qt::black, colour::LightGray);
    SupportedPrinterCheckedListBox->setFrameShape(QFrame::NoFrame);
    SupportedPrinterLabel->setBuddy(SupportedPrinterCheckedListBox);  // the heading labels it
    panel->addDocked(SupportedPrinterCheckedListBox, DockLayout::Edge::Top, dip(320));

    ConnectionWarningLabel = makeControl<TextLabel>(panel2, "ConnectionWarningLabel");
    ConnectionWarningLabel->setFont(ui::window::segoeUiSemiboldBold(10));
    setColours(ConnectionWarningLabel, Qt::red, colour::Snow);
    // A grey border sets the warning text apart from the list's light grey.
    ConnectionWarningLabel->setBorderColour(QColor(100, 100, 100));
    ConnectionWarningLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ConnectionWarningLabel->setWordWrap(true);
    ConnectionWarningLabel->setAutoEllipsis(true);
    panel->addDocked(ConnectionWarningLabel, DockLayout::Edge::Bottom, dip(94));

    WarningPicBox = makeControl<PictureBox>(panel2, "WarningPicBox");
    paintBackground(WarningPicBox, colour::DimGray);
    WarningPicBox->setImage(QString::fromLatin1(ui::images::kWarningSign));
    WarningPicBox->setAccessibleName(QStringLiteral("Warning"));
    panel->addDocked(WarningPicBox, DockLayout::Edge::Bottom, dip(35));

    // Not in the design: in the room between the list and the warning sign, the line about
    // printers present that do not open (App_ShowUnopenedPrinters). Its font shrinks from 9 pt to
    // no less than 7 pt until the whole text fits; hidden while there is nothing to tell.
    UnopenedPrintersLabel =
        makeControl<ShrinkingTextLabel>(panel2, "UnopenedPrintersLabel", 9.0, 7.0);
    setColours(UnopenedPrintersLabel, colour::Firebrick, colour::LightGray);
    UnopenedPrintersLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    UnopenedPrintersLabel->hide();
    panel->addDocked(UnopenedPrintersLabel, DockLayout::Edge::Fill);
}

void Form1::composeStartPage() {
    StartTabPage = makeControl<QWidget>(MainTabControl, "StartTabPage");
    StartTabPage->setAccessibleName(QStringLiteral("Start"));
    paintBackground(StartTabPage, Qt::white);
    auto* page = new DockLayout(StartTabPage);
    MainTabControl->addTab(StartTabPage, StartTabPage->accessibleName());

    panel9 = makeControl<QWidget>(StartTabPage, "panel9");
    panel9->setAccessibleName(QStringLiteral("Instructions"));
    paintBackground(panel9, Qt::white);
    page->addDocked(panel9, DockLayout::Edge::Fill);
    auto* panel = new DockLayout(panel9);

    InstructionCaptionLabel = makeControl<TextLabel>(panel9, "InstructionCaptionLabel");
    styleHeading(InstructionCaptionLabel);
    panel->addDocked(InstructionCaptionLabel, DockLayout::Edge::Top, dip(39));

    InstructionsLabel = makeControl<TextLabel>(panel9, "InstructionsLabel");
    InstructionsLabel->setFont(segoeUi(11));
    setColours(InstructionsLabel, Qt::black, Qt::white);
    InstructionsLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    InstructionsLabel->setWordWrap(true);
    // Only the instructions (391, top) and START (67, bottom) are docked here. Whatever height the
    // page has beyond them stays as white space between the two.
    panel->addDocked(InstructionsLabel, DockLayout::Edge::Top, dip(391));

    // Created as a ui::window::CommandButton but kept through a QPushButton pointer.
    // styleCommandButton and the clicked connections only need the QPushButton side.
    StartButton = makeControl<ui::window::CommandButton>(panel9, "StartButton");
    styleCommandButton(StartButton);
    panel->addDocked(StartButton, DockLayout::Edge::Bottom, dip(67));
}

void Form1::composeProgressPage() {
    ProgressTabPage = makeControl<QWidget>(MainTabControl, "ProgressTabPage");
    ProgressTabPage->setAccessibleName(QStringLiteral("Progress"));
    paintBackground(ProgressTabPage, Qt::white);
    auto* page = new DockLayout(ProgressTabPage);
    MainTabControl->addTab(ProgressTabPage, ProgressTabPage->accessibleName());

    Progress_TabLayoutPanel = makeControl<QWidget>(ProgressTabPage, "Progress_TabLayoutPanel");
    Progress_TabLayoutPanel->setAccessibleName(QStringLiteral("Printer status"));
    // Two equal columns, serial numbers on the left and statuses on the right, with rows of 11.14
    // % for the headings and 88.86 % for the lists.
    auto* table = new TableLayout(Progress_TabLayoutPanel, {Track::percent(50), Track::percent(50)},
                                  {Track::percent(11.14), Track::percent(88.86)});
    page->addDocked(Progress_TabLayoutPanel, DockLayout::Edge::Top, dip(397));

    PrinterSerialNumLabel =
        makeControl<TextLabel>(Progress_TabLayoutPanel, "PrinterSerialNumLabel");
    styleHeading(PrinterSerialNumLabel);
    table->addCell(PrinterSerialNumLabel, 0, 0);
    FDUStatusLabel = makeControl<TextLabel>(Progress_TabLayoutPanel, "FDUStatusLabel");
    styleHeading(FDUStatusLabel);
    table->addCell(FDUStatusLabel, 1, 0);

    FDUPrinterListBox = makeControl<ListBox>(Progress_TabLayoutPanel, "FDUPrinterListBox", dip(30));
    FDUPrinterListBox->setFont(segoeUi(11));
    // Making each heading the buddy of the list under it lets the heading label that list.
    PrinterSerialNumLabel->setBuddy(FDUPrinterListBox);
    table->addCell(FDUPrinterListBox, 0, 1);
    FDUStatusListBox = makeControl<ListBox>(Progress_TabLayoutPanel, "FDUStatusListBox", dip(30));
    FDUStatusListBox->setFont(segoeUi(11));
    FDUStatusLabel->setBuddy(FDUStatusListBox);
    FDUStatusListBox->setRowsDescribedBy(FDUPrinterListBox);  // a status names its printer
    table->addCell(FDUStatusListBox, 1, 1);

    AppCloseButton = makeControl<ui::window::CommandButton>(ProgressTabPage, "AppCloseButton");
    styleCommandButton(AppCloseButton);
    page->addDocked(AppCloseButton, DockLayout::Edge::Bottom, dip(67));

    // Drawn over the lowest 15 pixels of the lists' panel. On a page of the design's height
    // (397 + 55 + 67 - 15) that puts it right on CLOSE; the page here is taller (its tab control
    // draws no frame), and the room that is left stays between the step row and CLOSE, as it
    // does between the instructions and START.
    Progress_UpdateTabLayoutPanel =
        makeControl<QWidget>(ProgressTabPage, "Progress_UpdateTabLayoutPanel");
    Progress_UpdateTabLayoutPanel->setAccessibleName(QStringLiteral("Processing step"));
    paintBackground(Progress_UpdateTabLayoutPanel, Qt::white);
    auto* steps =
        new TableLayout(Progress_UpdateTabLayoutPanel,
                        {Track::percent(18.58), Track::percent(69.96), Track::percent(11.34)},
                        {Track::percent(100)});
    page->addDocked(Progress_UpdateTabLayoutPanel, DockLayout::Edge::Top, dip(55), dip(15));

    Progress_UpdateStepsLabel =
        makeControl<TextLabel>(Progress_UpdateTabLayoutPanel, "Progress_UpdateStepsLabel");
    setColours(Progress_UpdateStepsLabel, Qt::black, Qt::white);
    Progress_UpdateStepsLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Progress_UpdateStepsLabel->setAutoEllipsis(true);
    // The three columns are 18.58 %, 69.96 % and 11.34 %. Column 0 gets no control and stays a
    // left margin, the step label fills column 1, and the status button takes column 2.
    steps->addCell(Progress_UpdateStepsLabel, 1, 0);

    // Not in the design: the transfer's progress, over the free right end of the step label's
    // cell, shown only while a package goes out (the label then leaves that end free).
    FhxSendProgressBar =
        makeControl<ui::window::TransferBar>(Progress_UpdateTabLayoutPanel, "FhxSendProgressBar");
    // A fixed 225 by 36, right-aligned in the label's cell, so the bar covers only the right end
    // of the step label.
    FhxSendProgressBar->setFixedSize(dip(225), dip(36));
    FhxSendProgressBar->setAccessibleName(QStringLiteral("Firmware transfer"));
    FhxSendProgressBar->hide();
    steps->addCell(FhxSendProgressBar, 1, 0, Qt::AlignRight | Qt::AlignVCenter);
    // Not in the design either: in the same place, the line that tells the operator that the
    // printer takes no data and that unplugging it ends the wait (see App_RefreshSendProgress).
    PrinterStalledLabel =
        makeControl<TextLabel>(Progress_UpdateTabLayoutPanel, "PrinterStalledLabel");
    PrinterStalledLabel->setFont(segoeUi(9, Weight::Bold));  // smaller when it has to
    setColours(PrinterStalledLabel, Qt::red, Qt::white);
    PrinterStalledLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    PrinterStalledLabel->setWordWrap(true);
    PrinterStalledLabel->setAutoEllipsis(true);
    PrinterStalledLabel->hide();
    // The stall line shares the bar's cell and alignment. Both start hidden, and
    // App_RefreshSendProgress puts the stall line where the bar would be while the printer takes
    // no data.
    steps->addCell(PrinterStalledLabel, 1, 0, Qt::AlignRight | Qt::AlignVCenter);

    std::vector<QString> frames;
    // The frame identifiers are copied as Latin-1 QStrings. They are then moved into the button
    // together with kPrinterStatusFrameMs.
    for (const char* frame : ui::images::kPrinterStatusFrames) {
        frames.push_back(QString::fromLatin1(frame));
    }
    PrinterStatusButton =
        makeControl<AnimatedImageButton>(Progress_UpdateTabLayoutPanel, "PrinterStatusButton",
                                         std::move(frames), ui::images::kPrinterStatusFrameMs);
    PrinterStatusButton->setStyleSheet(ui::window::flatButtonStyle(
        PrinterStatusButton->objectName(), colour::Orchid, colour::MediumTurquoise, Qt::white));
    PrinterStatusButton->setAccessibleName(QStringLiteral("Printer status"));
    // The animated button sits in the last, narrowest column, to the right of the step label and
    // the bar.
    steps->addCell(PrinterStatusButton, 2, 0);
}
