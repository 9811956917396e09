// Form1's release notes: written next to the process, opened by the desktop's own program.
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include <exception>

#include "form1/Form1.h"
#include "ui/window/ReleaseNotes.h"

void Form1::ReleaseNotesButton_Handler() {
    try {
        const QString name = ui::window::releaseNotesFileName();
        QString error;
        if (!ui::window::replaceFile(name, ui::window::releaseNotesText(), &error)) {
            App_ShowUIMessage_Handler(ui::MSG_TYPE_MESSAGE, error, 0, 0);
            return;
        }
        // The desktop starts its program detached; nothing here waits for it.
        const QString path = QFileInfo(name).absoluteFilePath();
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
            App_ShowUIMessage_Handler(
                ui::MSG_TYPE_MESSAGE,
                QStringLiteral("The release notes were written to %1, but no program could be "
                               "started to open them.")
                    .arg(path),
                0, 0);
        }
    } catch (const std::exception&) {
        App_ShowCurrentFailure();
    }
}
