#include "ui/window/Design.h"

#include <QStringList>

namespace ui::window {

namespace {

// Faces close to Segoe UI in metrics and look, in order of preference; the last is the desktop's
// own sans-serif.
QStringList fallbacks() {
    return {QStringLiteral("Segoe UI"),        QStringLiteral("Noto Sans"),
            QStringLiteral("Open Sans"),       QStringLiteral("DejaVu Sans"),
            QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
            QStringLiteral("sans-serif")};
}

}  // namespace

QFont segoeUi(double points, Weight weight, Slant slant) {
    QFont font;
    font.setFamilies(fallbacks());
    font.setPointSizeF(points);
    font.setBold(weight == Weight::Bold);
    font.setItalic(slant == Slant::Italic);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QFont segoeUiSemiboldBold(double points) {
    QFont font = segoeUi(points, Weight::Bold);
    QStringList families = fallbacks();
    families.prepend(QStringLiteral("Segoe UI Semibold"));
    font.setFamilies(families);
    return font;
}

QString flatButtonStyle(const QString& objectName, const QColor& back, const QColor& pressed,
                        const QColor& hover, const QColor& text) {
    // :pressed comes last so that it wins while the mouse is also over the button.
    return QStringLiteral(
               "QPushButton#%1 { background-color: %2; color: %5; border: none; padding: 0; }"
               "QPushButton#%1:hover { background-color: %4; }"
               "QPushButton#%1:pressed { background-color: %3; }"
               "QPushButton#%1:disabled { color: %6; }")
        .arg(objectName, back.name(), pressed.name(), hover.name(), text.name(),
             QColor(160, 160, 160).name());
}

}  // namespace ui::window
