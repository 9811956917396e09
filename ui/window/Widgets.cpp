/*
 * Defines the window's own widgets. TextLabel breaks its text into lines and paints them itself,
 * eliding what does not fit. CommandButton clicks once per Enter press, and ImageButton and
 * AnimatedImageButton draw an image on top of it. PictureBox draws an image, and an accessibility
 * factory gives PictureBox and the main window their roles. ListBox has fixed-height rows,
 * keyboard tooltips and accessible descriptions taken row for row from a partner list.
 * CheckedListBox toggles check marks itself rather than leaving it to the view.
 */
#include "ui/window/Widgets.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/images/Images.h"
#include "ui/window/Design.h"

namespace ui::window {

// --- TextLabel ----------------------------------------------------------------------------------

namespace {

// The operator texts separate lines with "\r\n"; a bare carriage return would otherwise be drawn
// as a glyph or swallowed.
QString withLineSeparators(QString text) {
    // "\r\n" is replaced first so that the pair becomes one separator. Replacing "\n" and "\r"
    // alone first would turn "a\r\nb" into two separators and an empty line between.
    text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    text.replace(QChar('\n'), QChar::LineSeparator);
    text.replace(QChar('\r'), QChar::LineSeparator);
    return text;
}

// Joins the rest of the text into one line, so the last shown line can be elided as a whole when
// the label cuts off.
QString flattened(QString text) {
    text.replace(QChar::LineSeparator, QChar(' '));
    return text;
}

}  // namespace

TextLabel::TextLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setAutoFillBackground(true);
    // visibleLines and paintEvent apply this margin to the left and right only, never to the top
    // or bottom.
    setMargin(dip(3));
}

void TextLabel::setAutoEllipsis(bool on) {
    autoEllipsis_ = on;
    update();
}

// A valid colour gives one pixel of contents margin on each side, so the text stays inside the
// rectangle paintEvent draws; an invalid colour removes both.
void TextLabel::setBorderColour(const QColor& colour) {
    border_ = colour;
    const int line = colour.isValid() ? 1 : 0;
    setContentsMargins(line, line, line, line);
    update();
}

QStringList TextLabel::visibleLines() const {
    const QString text = withLineSeparators(this->text());
    const QRect area = contentsRect().adjusted(margin(), 0, -margin(), 0);
    const QFontMetricsF metrics(font());
    const int width = std::max(1, area.width());
    // Both values are at least 1, so even a tiny label shows one line. A height of 40 with a line
    // spacing of 15 gives 2.
    const int fitting = std::max(1, static_cast<int>(area.height() / metrics.lineSpacing()));

    // Where each line starts and how long it is, before cutting off.
    std::vector<std::pair<int, int>> spans;
    if (wordWrap()) {
        QTextLayout layout(text, font());
        QTextOption option;
        // A word is broken inside only when it alone is wider than the line.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            spans.emplace_back(line.textStart(), line.textLength());
        }
        layout.endLayout();
    } else {
        int start = 0;
        for (const QString& part : text.split(QChar::LineSeparator)) {
            spans.emplace_back(start, static_cast<int>(part.size()));
            // The +1 steps over the separator, so each span starts at the first character after
            // it.
            start += static_cast<int>(part.size()) + 1;
        }
    }

    QStringList lines;
    // Lines are cut off only with auto-ellipsis on and more lines than the height holds.
    const bool cut = autoEllipsis_ && static_cast<int>(spans.size()) > fitting;
    const std::size_t shown = cut ? static_cast<std::size_t>(fitting) : spans.size();
    for (std::size_t i = 0; i < shown; ++i) {
        QString line = text.mid(spans[i].first, spans[i].second);
        if (cut && i + 1 == shown)
            line = flattened(text.mid(spans[i].first));  // all that is left
        // The wrapping layout counts a line's trailing space or separator in its length; stripping
        // it keeps eliding and alignment to the visible characters.
        while (!line.isEmpty() && (line.back() == QChar::LineSeparator || line.back() == ' ')) {
            line.chop(1);
        }
        // With auto-ellipsis every line is elided to the width, also when nothing is cut.
        if (autoEllipsis_) {
            const QString whole = line;
            line = metrics.elidedText(line, Qt::ElideRight, width);
            // When the remaining text fits the width, eliding leaves it unchanged; the explicit
            // "..." still shows that lines were dropped.
            if (cut && i + 1 == shown && line == whole)
                line += QStringLiteral("...");
        }
        lines << line;
    }
    return lines;
}

