#include "ui/images/Images.h"

#include <QHash>
#include <QPainter>
#include <QRectF>
#include <QSvgRenderer>

#include <memory>

namespace ui::images {

namespace {

// The drawing behind `resource`, parsed once and kept: paint events draw the same few images over
// and over (the animated printer ten times a second). UI thread only, as every caller is a widget.
// Null when the resource cannot be rendered; that is not kept, so it is tried again next time.
QSvgRenderer* renderer(const QString& resource) {
    static QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
    if (const auto found = renderers.constFind(resource); found != renderers.constEnd())
        return found->get();
    auto made = std::make_shared<QSvgRenderer>(resource);
    if (!made->isValid())
        return nullptr;
    return renderers.insert(resource, std::move(made))->get();
}

}  // namespace

QSize naturalSize(const QString& resource) {
    const QSvgRenderer* drawing = renderer(resource);
    return drawing != nullptr ? drawing->defaultSize() : QSize();
}

bool drawZoomed(QPainter& painter, const QString& resource, const QRectF& target) {
    QSvgRenderer* drawing = renderer(resource);
    if (drawing == nullptr || target.isEmpty())
        return false;
    QSizeF size = drawing->defaultSize();
    if (size.isEmpty())
        return false;
    size.scale(target.size(), Qt::KeepAspectRatio);
    QRectF placed(QPointF(), size);
    placed.moveCenter(target.center());
    drawing->render(&painter, placed);
    return true;
}

QPixmap render(const QString& resource, QSize logicalSize, qreal devicePixelRatio) {
    if (logicalSize.isEmpty() || devicePixelRatio <= 0)
        return {};
    QPixmap pixmap(logicalSize * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    bool drawn = false;
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        drawn = drawZoomed(painter, resource, QRectF(QPointF(), QSizeF(logicalSize)));
    }
    return drawn ? pixmap : QPixmap();
}

}  // namespace ui::images
