// A text label that keeps its whole text in view: its font shrinks, half a point at a time from the
// largest size to no less than the smallest, until the text, wrapped at word boundaries, fits the
// label's size. It fits again whenever the text or the size changes. Below the smallest size it
// stays there, and the label cuts off what does not fit as any TextLabel does.
#pragma once

#include "ui/window/Widgets.h"

class QResizeEvent;

namespace ui::window {

class ShrinkingTextLabel : public TextLabel {
    Q_OBJECT
public:
    ShrinkingTextLabel(double largestPoints, double smallestPoints, QWidget* parent = nullptr);

    // Sets the text and the largest font size at which all of it fits.
    void setFittedText(const QString& text);
    // Whether all of the text fits at the current font and size.
    bool textFits() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();
    bool fitsWith(const QFont& font) const;

    double largest_;
    double smallest_;
};

}  // namespace ui::window
