// The utility's own message dialog, UI_Message: one borderless modal dialog with two faces, a
// message with OK (type 1) and the result of an update run with the count of updated printers and
// a check mark or a cross (type 3). Every error, warning and run result reaches the operator
// through it; if even the dialog cannot be shown, the system error box captioned "FDU Tool" does.
#pragma once

#include <QDialog>
#include <QObject>
#include <QString>

#include <cstdint>
#include <exception>
#include <functional>

class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

namespace ui {

class ElidingLabel;

// Values of UI_MessageInfo::MsgType.
enum MsgType_enum : std::int32_t {
    MSG_TYPE_MESSAGE = 1,  // a message with OK
    MSG_TYPE_RESULT = 3,   // the result of an update run
};

// What the dialog shows; handed over with UI_IFCSetInfo.
struct UI_MessageInfo {
    QString CaptionStr;                // caption bar
    QString MessageStr;                // the message (type 1) or the result text (type 3)
    QString ResultMsg;                 // the words after the count on the result line (type 3)
    std::int32_t TotalPrinters = 0;    // printers the run was to update (type 3)
    std::int32_t UpdatedPrinters = 0;  // printers updated (type 3)
    std::int32_t MsgType = MSG_TYPE_MESSAGE;
};

// The caption of every dialog of this build: FDU_PRODUCT_NAME + " FDU".
QString messageCaption();

// The info App_ShowUIMessage_Handler(param_MsgType, param_MessageStr, param_TotalPrinters,
// param_UpdatedPrinters) hands to the dialog: caption from the product, `resultMsg` being the text
// of StrRes_UIMsgResult in the language current when the dialog opens.
UI_MessageInfo makeUIMessageInfo(int param_MsgType, const QString& param_MessageStr,
                                 int param_TotalPrinters, int param_UpdatedPrinters,
                                 const QString& resultMsg);

// The result line of a type-3 dialog: "[" updated "/" total "]  " resultMsg.
QString resultLineText(int updatedPrinters, int totalPrinters, const QString& resultMsg);

class UI_Message : public QDialog {
    Q_OBJECT

public:
    // Indexes into UI_ImageList.
    enum ImageIndex { IMAGE_CHECK_MARK = 0, IMAGE_CROSS = 1 };

    explicit UI_Message(QWidget* parent = nullptr);
    ~UI_Message() override;

    // Copies the six fields into the dialog's own state; they are applied when it loads (is
    // first shown).
    void UI_IFCSetInfo(const UI_MessageInfo& param_Info);

    // The UI_ImageList index UI_UpdatedPicBox shows, or -1 before a type-3 load.
    int updatedImageIndex() const { return updatedImageIndex_; }

    // Resource path of an image of UI_ImageList (a drawing of ui/images), for drawing it at any
    // size.
    static QString imageListSource(int index);
    // Resource path of the information sign at the left of the caption bar (a drawing of
    // ui/images).
    static QString informationSignSource();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void centreOverOwner();
    void UI_Load_Handler();
    void UI_OkButton_Click();

    QString gUI_Message_CaptionStr;
    QString gUI_Message_MessageStr;
    QString gUI_Message_ResultStr;
    std::int32_t gUI_Message_TotalPrinters = 0;
    std::int32_t gUI_Message_UpdatedPrinters = 0;
    std::int32_t gUI_Message_MsgType = 0;

    bool loaded_ = false;
    int updatedImageIndex_ = -1;

    // Children are owned by the dialog (Qt parent ownership).
    QLabel* UI_CaptionLabel = nullptr;
    QLabel* pictureBox1 = nullptr;
    QPushButton* UI_OkButton = nullptr;
    QTabWidget* MainTabControl = nullptr;
    QWidget* MessageTabPage = nullptr;
    QWidget* ResultTabPage = nullptr;
    ElidingLabel* UI_MessageLabel = nullptr;
    ElidingLabel* UI_ResultLabel = nullptr;
    QWidget* UI_UpdatedPanel = nullptr;
    QLabel* UI_UpdatedPicBox = nullptr;
    QLabel* UI_UpdatedPrintersLabel = nullptr;
};

// The text of a failure as the operator reads it: its own (what()), or "Unknown error" when it
// has none.
QString failureText(const std::exception_ptr& failure);

// Shows a dialog the way App_ShowUIMessage_Handler does and returns once it is closed. Must run on
// the UI thread (use UIMessageChannel from elsewhere). A fresh UI_Message is made, filled with
// UI_IFCSetInfo and shown modally over `parent` (default: the active window). If making or showing
// it fails, the failure's own text is shown in the system error box captioned "FDU Tool" and the
// call returns as if the dialog had been closed. Never throws.
// `runner` replaces the dialog (tests use it to make the dialog fail); empty means the real one.
using DialogRunner = std::function<void(const UI_MessageInfo& info, QWidget* parent)>;
void showUIMessage(const UI_MessageInfo& info, QWidget* parent = nullptr,
                   const DialogRunner& runner = {});

// The system error box: modal, error icon, one OK button. Callable from any thread: off the UI
// thread the box is shown on the UI thread and the caller waits until it is dismissed.
void showSystemErrorBox(const QString& caption, const QString& text);
// Routes platform::current().showErrorBox to showSystemErrorBox (the window does this at start).
void installSystemErrorBoxHook();

// Hands operator messages from a background worker to the UI thread (the project's way of doing
// so: threads/Threads.h). Made on the UI thread with the operation that shows a message
// (App_ShowUIMessage_Handler). show() from the channel's own thread calls it directly; from any
// other thread it hands the call to the channel's thread with threads::callOnThreadAndWait and
// blocks until the operation has returned, that is until the operator closed the dialog. Should
// the operation throw, its text is shown in the system error box captioned "FDU Tool" and the
// worker goes on. The UI thread must keep processing events while a worker may call (it does: it
// waits for its workers in BackgroundWorker::waitWhileBusy), and the channel must outlive every
// call in progress.
class UIMessageChannel : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(int param_MsgType, const QString& param_MessageStr,
                                       int param_TotalPrinters, int param_UpdatedPrinters)>;

    explicit UIMessageChannel(Handler handler, QObject* parent = nullptr);

    void show(int param_MsgType, const QString& param_MessageStr, int param_TotalPrinters = 0,
              int param_UpdatedPrinters = 0);

private:
    Handler handler_;
};

}  // namespace ui
