/*
 * Two QLayout subclasses that give child widgets exact rectangles. TableLayout splits its contents
 * rect into column and row tracks: absolute tracks take their value in pixels, and percent tracks
 * share what is left in proportion to their values. Each cell then fills its column/row box, or
 * sits aligned in it at its size hint. DockLayout stacks Top items downward and Bottom items
 * upward, then gives each Fill item the space between. Both own their items through unique_ptr,
 * give ownership back from takeAt, and report a minimum size built only from fixed sizes.
 */
#include "ui/window/Layouts.h"

#include <QStyle>
#include <QWidget>
#include <QWidgetItem>

#include <algorithm>
#include <cmath>
#include <utility>

namespace ui::window {

namespace {

// The design gives every docked or filling control its exact rectangle. QWidgetItem would hold a
// control with a fixed size policy (a push button's height) to its size hint instead.
void place(QLayoutItem& item, const QRect& rect) {
    // A widget is sized directly, so its size policy cannot shrink or grow the rectangle; a
    // non-widget item still goes through its own setGeometry.
    if (QWidget* widget = item.widget()) {
        widget->setGeometry(rect);
    } else {
        item.setGeometry(rect);
    }
}

}  // namespace

// --- TableLayout --------------------------------------------------------------------------------

TableLayout::TableLayout(QWidget* parent, std::vector<Track> columns, std::vector<Track> rows)
    : QLayout(parent), columns_(std::move(columns)), rows_(std::move(rows)) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

TableLayout::~TableLayout() = default;

void TableLayout::addCell(QWidget* widget, int column, int row, Qt::Alignment alignment) {
    addChildWidget(widget);
    cells_.push_back({std::make_unique<QWidgetItem>(widget), column, row, alignment});
    invalidate();
}

// Example: extent 300 with tracks Absolute 100, Percent 50, Percent 50 gives left 200 and edges
// 100, 200, 300, so the sizes are 100, 100, 100.
std::vector<int> TableLayout::trackSizes(const std::vector<Track>& tracks, int extent) {
    std::vector<int> sizes(tracks.size(), 0);
    double absolute = 0;
    double percentSum = 0;
    for (const Track& track : tracks) {
        (track.kind == Track::Kind::Absolute ? absolute : percentSum) += track.value;
    }
    // When the absolute tracks exceed the extent, percent tracks get nothing, while absolute
    // tracks keep their full size and the total overshoots.
    const double left = std::max(0.0, extent - absolute);
    // Accumulate in double and round the running edge, so that the tracks always add up to the
    // extent without drifting by the rounding of each one.
    double edge = 0;
    int placed = 0;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const Track& track = tracks[i];
        // With no percent weight at all, percent tracks get zero instead of dividing by zero.
        edge += track.kind == Track::Kind::Absolute
                    ? track.value
                    : (percentSum > 0 ? left * track.value / percentSum : 0.0);
        // Example: extent 10 with three Percent 1 tracks gives edges 3.33, 6.67 and 10, rounded to
        // 3, 7 and 10, so the sizes are 3, 4 and 3 and add up to exactly 10.
        const int end = static_cast<int>(std::lround(edge));
        sizes[i] = std::max(0, end - placed);
        placed += sizes[i];
    }
    return sizes;
}

void TableLayout::addItem(QLayoutItem* item) {
    // Items only come through addCell; one added by other means goes to the first cell.
    cells_.push_back({std::unique_ptr<QLayoutItem>(item), 0, 0, {}});
}

QLayoutItem* TableLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? cells_[static_cast<std::size_t>(index)].item.get()
                                         : nullptr;
}

QLayoutItem* TableLayout::takeAt(int index) {
    if (index < 0 || index >= count())
        return nullptr;
    auto it = cells_.begin() + index;
    // Ownership passes to the caller as QLayout::takeAt expects; erase then destroys only the
    // emptied unique_ptr.
    QLayoutItem* item = it->item.release();
    cells_.erase(it);
    return item;
}

int TableLayout::count() const {
    return static_cast<int>(cells_.size());
}

QSize TableLayout::sizeHint() const {
    return minimumSize();
}

// Percent tracks can shrink to zero, so only absolute tracks count toward the minimum and the size
// hint.
QSize TableLayout::minimumSize() const {
    double width = 0;
    double height = 0;
    for (const Track& track : columns_) {
        if (track.kind == Track::Kind::Absolute)
            width += track.value;
    }
    for (const Track& track : rows_) {
        if (track.kind == Track::Kind::Absolute)
            height += track.value;
    }
    return {static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height))};
}

