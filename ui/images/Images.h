// The window's images: our own drawings, kept as SVG sources (ui/images/*.svg) and rendered by the
// build into PNGs at several scales of their own size, under the resource prefix /images: a
// drawing named ":/images/CheckMark" is ":/images/CheckMark@1x.png", "@1.5x", "@2x" and "@3x".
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
    const char* resource;    // the drawing that stands for it
};

// IconImageList, indexed by IconIndex_enum: the brand logos, 45 x 45.
inline constexpr std::array<NamedImage, 5> kIconImageList = {{
    {"QL_icon.ico", ":/images/QL_icon"},
    {"MV-Face Blue 48x48.ico", ":/images/MV-Face Blue 48x48"},
    {"Kellarin.ico", ":/images/Kellarin"},
    {"yav_logo.ico", ":/images/yav_logo"},
    {"NOL_Icon.ico", ":/images/NOL_Icon"},
}};

// LangImageList, indexed by LanguageIndex_enum: the flags, 78 x 48.
inline constexpr std::array<NamedImage, 4> kLangImageList = {{
    {"UK_EN.png", ":/images/UK_EN"},
    {"DE.png", ":/images/DE"},
    {"ES.png", ":/images/ES"},
    {"FR.png", ":/images/FR"},
}};

// UI_ImageList of the message dialog: 0 check mark, 1 cross, 48 x 48.
inline constexpr std::array<NamedImage, 2> kResultImageList = {{
    {"CheckMark.png", ":/images/CheckMark"},
    {"Cross.png", ":/images/Cross"},
}};

// The animated printer of PrinterStatusButton: six frames of 60 x 50, 100 ms each, endless.
inline constexpr std::array<const char*, 6> kPrinterStatusFrames = {
    ":/images/PrinterStatus_0", ":/images/PrinterStatus_1", ":/images/PrinterStatus_2",
    ":/images/PrinterStatus_3", ":/images/PrinterStatus_4", ":/images/PrinterStatus_5",
};
inline constexpr int kPrinterStatusFrameMs = 100;

inline constexpr const char* kReleaseNotesGlyph = ":/images/ReleaseNotes";  // 50 x 50
inline constexpr const char* kMinimizeGlyph = ":/images/Minimize";          // 50 x 50
inline constexpr const char* kCloseGlyph = ":/images/Close";                // 50 x 50
inline constexpr const char* kWarningSign = ":/images/Warning";             // 35 x 35
inline constexpr const char* kInformationSign = ":/images/Information";     // 40 x 40
inline constexpr const char* kWindowIcon = ":/images/WindowIcon";           // 32 x 32

// The scales each drawing is rendered at, smallest first.
inline constexpr std::array<const char*, 4> kRenderedScales = {"1", "1.5", "2", "3"};

// The functions below are for the UI thread only: each drawing is loaded once, on first use, and
// kept for the next call.

// The drawing's own size (its SVG width and height, the size of its 1x rendering), or an empty
// size when the drawing is missing.
QSize naturalSize(const QString& resource);

// Draws the image zoomed into `target`: as large as fits, aspect ratio kept, centred, from the
// smallest rendering that has at least the pixels the painter's device needs there (scaled down
// smoothly; the largest one when none has).
// Returns false (and draws nothing) when the drawing is missing.
bool drawZoomed(QPainter& painter, const QString& resource, const QRectF& target);

// The image as a pixmap of `logicalSize` device-independent pixels at `devicePixelRatio`,
// transparent where the drawing leaves it so. Null when the drawing is missing.
QPixmap render(const QString& resource, QSize logicalSize, qreal devicePixelRatio = 1.0);

}  // namespace ui::images
