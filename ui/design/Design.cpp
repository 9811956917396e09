#include "ui/design/Design.h"

#include <QFontDatabase>
#include <QStringList>

namespace ui::design {

namespace {

// Faces close to Segoe UI in metrics and look, in order of preference; the last is the desktop's
// own sans-serif.
QStringList fallbacks() {
    return {QStringLiteral("Segoe UI"),        QStringLiteral("Noto Sans"),
            QStringLiteral("Open Sans"),       QStringLiteral("DejaVu Sans"),
            QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
            QStringLiteral("sans-serif")};
}

// The first preferred face that is installed, looked up once. Naming only that face spares every
// font of the window and of each message dialog its own fallback search through the whole list.
QStringList installedFamily(const QStringList& preferred) {
    for (const QString& family : preferred) {
        if (QFontDatabase::hasFamily(family)) {
            return {family};
        }
    }
    return preferred;
}

const QStringList& resolvedFamilies() {
    static const QStringList families = installedFamily(fallbacks());
    return families;
}

const QStringList& resolvedSemiboldFamilies() {
    static const QStringList families = [] {
        QStringList preferred = fallbacks();
        preferred.prepend(QStringLiteral("Segoe UI Semibold"));
        return installedFamily(preferred);
    }();
    return families;
}

}  // namespace

QString cssRgb(const QColor& colour) {
    return QStringLiteral("rgb(%1, %2, %3)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue());
}

QFont segoeUi(double points, Weight weight, Slant slant) {
    QFont font;
    font.setFamilies(resolvedFamilies());
    font.setPointSizeF(points);
    font.setBold(weight == Weight::Bold);
    font.setItalic(slant == Slant::Italic);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QFont segoeUiSemiboldBold(double points) {
    QFont font = segoeUi(points, Weight::Bold);
    font.setFamilies(resolvedSemiboldFamilies());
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

}  // namespace ui::design