void TextLabel::paintEvent(QPaintEvent* event) {
    // QFrame's paint is called instead of QLabel's, so QLabel never draws the text itself.
    QFrame::paintEvent(event);  // the background is filled by the widget itself
    QPainter painter(this);
    if (border_.isValid()) {
        painter.setPen(border_);
        // The rectangle is shrunk by one pixel so its right and bottom lines fall inside the
        // widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    const QStringList lines = visibleLines();
    const QRect area = contentsRect().adjusted(margin(), 0, -margin(), 0);
    const qreal lineHeight = QFontMetricsF(font()).lineSpacing();
    const qreal block = lineHeight * lines.size();
    qreal y = area.top();
    // The lines are placed as one block. Two lines of 15 in a height of 40 form a block of 30, so
    // centring starts 5 below the top.
    if (alignment() & Qt::AlignVCenter) {
        y += (area.height() - block) / 2;
    } else if (alignment() & Qt::AlignBottom) {
        y += area.height() - block;
    }
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    for (const QString& line : lines) {
        // Each line gets its own rectangle one line high, centred vertically in it and aligned
        // horizontally as the label is.
        painter.drawText(QRectF(area.left(), y, area.width(), lineHeight),
                         static_cast<int>(horizontal | Qt::AlignVCenter), line);
        y += lineHeight;
    }
}

// --- CommandButton ------------------------------------------------------------------------------

CommandButton::CommandButton(QWidget* parent) : QPushButton(parent) {}

void CommandButton::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad modifier is ignored, so keypad Enter counts as Enter without a modifier; any
    // other modifier falls through to QPushButton.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && modifiers == Qt::NoModifier) {
        // One press per key press: holding Enter must not start a second run or close twice.
        if (!event->isAutoRepeat() && isEnabled()) {
            click();
        }
        // The event is accepted even when disabled or repeated, so it does not travel on to the
        // parent.
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

// --- ImageButton --------------------------------------------------------------------------------

ImageButton::ImageButton(QWidget* parent) : CommandButton(parent) {
    setFlat(true);
    // Tab focus only: a mouse click does not move the focus to the button.
    setFocusPolicy(Qt::TabFocus);
}

void ImageButton::setImage(const QString& resource) {
    image_ = resource;
    update();
}

// The whole button is the image area here; AnimatedImageButton narrows it to the image's natural
// size.
QRectF ImageButton::imageRect() const {
    return QRectF(rect());
}

void ImageButton::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);  // background by state, from the style sheet
    if (image_.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A disabled button draws its image faded over the style sheet's background.
    if (!isEnabled())
        painter.setOpacity(0.45);
    images::drawZoomed(painter, image_, imageRect());
}

// --- AnimatedImageButton ------------------------------------------------------------------------

AnimatedImageButton::AnimatedImageButton(std::vector<QString> frames, int intervalMs,
                                         QWidget* parent)
    : ImageButton(parent), frames_(std::move(frames)) {
    // The natural size is taken from the first frame in device-independent pixels. With no frames,
    // nothing is drawn and the timer never starts.
    if (!frames_.empty()) {
        const QSize natural = images::naturalSize(frames_.front());
        natural_ = QSizeF(dipF(natural.width()), dipF(natural.height()));
        setImage(frames_.front());
    }
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, &AnimatedImageButton::nextFrame);
}

QRectF AnimatedImageButton::imageRect() const {
    // Each side is the smaller of natural and widget size, centred: a 32 by 32 image in a 100 by
    // 20 button gets a 32 by 20 rectangle.
    QRectF placed(QPointF(), natural_.boundedTo(QSizeF(size())));
    placed.moveCenter(QRectF(rect()).center());
    return placed;
}

void AnimatedImageButton::showEvent(QShowEvent* event) {
    ImageButton::showEvent(event);
    // A single frame needs no timer.
    if (frames_.size() > 1)
        timer_.start();
}

void AnimatedImageButton::hideEvent(QHideEvent* event) {
    timer_.stop();  // no work while nobody can see it
    ImageButton::hideEvent(event);
}

void AnimatedImageButton::nextFrame() {
    // After the last frame it wraps to frame 0.
    frame_ = (frame_ + 1) % frameCount();
    setImage(frames_[static_cast<std::size_t>(frame_)]);
}

// --- PictureBox ---------------------------------------------------------------------------------

namespace {

// Qt asks this factory for each object; returning nullptr leaves the object to Qt's own
// interfaces. Only a PictureBox gets the Graphic role, and only a window of class "Form1" gets the
// Window role.
QAccessibleInterface* accessibleControl(const QString& className, QObject* object) {
    if (object == nullptr || !object->isWidgetType()) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    // Qt's accessibility cache owns the interfaces.
    if (className == QLatin1String(PictureBox::staticMetaObject.className())) {
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    }
    // The main window is a plain widget to Qt, which would call it a client area.
    if (className == QLatin1String("Form1") && widget->isWindow()) {
        return new QAccessibleWidget(widget, QAccessible::Window);
    }
    return nullptr;
}

}  // namespace

QString plainTextToolTip(const QString& text) {
    // Qt::convertFromPlainText(text, Qt::WhiteSpacePre) keeps the spaces but not the lines whole:
    // its paragraph carries no "white-space: pre".
    QString html = text.toHtmlEscaped();
    // Escaping comes first, so the inserted "<br>" tags are the only markup; the pre style keeps
    // runs of spaces.
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return QStringLiteral("<p style='white-space:pre'>") + html + QStringLiteral("</p>");
}

