/*
 * Keeps a TextLabel's whole text in view by choosing its font size. Each change of text or size
 * calls fit(), which tries sizes from the largest down in half-point steps and asks fitsWith()
 * whether the word-wrapped text fits the label's contents. fitsWith() lays the text out against
 * the same horizontal margins that TextLabel paints with.
 */
#include "ui/window/ShrinkingTextLabel.h"

#include <QFontMetricsF>
#include <QResizeEvent>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

namespace ui::window {

ShrinkingTextLabel::ShrinkingTextLabel(double largestPoints, double smallestPoints, QWidget* parent)
    : TextLabel(parent), largest_(largestPoints), smallest_(smallestPoints) {
    setWordWrap(true);
    setAutoEllipsis(true);  // only ever below the smallest size
    // The label starts at the largest size, so the first fit() compares against it and only calls
    // setFont when a smaller size wins.
    QFont start = font();
    start.setPointSizeF(largest_);
    setFont(start);
}

void ShrinkingTextLabel::setFittedText(const QString& text) {
    setText(text);
    fit();
}

bool ShrinkingTextLabel::textFits() const {
    return fitsWith(font());
}

void ShrinkingTextLabel::resizeEvent(QResizeEvent* event) {
    TextLabel::resizeEvent(event);
    fit();
}

void ShrinkingTextLabel::fit() {
    QFont candidate = font();
    // The search stops at the first size that fits, or at the last size whose next step would go
    // below the smallest. With 12 and 9 it stops at 9.0 at the latest; with a smallest of 9.2 it
    // stops at 9.5.
    for (double points = largest_;; points -= 0.5) {
        candidate.setPointSizeF(points);
        if (points - 0.5 < smallest_ || fitsWith(candidate)) {
            break;
        }
    }
    // The font is set only when the size changed, which spares a font change on every resize.
    // update() still repaints, because the text may have changed at the same size.
    if (candidate != font()) {
        setFont(candidate);
    }
    update();
}

// The text wrapped at word boundaries only (as TextLabel wraps it when every word fits a line):
// every line within the width, and as many lines as the height holds.
bool ShrinkingTextLabel::fitsWith(const QFont& font) const {
    const QRect area = contentsRect().adjusted(margin(), 0, -margin(), 0);
    // A label with no room fits nothing, so fit() ends at the smallest size.
    if (area.width() <= 0 || area.height() <= 0) {
        return false;
    }
    const QFontMetricsF metrics(font);
    QTextLayout layout(text(), font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    int lines = 0;
    bool narrow = true;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(area.width());
        // A word wider than the line leaves a natural width beyond the area, and the text does not
        // fit at this size.
        narrow = narrow && line.naturalTextWidth() <= area.width();
        ++lines;
    }
    layout.endLayout();
    // This counts whole lines only: a height of 40 with a line spacing of 15 holds 2 lines.
    const int fitting = static_cast<int>(std::floor(area.height() / metrics.lineSpacing()));
    return narrow && lines <= fitting;
}

}  // namespace ui::window
