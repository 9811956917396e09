#include "ui/dialog/MessageDialog.h"

#include "BuildConstants.h"
#include "platform/Platform.h"
#include "ui/dialog/DialogDesign.h"
#include "ui/dialog/ElidingLabel.h"
#include "threads/Threads.h"
#include "ui/images/Images.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>

namespace ui {

QString messageCaption() {
    return QString::fromUtf16(FDU_PRODUCT_NAME) + QStringLiteral(" FDU");
}

UI_MessageInfo makeUIMessageInfo(int param_MsgType, const QString& param_MessageStr,
                                 int param_TotalPrinters, int param_UpdatedPrinters,
                                 const QString& resultMsg) {
    UI_MessageInfo info;
    info.MsgType = param_MsgType;
    info.CaptionStr = messageCaption();
    info.MessageStr = param_MessageStr;
    info.TotalPrinters = param_TotalPrinters;
    info.UpdatedPrinters = param_UpdatedPrinters;
    info.ResultMsg = resultMsg;
    return info;
}

QString resultLineText(int updatedPrinters, int totalPrinters, const QString& resultMsg) {
    // Concatenated, not QString::arg(): a "%1" inside the words must stay as it is.
    return QLatin1Char('[') + QString::number(updatedPrinters) + QLatin1Char('/') +
           QString::number(totalPrinters) + QStringLiteral("]  ") + resultMsg;
}

// --- the dialog ---------------------------------------------------------------------------------

UI_Message::UI_Message(QWidget* parent) : QDialog(parent) {
    using namespace dialog_design;
    setObjectName(QStringLiteral("UI_Message"));
    setWindowTitle(QStringLiteral("UI_Message"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setModal(true);
    setFont(segoeUi(12));
    setFixedSize(dip(684), dip(430));
    setAttribute(Qt::WA_StyledBackground);

    auto* frame = new QVBoxLayout(this);  // owned by the dialog, as every child below
    frame->setContentsMargins(dip(5), dip(5), dip(5), dip(5));
    frame->setSpacing(0);

    UI_CaptionLabel = new QLabel(this);
    UI_CaptionLabel->setObjectName(QStringLiteral("UI_CaptionLabel"));
    UI_CaptionLabel->setTextFormat(Qt::PlainText);
    UI_CaptionLabel->setAlignment(Qt::AlignCenter);
    UI_CaptionLabel->setFont(segoeUi(11, true));
    UI_CaptionLabel->setFixedHeight(dip(48));
    frame->addWidget(UI_CaptionLabel);

    // The information sign sits on the caption bar, over its left end.
    pictureBox1 = new QLabel(UI_CaptionLabel);
    pictureBox1->setObjectName(QStringLiteral("pictureBox1"));
    pictureBox1->setAccessibleName(QStringLiteral("Information"));
    pictureBox1->setGeometry(dip(8), dip(11), dip(50), dip(35));
    pictureBox1->setAlignment(Qt::AlignCenter);

    MainTabControl = new QTabWidget(this);
    MainTabControl->setObjectName(QStringLiteral("MainTabControl"));
    // Only the program switches pages: the hidden headers take no focus, OK is the one stop.
    MainTabControl->setFocusPolicy(Qt::NoFocus);
    MainTabControl->tabBar()->setFocusPolicy(Qt::NoFocus);
    MainTabControl->setFont(segoeUi(11));
    frame->addWidget(MainTabControl, 1);

    MessageTabPage = new QWidget;
    MessageTabPage->setObjectName(QStringLiteral("MessageTabPage"));
    MessageTabPage->setAttribute(Qt::WA_StyledBackground);
    auto* messageLayout = new QVBoxLayout(MessageTabPage);
    messageLayout->setContentsMargins(dip(3), dip(3), dip(3), dip(3));
    messageLayout->setSpacing(0);
    UI_MessageLabel = new ElidingLabel(MessageTabPage);
    UI_MessageLabel->setObjectName(QStringLiteral("UI_MessageLabel"));
    UI_MessageLabel->setFixedHeight(dip(207));
    messageLayout->addWidget(UI_MessageLabel);
    messageLayout->addStretch(1);
    MainTabControl->addTab(MessageTabPage, QStringLiteral("Msg"));

    ResultTabPage = new QWidget;
    ResultTabPage->setObjectName(QStringLiteral("ResultTabPage"));
    ResultTabPage->setAttribute(Qt::WA_StyledBackground);
    auto* resultLayout = new QVBoxLayout(ResultTabPage);
    resultLayout->setContentsMargins(dip(3), dip(3), dip(3), dip(3));
    resultLayout->setSpacing(0);
    UI_ResultLabel = new ElidingLabel(ResultTabPage);
    UI_ResultLabel->setObjectName(QStringLiteral("UI_ResultLabel"));
    UI_ResultLabel->setFixedHeight(dip(177));
    resultLayout->addWidget(UI_ResultLabel);
    resultLayout->addStretch(1);
    UI_UpdatedPanel = new QWidget(ResultTabPage);
    UI_UpdatedPanel->setObjectName(QStringLiteral("UI_UpdatedPanel"));
    UI_UpdatedPanel->setAttribute(Qt::WA_StyledBackground);
    UI_UpdatedPanel->setFixedHeight(dip(48));
    auto* updatedLayout = new QHBoxLayout(UI_UpdatedPanel);
    updatedLayout->setContentsMargins(0, 0, 0, 0);
    updatedLayout->setSpacing(0);
    UI_UpdatedPicBox = new QLabel(UI_UpdatedPanel);
    UI_UpdatedPicBox->setObjectName(QStringLiteral("UI_UpdatedPicBox"));
    UI_UpdatedPicBox->setFixedSize(dip(48), dip(48));
    UI_UpdatedPicBox->setAlignment(Qt::AlignCenter);
    updatedLayout->addWidget(UI_UpdatedPicBox);
    UI_UpdatedPrintersLabel = new QLabel(UI_UpdatedPanel);
    UI_UpdatedPrintersLabel->setObjectName(QStringLiteral("UI_UpdatedPrintersLabel"));
    UI_UpdatedPrintersLabel->setTextFormat(Qt::PlainText);
    UI_UpdatedPrintersLabel->setFont(segoeUi(10));
    UI_UpdatedPrintersLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    UI_UpdatedPrintersLabel->setFixedWidth(dip(601));
    updatedLayout->addWidget(UI_UpdatedPrintersLabel);
    updatedLayout->addStretch(1);
    resultLayout->addWidget(UI_UpdatedPanel);
    MainTabControl->addTab(ResultTabPage, QStringLiteral("Result"));

    UI_OkButton = new QPushButton(QStringLiteral("OK"), this);
    UI_OkButton->setObjectName(QStringLiteral("UI_OkButton"));
    UI_OkButton->setAccessibleName(QStringLiteral("OK"));
    UI_OkButton->setFlat(true);
    UI_OkButton->setFont(segoeUi(10, true));
    UI_OkButton->setFixedHeight(dip(54));
    UI_OkButton->setDefault(true);  // Enter and Return press OK wherever the focus is
    UI_OkButton->setCursor(Qt::PointingHandCursor);
    connect(UI_OkButton, &QPushButton::clicked, this, [this] { UI_OkButton_Click(); });
    frame->addWidget(UI_OkButton);

    setStyleSheet(dialog_design::styleSheet());
}

UI_Message::~UI_Message() = default;

void UI_Message::UI_IFCSetInfo(const UI_MessageInfo& param_Info) {
    gUI_Message_CaptionStr = param_Info.CaptionStr;
    gUI_Message_MessageStr = param_Info.MessageStr;
    gUI_Message_ResultStr = param_Info.ResultMsg;
    gUI_Message_TotalPrinters = param_Info.TotalPrinters;
    gUI_Message_UpdatedPrinters = param_Info.UpdatedPrinters;
    gUI_Message_MsgType = param_Info.MsgType;
}

QString UI_Message::imageListSource(int index) {
    if (index < 0 || index >= static_cast<int>(images::kResultImageList.size())) {
        return {};
    }
    return QString::fromLatin1(images::kResultImageList[static_cast<std::size_t>(index)].resource);
}

QString UI_Message::informationSignSource() {
    return QString::fromLatin1(images::kInformationSign);
}

void UI_Message::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The load event: once, when the dialog is first shown.
    if (!loaded_ && !event->spontaneous()) {
        loaded_ = true;
        centreOverOwner();
        UI_Load_Handler();
    }
}

void UI_Message::centreOverOwner() {
    // Qt's own placement allows for a guessed window frame, which a borderless dialog does not
    // have: centre the dialog itself, over its owner's window, else over the screen, and keep it
    // on that screen.
    const QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    const QScreen* shownOn = owner != nullptr ? owner->screen() : screen();
    const QRect available = shownOn != nullptr ? shownOn->availableGeometry() : QRect();
    const QRect over = owner != nullptr && owner->isVisible() ? owner->geometry() : available;
    if (over.isEmpty()) {
        return;
    }
    QRect placed(QPoint(), size());
    placed.moveCenter(over.center());
    if (!available.isEmpty()) {
        placed.moveLeft(std::max(available.left(),
                                 std::min(placed.left(), available.right() + 1 - placed.width())));
        placed.moveTop(std::max(available.top(),
                                std::min(placed.top(), available.bottom() + 1 - placed.height())));
    }
    move(placed.topLeft());
}

void UI_Message::UI_Load_Handler() {
    // Only the program switches pages.
    MainTabControl->tabBar()->hide();
    // The one control has the focus: Space presses it too, and a screen reader starts there.
    UI_OkButton->setFocus(Qt::OtherFocusReason);

    UI_CaptionLabel->setText(gUI_Message_CaptionStr);
    UI_CaptionLabel->setAccessibleName(gUI_Message_CaptionStr);
    const qreal ratio = devicePixelRatioF();
    pictureBox1->setPixmap(images::render(informationSignSource(), pictureBox1->size(), ratio));

    switch (gUI_Message_MsgType) {
        case MSG_TYPE_MESSAGE:
            UI_MessageLabel->setText(gUI_Message_MessageStr);
            QCoreApplication::processEvents();
            MainTabControl->setCurrentWidget(MessageTabPage);
            break;
        case MSG_TYPE_RESULT: {
            UI_ResultLabel->setText(gUI_Message_MessageStr);
            updatedImageIndex_ = gUI_Message_UpdatedPrinters == gUI_Message_TotalPrinters
                                     ? IMAGE_CHECK_MARK
                                     : IMAGE_CROSS;
            UI_UpdatedPicBox->setPixmap(images::render(imageListSource(updatedImageIndex_),
                                                       UI_UpdatedPicBox->size(), ratio));
            UI_UpdatedPicBox->setAccessibleName(QString::fromLatin1(
                images::kResultImageList[static_cast<std::size_t>(updatedImageIndex_)].designName));
            const QString line = resultLineText(gUI_Message_UpdatedPrinters,
                                                gUI_Message_TotalPrinters, gUI_Message_ResultStr);
            UI_UpdatedPrintersLabel->setText(line);
            UI_UpdatedPrintersLabel->setAccessibleName(line);
            QCoreApplication::processEvents();
            MainTabControl->setCurrentWidget(ResultTabPage);
            break;
        }
        default:
            // Unknown types show the caption alone; the first page stays.
            break;
    }
}

void UI_Message::UI_OkButton_Click() {
    accept();
}

// --- showing it ---------------------------------------------------------------------------------

QString failureText(const std::exception_ptr& failure) {
    try {
        if (failure) {
            std::rethrow_exception(failure);
        }
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("Unknown error");
}

namespace {

bool onUiThread() {
    return QCoreApplication::instance() != nullptr &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Tells a failure nobody else can show in the system error box captioned "FDU Tool", or on the
// standard error stream should that fail too.
void tellFailure(const QString& text) noexcept {
    try {
        platform::current().showErrorBox(u"FDU Tool", text.toStdU16String());
    } catch (...) {
        std::fprintf(stderr, "FDU Tool: %s\n", text.toLocal8Bit().constData());
    }
}

// Runs `call` on the thread of `context` (the UI thread) and waits for it (threads/Threads.h).
// Should the call throw, the failure's own text is told (tellFailure) and the caller goes on.
void callOnUiThread(QObject* context, std::function<void()> call) {
    if (const std::exception_ptr failure = threads::callOnThreadAndWait(context, std::move(call))) {
        tellFailure(failureText(failure));
    }
}

void runDialog(const UI_MessageInfo& info, QWidget* parent) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        throw std::runtime_error("The message dialog needs a running window system");
    }
    auto dialog =
        std::make_unique<UI_Message>(parent != nullptr ? parent : QApplication::activeWindow());
    dialog->UI_IFCSetInfo(info);
    const QPointer<UI_Message> alive(dialog.get());
    dialog->exec();
    if (alive.isNull()) {
        // Its parent went away while it was open and took the dialog with it.
        (void)dialog.release();
    }
}

}  // namespace

void showUIMessage(const UI_MessageInfo& info, QWidget* parent, const DialogRunner& runner) {
    if (QCoreApplication::instance() != nullptr && !onUiThread()) {
        // Windows live on the UI thread alone: show it there and wait until it is closed.
        callOnUiThread(QCoreApplication::instance(), [&] { showUIMessage(info, parent, runner); });
        return;
    }
    try {
        if (runner) {
            runner(info, parent);
        } else {
            runDialog(info, parent);
        }
    } catch (...) {
        tellFailure(failureText(std::current_exception()));
    }
}

void showSystemErrorBox(const QString& caption, const QString& text) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        std::fprintf(stderr, "%s: %s\n", caption.toLocal8Bit().constData(),
                     text.toLocal8Bit().constData());
        return;
    }
    if (!onUiThread()) {
        callOnUiThread(QCoreApplication::instance(), [&] { showSystemErrorBox(caption, text); });
        return;
    }
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);  // error texts may quote what a device said
    box.exec();
}

void installSystemErrorBoxHook() {
    platform::current().setErrorBoxHook([](std::u16string_view caption, std::u16string_view text) {
        showSystemErrorBox(
            QString::fromUtf16(caption.data(), static_cast<qsizetype>(caption.size())),
            QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
    });
}

// --- from a worker ------------------------------------------------------------------------------

UIMessageChannel::UIMessageChannel(Handler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)) {}

void UIMessageChannel::show(int param_MsgType, const QString& param_MessageStr,
                            int param_TotalPrinters, int param_UpdatedPrinters) {
    if (!handler_) {
        return;
    }
    if (QThread::currentThread() == thread()) {
        handler_(param_MsgType, param_MessageStr, param_TotalPrinters, param_UpdatedPrinters);
        return;
    }
    // The call runs on the channel's thread while this one waits: the worker goes on only once
    // the operator has closed the dialog. The arguments outlive the call for the same reason.
    callOnUiThread(this, [&] {
        handler_(param_MsgType, param_MessageStr, param_TotalPrinters, param_UpdatedPrinters);
    });
}

}  // namespace ui
