// The label whose font shrinks until its whole text fits: the largest size that fits, never below
// the smallest, and again from the largest whenever the text or the size changes.
#include <gtest/gtest.h>

#include <QWidget>

#include "ui/window/ShrinkingTextLabel.h"

namespace {

using ui::window::ShrinkingTextLabel;

TEST(ShrinkingTextLabel, TakesTheLargestSizeAtWhichTheWholeTextFits) {
    // A child of a shown window: its resizes reach it at once, whatever the window system does.
    QWidget window;
    window.resize(700, 100);
    ShrinkingTextLabel label(9.0, 7.0, &window);
    label.resize(340, 26);
    window.show();

    label.setFittedText(QStringLiteral("Short."));
    EXPECT_EQ(label.font().pointSizeF(), 9.0);
    EXPECT_TRUE(label.textFits());

    const QString longer = QStringLiteral(
        "2 printers cannot be opened: no permission or in use. See “Printer access without root” "
        "in the README.");
    label.setFittedText(longer);
    const double fitted = label.font().pointSizeF();
    EXPECT_LT(fitted, 9.0);
    EXPECT_GE(fitted, 7.0);
    EXPECT_TRUE(label.textFits());
    EXPECT_EQ(label.visibleLines().join(QLatin1Char(' ')), longer);
    // Half a point larger would not fit: the size is the largest that does.
    QFont larger = label.font();
    larger.setPointSizeF(fitted + 0.5);
    label.setFont(larger);
    EXPECT_FALSE(label.textFits());

    // More room: it grows again; a short text again: the largest size.
    label.resize(680, 26);
    EXPECT_GT(label.font().pointSizeF(), fitted);
    label.setFittedText(QStringLiteral("Short."));
    EXPECT_EQ(label.font().pointSizeF(), 9.0);

    // Too much for any size: the smallest, and the label cuts off the rest as a TextLabel does.
    label.resize(340, 26);
    label.setFittedText(longer + QLatin1Char(' ') + longer + QLatin1Char(' ') + longer);
    EXPECT_EQ(label.font().pointSizeF(), 7.0);
    EXPECT_FALSE(label.textFits());
}

}  // namespace
