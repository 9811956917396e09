#include "ui/images/Images.h"

#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QRectF>

#include <cmath>
#include <memory>
#include <vector>

namespace ui::images {

namespace {

// One drawing's renderings, smallest first, with its own size.
struct Drawing {
    QSize natural;
    std::vector<QImage> renderings;
};

// The drawing behind `resource`, loaded once and kept: paint events draw the same few images over
// and over (the animated printer ten times a second). UI thread only, as every caller is a widget.
// Null when the drawing is missing; that is not kept, so it is tried again next time.
const Drawing* drawing(const QString& resource) {
    static QHash<QString, std::shared_ptr<const Drawing>> drawings;
    if (const auto found = drawings.constFind(resource); found != drawings.constEnd())
        return found->get();
    auto made = std::make_shared<Drawing>();
    for (const char* scale : kRenderedScales) {
        QImage image(resource + QLatin1Char('@') + QLatin1String(scale) + QStringLiteral("x.png"));
        if (image.isNull())
            return nullptr;
        made->renderings.push_back(std::move(image));
    }
    made->natural = made->renderings.front().size();
    return drawings.insert(resource, std::move(made))->get();
}

}  // namespace

QSize naturalSize(const QString& resource) {
    const Drawing* found = drawing(resource);
    return found != nullptr ? found->natural : QSize();
}

bool drawZoomed(QPainter& painter, const QString& resource, const QRectF& target) {
    const Drawing* found = drawing(resource);
    if (found == nullptr || target.isEmpty() || found->natural.isEmpty())
        return false;
    QSizeF size = found->natural;
    size.scale(target.size(), Qt::KeepAspectRatio);
    QRectF placed(QPointF(), size);
    placed.moveCenter(target.center());

    // The pixels the device has for the placed image: its size times the device's pixel ratio and
    // whatever scaling the painter applies.
    const qreal deviceRatio =
        painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1;
    const QTransform& transform = painter.worldTransform();
    const qreal scale = deviceRatio * std::hypot(transform.m11(), transform.m12());
    const qreal neededWidth = placed.width() * scale;
    const QImage* chosen = &found->renderings.back();
    for (const QImage& rendering : found->renderings) {
        if (rendering.width() + 0.5 >= neededWidth) {
            chosen = &rendering;
            break;
        }
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(placed, *chosen);
    painter.restore();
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
