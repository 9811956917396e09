// A label for texts that come from elsewhere (messages, device texts): always plain text, wrapped
// at word boundaries, and cut off with an ellipsis on its last visible line when the text needs
// more lines than the label has room for. It never scrolls and never grows.
#pragma once

#include <QFrame>
#include <QString>
#include <QStringList>

class QFont;

namespace ui {

class ElidingLabel : public QFrame {
    Q_OBJECT

public:
    explicit ElidingLabel(QWidget* parent = nullptr);

    // The text, shown literally: markup is not interpreted. "\r\n", "\n" and "\r" break lines.
    void setText(const QString& text);
    const QString& text() const { return text_; }

    // The lines as they are drawn at the label's current size.
    QStringList displayedLines() const;

    // Lays out `text` in lines of at most `width` pixels, as many as fit in `height` (at least
    // one); when text is left over, the last line ends with an ellipsis.
    static QStringList layoutLines(const QString& text, const QFont& font, int width, int height);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

}  // namespace ui
