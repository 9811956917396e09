// The window's images: our own drawings kept as SVG sources under the resource prefix /images.
// Each list keeps the design's order; the design's image names (".ico", ".png") are recorded next
// to the drawing that stands for them.
#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

#include <array>

class QPainter;
class QRectF;

namespace ui::images {

struct NamedImage {
    const char* designName;  // name of the image in the window's design
    const char* resource;    // the SVG that draws it
};

// IconImageList, indexed by IconIndex_enum: the brand logos, 45 x 45.
inline constexpr std::array<NamedImage, 5> kIconImageList = {{
    {"QL_icon.ico", ":/images/QL_icon.svg"},
    {"MV-Face Blue 48x48.ico", ":/images/MV-Face Blue 48x48.svg"},
    {"Kellarin.ico", ":/images/Kellarin.svg"},
    {"yav_logo.ico", ":/images/yav_logo.svg"},
    {"NOL_Icon.ico", ":/images/NOL_Icon.svg"},
}};

// LangImageList, indexed by LanguageIndex_enum: the flags, 78 x 48.
inline constexpr std::array<NamedImage, 4> kLangImageList = {{
    {"UK_EN.png", ":/images/UK_EN.svg"},
    {"DE.png", ":/images/DE.svg"},
    {"ES.png", ":/images/ES.svg"},
    {"FR.png", ":/images/FR.svg"},
}};

// UI_ImageList of the message dialog: 0 check mark, 1 cross, 48 x 48.
inline constexpr std::array<NamedImage, 2> kResultImageList = {{
    {"CheckMark.png", ":/images/CheckMark.svg"},
    {"Cross.png", ":/images/Cross.svg"},
}};

// The animated printer of PrinterStatusButton: six frames of 60 x 50, 100 ms each, endless.
inline constexpr std::array<const char*, 6> kPrinterStatusFrames = {
    ":/images/PrinterStatus_0.svg", ":/images/PrinterStatus_1.svg", ":/images/PrinterStatus_2.svg",
    ":/images/PrinterStatus_3.svg", ":/images/PrinterStatus_4.svg", ":/images/PrinterStatus_5.svg",
};
inline constexpr int kPrinterStatusFrameMs = 100;

inline constexpr const char* kReleaseNotesGlyph = ":/images/ReleaseNotes.svg";  // 50 x 50
inline constexpr const char* kMinimizeGlyph = ":/images/Minimize.svg";          // 50 x 50
inline constexpr const char* kCloseGlyph = ":/images/Close.svg";                // 50 x 50
inline constexpr const char* kWarningSign = ":/images/Warning.svg";             // 35 x 35
inline constexpr const char* kInformationSign = ":/images/Information.svg";     // 40 x 40
inline constexpr const char* kWindowIcon = ":/images/WindowIcon.svg";           // 32 x 32

// The functions below are for the UI thread only: each drawing is parsed once, on first use, and
// kept for the next call.

// The drawing's own size (its width and height attributes), or an empty size when the resource
// is missing or not a valid SVG.
QSize naturalSize(const QString& resource);

// Draws the image zoomed into `target`: as large as fits, aspect ratio kept, centred.
// Returns false (and draws nothing) when the resource cannot be rendered.
bool drawZoomed(QPainter& painter, const QString& resource, const QRectF& target);

// The image as a pixmap of `logicalSize` device-independent pixels at `devicePixelRatio`,
// transparent where the drawing leaves it so. Null when it cannot be rendered.
QPixmap render(const QString& resource, QSize logicalSize, qreal devicePixelRatio = 1.0);

}  // namespace ui::images
