// Form1's operator messages: every message and run result goes through the modal dialog.
#include <exception>

#include "form1/Form1.h"

void Form1::App_ShowUIMessage_Handler(int param_MsgType, const QString& param_MessageStr,
                                      int param_TotalPrinters, int param_UpdatedPrinters) {
    QString resultMsg;
    try {
        resultMsg = LookupString(ui::StrRes_UIMsgResult);
    } catch (const std::exception&) {
        // Without the tables (a failed load) the message itself must still reach the operator;
        // only the words after a run's count are missing then.
    }
    // Over the window once it is on screen; during the load sequence there is none yet.
    QWidget* over = isVisible() ? this : nullptr;
    ui::showUIMessage(ui::makeUIMessageInfo(param_MsgType, param_MessageStr, param_TotalPrinters,
                                            param_UpdatedPrinters, resultMsg),
                      over, messageRunner_);
}

void Form1::App_ShowCurrentFailure() {
    App_ShowUIMessage_Handler(ui::MSG_TYPE_MESSAGE, ui::failureText(std::current_exception()), 0,
                              0);
}
