// The kinds of control the main window is made of, beyond Qt's own: labels that wrap and cut
// off with an ellipsis, flat buttons and picture boxes that show one of our SVG drawings zoomed,
// the animated printer button, and the list boxes of the design.
#pragma once

#include <QColor>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace ui::window {

// A label that always shows its text as plain text (a device or an error must never be able to
// inject markup), breaks lines at "\r\n" or "\n", optionally wraps at word boundaries, and,
// with auto-ellipsis, cuts off what does not fit with "...". Colours come from the palette
// (WindowText on Window); the text stays as set, line breaks included (text()).
class TextLabel : public QLabel {
    Q_OBJECT
public:
    explicit TextLabel(QWidget* parent = nullptr);

    void setAutoEllipsis(bool on);
    bool autoEllipsis() const { return autoEllipsis_; }

    // A thin single border in `colour` (none when invalid, the default).
    void setBorderColour(const QColor& colour);

    // The lines as painted into the current size (after wrapping and cutting off).
    QStringList visibleLines() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool autoEllipsis_ = false;
    QColor border_;
};

// A push button that Enter and Return press as Space does. Qt gives Enter to a default button in
// dialogs only; in the main window a focused button would otherwise ignore it.
class CommandButton : public QPushButton {
    Q_OBJECT
public:
    explicit CommandButton(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A flat push button that draws one of our SVG drawings zoomed into its whole area, over the
// background colour its style sheet gives (normal, pressed, under the mouse).
class ImageButton : public CommandButton {
    Q_OBJECT
public:
    explicit ImageButton(QWidget* parent = nullptr);

    void setImage(const QString& resource);
    const QString& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Where the image goes; the whole button by default.
    virtual QRectF imageRect() const;

private:
    QString image_;
};

// A flat button showing an animated image at its natural size, centred: the frames follow one
// another every `intervalMs` and start over without end while the button is shown.
class AnimatedImageButton : public ImageButton {
    Q_OBJECT
public:
    AnimatedImageButton(std::vector<QString> frames, int intervalMs, QWidget* parent = nullptr);

    int frameCount() const { return static_cast<int>(frames_.size()); }
    int currentFrame() const { return frame_; }
    int intervalMs() const { return timer_.interval(); }
    bool isAnimating() const { return timer_.isActive(); }

protected:
    QRectF imageRect() const override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void nextFrame();

    std::vector<QString> frames_;
    QSizeF natural_;
    int frame_ = 0;
    QTimer timer_;
};

// Makes the window's own kinds of control known to assistive technology (picture boxes are
// graphics). Idempotent; the controls call it when they are made.
void installAccessibility();

// Lines of plain text as a tooltip: markup in them stays text, and each line stays one line. A
// tooltip is rich text, which Qt wraps to a width of its own choosing, anywhere a line may break
// ("flash-" / "mode"); preformatted text breaks only where the text does.
QString plainTextToolTip(const QString& text);

// A picture box: a background colour and an SVG drawing zoomed to fit, centred.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    void setImage(const QString& resource);
    const QString& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString image_;
};

// A list box whose every entry is a fixed number of device-independent pixels high. Entries are
// plain text (QListWidgetItem never interprets markup).
class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(int rowHeight, QWidget* parent = nullptr);
    int rowHeight() const { return rowHeight_; }

    // Columns side by side: every entry of this list is described, for assistive technology, by
    // the entry of `partner` in the same row (a status line by its printer's serial number), as
    // it is when the entry is added. `partner` must outlive this list (a sibling does).
    void setRowsDescribedBy(const QListWidget* partner);

    // A row's tooltip shows under the row whenever the row becomes current from the keyboard
    // (arrow keys, or Tab into the list), not only under the mouse: an operator without a mouse
    // reads it too.
    void showCurrentToolTip();

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void describeRows(int first, int last);

    int rowHeight_;
    const QListWidget* describedBy_ = nullptr;
};

// The checked list box of the printer list: every entry has a check mark, and one click anywhere
// on an entry toggles it (Space toggles the current entry).
class CheckedListBox : public QListWidget {
    Q_OBJECT
public:
    explicit CheckedListBox(QWidget* parent = nullptr);

    // Adds an unchecked entry at the end and returns its index.
    int addEntry(const QString& text);
    bool isEntryChecked(int index) const;
    void setEntryChecked(int index, bool checked);
    std::vector<int> checkedIndices() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void toggle(QListWidgetItem* item);
};

}  // namespace ui::window
