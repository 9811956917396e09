// Two small layouts that place controls the way the window's design is written down: tables
// whose rows and columns are absolute sizes or shares of what is left, and panels whose children
// are docked to the top, the bottom or the rest.
#pragma once

#include <QLayout>
#include <QRect>

#include <memory>
#include <vector>

namespace ui::window {

// One row or column of a TableLayout: an absolute size in device-independent pixels, or a
// percentage of the space the absolute tracks leave (percentages are shares: they are normalised
// to their sum).
struct Track {
    enum class Kind { Absolute, Percent };
    Kind kind;
    double value;
    static Track absolute(double dips) { return {Kind::Absolute, dips}; }
    static Track percent(double percent) { return {Kind::Percent, percent}; }
};

class TableLayout : public QLayout {
public:
    TableLayout(QWidget* parent, std::vector<Track> columns, std::vector<Track> rows);
    ~TableLayout() override;

    // Puts `widget` into a cell. Without an alignment it fills the cell; with one it keeps its
    // own (fixed) size and sits in the cell as aligned.
    void addCell(QWidget* widget, int column, int row, Qt::Alignment alignment = {});

    // Size of each track for a given extent, as laid out (for tests and the window's own checks).
    static std::vector<int> trackSizes(const std::vector<Track>& tracks, int extent);

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Cell {
        std::unique_ptr<QLayoutItem> item;
        int column;
        int row;
        Qt::Alignment alignment;
    };
    std::vector<Track> columns_;
    std::vector<Track> rows_;
    std::vector<Cell> cells_;
};

// Docking, as in the window's design: Top children stack down from the top edge, Bottom children
// stack up from the bottom edge, each with its fixed height; Fill takes what lies between. Docked
// children do not shrink when the panel is too short: they overlap, and a child added later is
// drawn over one added earlier. A Top child may also be drawn over the lowest pixels of the Top
// child before it (`overlap`), wherever the bottom edge lies.
class DockLayout : public QLayout {
public:
    enum class Edge { Top, Bottom, Fill };

    explicit DockLayout(QWidget* parent);
    ~DockLayout() override;

    // `overlap` (Top children only): how far the child reaches up over the Top child before it.
    void addDocked(QWidget* widget, Edge edge, int height = 0, int overlap = 0);

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Docked {
        std::unique_ptr<QLayoutItem> item;
        Edge edge;
        int height;
        int overlap;
    };
    std::vector<Docked> docked_;
};

}  // namespace ui::window
