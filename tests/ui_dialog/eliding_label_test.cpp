// The label that shows messages: literal text, line breaks, and the ellipsis when it runs out of
// room.
#include "ui/dialog/ElidingLabel.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>

namespace {

TEST(ElidingLabel, BreaksLinesAtEveryKindOfLineBreak) {
    const QFont font;
    const int tall = QFontMetrics(font).lineSpacing() * 10;
    const QStringList lines =
        ui::ElidingLabel::layoutLines(QStringLiteral("one\r\ntwo\nthree\rfour"), font, 400, tall);
    EXPECT_EQ(lines, (QStringList{"one", "two", "three", "four"}));
}

TEST(ElidingLabel, CutsOffWithAnEllipsisWhenTheTextDoesNotFit) {
    const QFont font;
    const int twoLines = QFontMetrics(font).lineSpacing() * 2 + 1;
    const QChar ellipsis(0x2026);

    // Whole paragraphs left over: the last visible line gets the ellipsis although it fits.
    EXPECT_EQ(ui::ElidingLabel::layoutLines(QStringLiteral("a\r\nb\r\nc"), font, 400, twoLines),
              (QStringList{"a", QStringLiteral("b") + ellipsis}));
    // Exactly as many lines as fit: nothing is cut.
    EXPECT_EQ(ui::ElidingLabel::layoutLines(QStringLiteral("a\r\nb"), font, 400, twoLines),
              (QStringList{"a", "b"}));

    // One long paragraph wraps, and its second line is cut to the width.
    const QString longText = QStringLiteral("word ").repeated(200);
    const QStringList wrapped = ui::ElidingLabel::layoutLines(longText, font, 200, twoLines);
    ASSERT_EQ(wrapped.size(), 2);
    EXPECT_TRUE(wrapped[1].endsWith(ellipsis)) << wrapped[1].toStdString();
    EXPECT_LE(QFontMetrics(font).horizontalAdvance(wrapped[1]), 200);

    // Even a label too low for one line shows one.
    EXPECT_EQ(ui::ElidingLabel::layoutLines(QStringLiteral("x\ny"), font, 400, 1).size(), 1);
}

TEST(ElidingLabel, ShowsMarkupLiterally) {
    ui::ElidingLabel label;
    label.resize(600, 200);
    const QString markup = QStringLiteral("<b>SN</b><img src=\"x\">&amp;");
    label.setText(markup);
    EXPECT_EQ(label.displayedLines(), QStringList{markup});
    EXPECT_EQ(label.accessibleName(), markup);
}

}  // namespace
