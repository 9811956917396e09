// The dialog's design units and look. Sizes in the design are pixels at 144 dpi; Qt lays out in
// device-independent pixels (96 dpi) and scales those for the screen. Fonts are in points.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <cmath>

namespace ui::dialog_design {

inline int dip(double designPx) {
    return static_cast<int>(std::lround(designPx * 96.0 / 144.0));
}

// "Segoe UI", falling back to faces of similar metrics where it is not installed.
inline QFont segoeUi(double points, bool bold = false) {
    QFont font;
    font.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("Noto Sans"),
                      QStringLiteral("Open Sans"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                      QStringLiteral("sans-serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Frame (0, 117, 191), caption bar Firebrick, white pages, the OK button in the window's heading
// blue with its lighter hover; :pressed comes last so that it wins over :hover.
inline QString styleSheet() {
    return QStringLiteral(
        "QDialog#UI_Message { background-color: rgb(0, 117, 191); }"
        "QLabel#UI_CaptionLabel { background-color: rgb(178, 34, 34); color: white; }"
        "QLabel#pictureBox1 { background-color: rgb(178, 34, 34); }"
        "QTabWidget#MainTabControl::pane { border: none; background-color: white; }"
        "QWidget#MessageTabPage, QWidget#ResultTabPage, QWidget#UI_UpdatedPanel"
        " { background-color: white; }"
        "QPushButton#UI_OkButton { background-color: rgb(40, 70, 120); color: white;"
        " border: none; padding: 0; }"
        "QPushButton#UI_OkButton:hover { background-color: rgb(40, 100, 160); }"
        "QPushButton#UI_OkButton:pressed { background-color: rgb(40, 70, 120); }");
}

}  // namespace ui::dialog_design