void installAccessibility() {
    // The function-local static runs the installation once per process, however many PictureBoxes
    // call it.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleControl);
        return true;
    }();
    (void)installed;
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    installAccessibility();
    setAutoFillBackground(true);
}

void PictureBox::setImage(const QString& resource) {
    image_ = resource;
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    // With no image, only the automatically filled background shows.
    if (image_.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    images::drawZoomed(painter, image_, QRectF(rect()));
}

// --- ListBox ------------------------------------------------------------------------------------

namespace {

class FixedRowDelegate : public QStyledItemDelegate {
public:
    FixedRowDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Only the height is fixed; the width still comes from the text, so wide entries set the
        // scrolling width.
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(height_);
        return size;
    }

private:
    int height_;
};

}  // namespace

ListBox::ListBox(int rowHeight, QWidget* parent) : QListWidget(parent), rowHeight_(rowHeight) {
    setItemDelegate(new FixedRowDelegate(rowHeight, this));  // owned by the list (Qt parent)
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTextElideMode(Qt::ElideNone);  // wider entries scroll instead
    // Rows inserted later get their description from the partner list as they arrive.
    connect(model(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { describeRows(first, last); });
    connect(this, &QListWidget::currentItemChanged, this, [this] { showCurrentToolTip(); });
}

void ListBox::showCurrentToolTip() {
    const QListWidgetItem* current = currentItem();
    // Only a focused list with a current item that has a tooltip shows one. The tooltip sits below
    // the row and hides once the pointer leaves the row's rectangle.
    if (!hasFocus() || current == nullptr || current->toolTip().isEmpty()) {
        return;
    }
    const QRect row = visualItemRect(current);
    QToolTip::showText(viewport()->mapToGlobal(row.bottomLeft()), current->toolTip(), viewport(),
                       row);
}

void ListBox::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    if (event->reason() != Qt::MouseFocusReason) {
        // After the focus change has been handled: a tooltip hides on a focus change.
        QTimer::singleShot(0, this, [this] { showCurrentToolTip(); });
    }
}

void ListBox::setRowsDescribedBy(const QListWidget* partner) {
    describedBy_ = partner;
    // An empty list passes the range 0 to -1, which describes nothing.
    describeRows(0, count() - 1);
}

void ListBox::describeRows(int first, int last) {
    if (describedBy_ == nullptr) {
        return;
    }
    for (int row = first; row <= last; ++row) {
        // Row i is described by the text of the partner's row i; a row missing on either side is
        // skipped.
        const QListWidgetItem* partner = describedBy_->item(row);
        if (QListWidgetItem* entry = item(row); entry != nullptr && partner != nullptr) {
            entry->setData(Qt::AccessibleDescriptionRole, partner->text());
        }
    }
}

// --- CheckedListBox -----------------------------------------------------------------------------

namespace {

// Entries are "user checkable", so that assistive technology announces them as check boxes with
// their state and can toggle them. The view itself must not toggle them, though: it would toggle
// a click on the check box and itemClicked would toggle it back. One click anywhere, or Space,
// toggles, in CheckedListBox.
class CheckEntryDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    bool editorEvent(QEvent*, QAbstractItemModel*, const QStyleOptionViewItem&,
                     const QModelIndex&) override {
        // Returning false for every event stops the view from toggling the check box, so toggle()
        // is the only place a click changes a check mark.
        return false;
    }
};

}  // namespace

CheckedListBox::CheckedListBox(QWidget* parent) : QListWidget(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setTextElideMode(Qt::ElideNone);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new CheckEntryDelegate(this));  // owned by the list (Qt parent)
    connect(this, &QListWidget::itemClicked, this, &CheckedListBox::toggle);
}

int CheckedListBox::addEntry(const QString& text) {
    // The constructor with the list as parent appends the item, so the row returned is the last
    // one.
    auto* item = new QListWidgetItem(text, this);  // owned by the list
    // Without an editable flag the text cannot be edited; the checkable flag is what assistive
    // technology reads.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    return row(item);
}

bool CheckedListBox::isEntryChecked(int index) const {
    const QListWidgetItem* entry = item(index);
    // An index out of range counts as unchecked, and setEntryChecked ignores it.
    return entry != nullptr && entry->checkState() == Qt::Checked;
}

void CheckedListBox::setEntryChecked(int index, bool checked) {
    if (QListWidgetItem* entry = item(index)) {
        entry->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
}

std::vector<int> CheckedListBox::checkedIndices() const {
    std::vector<int> indices;
    for (int i = 0; i < count(); ++i) {
        // The indices come in ascending row order.
        if (isEntryChecked(i))
            indices.push_back(i);
    }
    return indices;
}

void CheckedListBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && currentItem() != nullptr) {
        // The event is accepted, so the base class does not handle Space as well.
        toggle(currentItem());
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void CheckedListBox::toggle(QListWidgetItem* item) {
    // A disabled list ignores both clicks and Space.
    if (item == nullptr || !isEnabled())
        return;
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

}  // namespace ui::window
