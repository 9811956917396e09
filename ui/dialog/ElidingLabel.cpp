/*
 * Implements ElidingLabel: the text is split into paragraphs at any line break, each paragraph is
 * wrapped with QTextLayout, and layout stops at the number of lines the height can hold, eliding
 * the last of them. displayedLines lays out for the current contents rectangle, and paintEvent
 * draws exactly those lines, one line spacing apart. sizeHint asks for the widest unwrapped
 * paragraph. The first label built installs an accessibility factory so that screen readers see
 * every label as static text.
 */
#include "ui/dialog/ElidingLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>

namespace ui {

namespace {

const QChar kEllipsis(0x2026);

QStringList paragraphsOf(const QString& text) {
    // "\r\n" comes first in the alternation so that a CRLF pair counts as one break, not two
    // breaks with an empty paragraph between them.
    static const QRegularExpression kLineBreak(QStringLiteral("\r\n|\r|\n"));
    return text.split(kLineBreak);
}

// Assistive technology should meet the label as the text it is, not as an empty frame.
QAccessibleInterface* accessibleLabel(const QString& className, QObject* object) {
    // Returning nullptr for any other class leaves those objects to Qt's other factories.
    if (className == QLatin1String(ElidingLabel::staticMetaObject.className()) &&
        object != nullptr && object->isWidgetType()) {
        // Qt's accessibility cache owns the interface.
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StaticText);
    }
    return nullptr;
}

}  // namespace

ElidingLabel::ElidingLabel(QWidget* parent) : QFrame(parent) {
    // A function-local static runs the installation once per process, however many labels are
    // built.
    static const bool accessible = [] {
        QAccessible::installFactory(accessibleLabel);
        return true;
    }();
    (void)accessible;
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ElidingLabel::setText(const QString& text) {
    // Equal text skips the geometry update and the repaint.
    if (text == text_) {
        return;
    }
    text_ = text;
    // Screen readers get the whole text, not just what fits.
    setAccessibleName(paragraphsOf(text).join(QLatin1Char('\n')));
    updateGeometry();
    update();
}

QStringList ElidingLabel::layoutLines(const QString& text, const QFont& font, int width,
                                      int height) {
    const QFontMetrics metrics(font);
    // For example, a height of 138 with a line spacing of 20 gives 6 lines. The inner max guards
    // against a zero spacing, and the outer one keeps at least one line.
    const int maxLines = std::max(1, height / std::max(1, metrics.lineSpacing()));
    const QStringList paragraphs = paragraphsOf(text);
    QStringList lines;
    for (qsizetype p = 0; p < paragraphs.size(); ++p) {
        const QString& paragraph = paragraphs[p];
        const bool laterParagraphs = p + 1 < paragraphs.size();
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // A zero or negative width is raised to 1, so layout still produces lines.
            line.setLineWidth(std::max(1, width));
            const int end = line.textStart() + line.textLength();
            // Text remains if this line stops short of the paragraph's end, or if any later
            // paragraph follows.
            const bool moreText = end < paragraph.size() || laterParagraphs;
            if (static_cast<int>(lines.size()) + 1 == maxLines && moreText) {
                // The last line that fits takes the rest of the paragraph, cut to the width; an
                // ellipsis is forced when only later paragraphs are left over.
                QString rest = paragraph.mid(line.textStart());
                // The rest already reaches the paragraph's end here, so elidedText would not cut
                // it; the appended ellipsis marks the hidden paragraphs instead.
                if (end >= paragraph.size()) {
                    rest += kEllipsis;
                }
                lines << metrics.elidedText(rest, Qt::ElideRight, std::max(1, width));
                layout.endLayout();
                return lines;
            }
            lines << paragraph.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
    }
    return lines;
}

QStringList ElidingLabel::displayedLines() const {
    const QRect area = contentsRect();
    return layoutLines(text_, font(), area.width(), area.height());
}

QSize ElidingLabel::sizeHint() const {
    const QFontMetrics metrics(font());
    const QStringList paragraphs = paragraphsOf(text_);
    int width = 0;
    for (const QString& paragraph : paragraphs) {
        // Paragraphs are measured unwrapped, so the hint is the width at which nothing wraps.
        width = std::max(width, metrics.horizontalAdvance(paragraph));
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(),
            static_cast<int>(paragraphs.size()) * metrics.lineSpacing() + m.top() + m.bottom()};
}

QSize ElidingLabel::minimumSizeHint() const {
    const QMargins m = contentsMargins();
    // Zero content width and one line: the label can shrink to a single elided line.
    return {m.left() + m.right(), fontMetrics().lineSpacing() + m.top() + m.bottom()};
}

void ElidingLabel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    const QRect area = contentsRect();
    const QFontMetrics metrics(font());
    int y = area.top();
    for (const QString& line : displayedLines()) {
        // Plain drawText with a point: no markup, no mnemonics, no tab expansion surprises.
        painter.drawText(QPoint(area.left(), y + metrics.ascent()), line);
        y += metrics.lineSpacing();
    }
}

}  // namespace ui
