// The UI's design units and look, shared by the main window and the message dialog. Sizes in the
// design are pixels at 144 dpi; Qt lays out in device-independent pixels (96 dpi) and scales those
// for the screen. Fonts are in points.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <cmath>

namespace ui::design {

// One design pixel (144 dpi) in device-independent pixels, exactly.
constexpr double dipF(double designPx) {
    return designPx * 96.0 / 144.0;
}
// The same, rounded to the nearest whole device-independent pixel.
inline int dip(double designPx) {
    return static_cast<int>(std::lround(dipF(designPx)));
}

// Colours of the window and its dialog (red, green, blue; standard names where the design names
// them).
namespace colour {
inline const QColor Frame(0, 117, 191);
inline const QColor Caption(156, 170, 193);
inline const QColor Heading(40, 70, 120);
inline const QColor HeadingHover(40, 100, 160);
inline const QColor LangHover(206, 200, 203);
inline const QColor GlyphHover(186, 200, 203);
inline const QColor SteelBlue(70, 130, 180);
inline const QColor LightGray(211, 211, 211);
inline const QColor Snow(255, 250, 250);
inline const QColor DimGray(105, 105, 105);
inline const QColor Orchid(218, 112, 214);
inline const QColor MediumTurquoise(72, 209, 204);
inline const QColor Firebrick(178, 34, 34);
inline const QColor LightSteelBlue(176, 196, 222);
}  // namespace colour

// `colour` as a style sheet value, "rgb(r, g, b)".
QString cssRgb(const QColor& colour);

enum class Weight { Regular, Bold };
enum class Slant { Upright, Italic };

// "Segoe UI" at `points`, falling back to similar sans-serif faces where it is not installed.
QFont segoeUi(double points, Weight weight = Weight::Regular, Slant slant = Slant::Upright);
// "Segoe UI Semibold" (then "Segoe UI" and the same fallbacks), drawn bold.
QFont segoeUiSemiboldBold(double points);

// A style sheet for a flat, borderless push button named `objectName` with its normal, pressed
// and under-the-mouse background colours and its text colour.
QString flatButtonStyle(const QString& objectName, const QColor& back, const QColor& pressed,
                        const QColor& hover, const QColor& text = QColor(Qt::black));

}  // namespace ui::design
