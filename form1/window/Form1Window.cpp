// Form1's own behaviour: loading before the first show, centring, moving by the title line,
// minimising, closing, the brand logo, and the forwarding event handlers.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>

#include "BuildConstants.h"
#include "form1/Form1.h"
#include "ui/window/Widgets.h"

// --- showing and closing -------------------------------------------------------------------------

void Form1::setVisible(bool visible) {
    if (visible && !loaded_) {
        // The load event comes before the window is first shown, so every dialog the load
        // sequence opens appears before it, and a load that closes the window never shows it.
        loaded_ = true;
        Form1_Load();
        if (closed_)
            return;
    }
    if (visible && !centred_) {
        centred_ = true;
        if (const QScreen* screen = this->screen()) {
            QRect placed = frameGeometry();
            placed.moveCenter(screen->availableGeometry().center());
            move(placed.topLeft());
        }
    }
    QWidget::setVisible(visible);
}

void Form1::closeEvent(QCloseEvent* event) {
    // While START is being handled (a run, or its messages) the window stays, as its disabled
    // close button says: closed, it would vanish while the run went on unseen, with printers
    // left half-way in flash mode. The window manager's close (Alt+F4) comes this way too.
    if (gStartHandling) {
        event->ignore();
        return;
    }
    closed_ = true;
    QWidget::closeEvent(event);
}

void Form1::APP_AppCloseButton_Handler(const QString& param_Action) {
    if (param_Action == QStringLiteral("Close"))
        close();
}

void Form1::HideTabHeaders() {
    for (QTabWidget* tabs : {MainTabControl, PrinterSelectTabControl}) {
        tabs->setDocumentMode(true);
        tabs->tabBar()->hide();
    }
}

void Form1::App_LoadProductLogo() {
    const int index = ui::productLogoIndex(FDU_PRODUCT_NAME);
    MfgIconPicBox->setImage(
        QString::fromLatin1(IconImageList.at(static_cast<std::size_t>(index)).resource));
}

// --- moving the window by its title line -------------------------------------------------------

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FDUProductNameLabel) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
                FDUProductNameLabel_MouseDown(static_cast<QMouseEvent*>(event));
                return true;
            case QEvent::MouseMove:
                FDUProductNameLabel_MouseMove(static_cast<QMouseEvent*>(event));
                return true;
            case QEvent::MouseButtonRelease:
                FDUProductNameLabel_MouseUp(static_cast<QMouseEvent*>(event));
                return true;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Form1::FDUProductNameLabel_MouseDown(QMouseEvent* event) {
    App_FormMouseDown_Handler(event->position().toPoint());
}

void Form1::FDUProductNameLabel_MouseMove(QMouseEvent* event) {
    App_FormMouseMove_Handler(event->position().toPoint());
}

void Form1::FDUProductNameLabel_MouseUp(QMouseEvent*) {
    App_FormMouseUp_Handler();
}

void Form1::App_FormMouseDown_Handler(QPoint param_MouseLocation) {
    gFormMoveActivated = true;
    gFormLocation = pos();
    gMouseStartLocation = param_MouseLocation;
}

void Form1::App_FormMouseMove_Handler(QPoint param_MouseLocation) {
    // The label moves with the window, so each position is taken against the label where it is
    // now: every move event carries only the travel since the last one.
    const QPoint travel = param_MouseLocation - gMouseStartLocation;
    if (!gFormMoveActivated)
        return;
    gFormLocation += travel;
    move(gFormLocation);
    QCoreApplication::processEvents();
}

void Form1::App_FormMouseUp_Handler() {
    gFormMoveActivated = false;
}

// --- device changes ----------------------------------------------------------------------------

void Form1::WndProc(std::uint32_t message, std::uintptr_t param) {
    // A notice that arrives while a refresh is under way (its event pumping lets it in) is
    // dropped, not queued: the next notice lists afresh.
    if (message == WM_DEVICECHANGE && param == DBT_DEVNODES_CHANGED && gUSBPnPDetected == 0) {
        gUSBPnPDetected = 1;
        App_USBEvent_Handler();
    }
}

// --- event handlers: each forwards to its operation ---------------------------------------------

void Form1::Form1_Load() {
    App_Form1Load_Handler();
}
void Form1::LangButton_Click() {
    App_LangButton_Handler();
}
void Form1::ReleaseNotesButton_Click() {
    ReleaseNotesButton_Handler();
}
void Form1::MinimizeButton_Click() {
    setWindowState(windowState() | Qt::WindowMinimized);
}
void Form1::CloseButton_Click() {
    close();
}
void Form1::StartButton_Click() {
    App_StartButton_Handler();
}
void Form1::AppCloseButton_Click() {
    APP_AppCloseButton_Handler(QStringLiteral("Close"));
}
void Form1::PrinterStatusButton_Click() {}