void TableLayout::setGeometry(const QRect& rect) {
    // The base call stores the rectangle, so contentsRect below reflects it.
    QLayout::setGeometry(rect);
    const QRect area = contentsRect();
    const std::vector<int> widths = trackSizes(columns_, area.width());
    const std::vector<int> heights = trackSizes(rows_, area.height());
    auto offset = [](const std::vector<int>& sizes, int index) {
        int at = 0;
        for (int i = 0; i < index && i < static_cast<int>(sizes.size()); ++i)
            at += sizes[i];
        return at;
    };
    for (Cell& cell : cells_) {
        // A cell whose column or row lies beyond the tracks is left where it is.
        if (cell.column >= static_cast<int>(widths.size()) ||
            cell.row >= static_cast<int>(heights.size())) {
            continue;
        }
        const QRect box(area.x() + offset(widths, cell.column),
                        area.y() + offset(heights, cell.row), widths[cell.column],
                        heights[cell.row]);
        if (!cell.alignment) {
            place(*cell.item, box);
            continue;
        }
        // An aligned cell takes its size hint clipped to the box and is positioned by
        // QStyle::alignedRect inside it.
        const QSize size = cell.item->sizeHint().boundedTo(box.size());
        cell.item->setGeometry(QStyle::alignedRect(Qt::LeftToRight, cell.alignment, size, box));
    }
}

// --- DockLayout ---------------------------------------------------------------------------------

DockLayout::DockLayout(QWidget* parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

DockLayout::~DockLayout() = default;

void DockLayout::addDocked(QWidget* widget, Edge edge, int height, int overlap) {
    addChildWidget(widget);
    // Only Top items keep an overlap; Bottom and Fill items always get zero.
    docked_.push_back(
        {std::make_unique<QWidgetItem>(widget), edge, height, edge == Edge::Top ? overlap : 0});
    widget->raise();  // later docked children are drawn over earlier ones
    invalidate();
}

void DockLayout::addItem(QLayoutItem* item) {
    // An item added by other means becomes a Fill item with no height of its own.
    docked_.push_back({std::unique_ptr<QLayoutItem>(item), Edge::Fill, 0, 0});
}

QLayoutItem* DockLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? docked_[static_cast<std::size_t>(index)].item.get()
                                         : nullptr;
}

QLayoutItem* DockLayout::takeAt(int index) {
    if (index < 0 || index >= count())
        return nullptr;
    auto it = docked_.begin() + index;
    QLayoutItem* item = it->item.release();
    docked_.erase(it);
    return item;
}

int DockLayout::count() const {
    return static_cast<int>(docked_.size());
}

QSize DockLayout::sizeHint() const {
    return minimumSize();
}

QSize DockLayout::minimumSize() const {
    int height = 0;
    // Width stays 0; the height is each item's height less its overlap, so Fill items add nothing.
    for (const Docked& d : docked_)
        height += d.height - d.overlap;
    return {0, height};
}

void DockLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRect area = contentsRect();
    int top = area.top();
    // QRect::bottom is inclusive, so one is added to make subtraction of heights exact.
    int bottom = area.bottom() + 1;  // one past the last row
    for (Docked& d : docked_) {
        if (d.edge == Edge::Top) {
            // Example: a first Top item of height 40 with overlap 10 still starts at area.top; a
            // second of height 30 with overlap 8 starts at top plus 32, covering the first item's
            // last 8 rows.
            top = std::max(area.top(), top - d.overlap);  // nothing above the first one
            place(*d.item, QRect(area.left(), top, area.width(), d.height));
            top += d.height;
        } else if (d.edge == Edge::Bottom) {
            bottom -= d.height;
            place(*d.item, QRect(area.left(), bottom, area.width(), d.height));
        }
    }
    // A second pass gives Fill items the space left by every Top and Bottom item, whatever the
    // insertion order. Several Fill items share the same rectangle, and its height is clamped at
    // zero when the docked items overrun the area.
    for (Docked& d : docked_) {
        if (d.edge == Edge::Fill) {
            place(*d.item, QRect(area.left(), top, area.width(), std::max(0, bottom - top)));
        }
    }
}

}  // namespace ui::window
