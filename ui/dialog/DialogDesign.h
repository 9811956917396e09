// The dialog's look: the UI's shared design units, fonts and colours (ui/design/Design.h), and the
// dialog's own style sheet.
#pragma once

#include <QFont>
#include <QString>

#include "ui/design/Design.h"

namespace ui::dialog_design {

using design::dip;

// The shared "Segoe UI" face, regular or bold.
inline QFont segoeUi(double points, bool bold = false) {
    return design::segoeUi(points, bold ? design::Weight::Bold : design::Weight::Regular);
}

// The window's frame blue, caption bar Firebrick, white pages, the OK button in the window's
// heading blue with its lighter hover; :pressed comes last so that it wins over :hover.
inline QString styleSheet() {
    namespace colour = design::colour;
    return QStringLiteral(
               "QDialog#UI_Message { background-color: %1; }"
               "QLabel#UI_CaptionLabel { background-color: %2; color: white; }"
               "QLabel#pictureBox1 { background-color: %2; }"
               "QTabWidget#MainTabControl::pane { border: none; background-color: white; }"
               "QWidget#MessageTabPage, QWidget#ResultTabPage, QWidget#UI_UpdatedPanel"
               " { background-color: white; }"
               "QPushButton#UI_OkButton { background-color: %3; color: white;"
               " border: none; padding: 0; }"
               "QPushButton#UI_OkButton:hover { background-color: %4; }"
               "QPushButton#UI_OkButton:pressed { background-color: %3; }")
        .arg(design::cssRgb(colour::Frame), design::cssRgb(colour::Firebrick),
             design::cssRgb(colour::Heading), design::cssRgb(colour::HeadingHover));
}

}  // namespace ui::dialog_design
