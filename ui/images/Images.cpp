#include "ui/images/Images.h"

#include <QPainter>
#include <QRectF>
#include <QSvgRenderer>

namespace ui::images {

QSize naturalSize(const QString& resource) {
    QSvgRenderer renderer(resource);
    return renderer.isValid() ? renderer.defaultSize() : QSize();
}

bool drawZoomed(QPainter& painter, const QString& resource, const QRectF& target) {
    QSvgRenderer renderer(resource);
    if (!renderer.isValid() || target.isEmpty())
        return false;
    QSizeF size = renderer.defaultSize();
    if (size.isEmpty())
        return false;
    size.scale(target.size(), Qt::KeepAspectRatio);
    QRectF placed(QPointF(), size);
    placed.moveCenter(target.center());
    renderer.render(&painter, placed);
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
