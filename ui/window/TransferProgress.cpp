#include "ui/window/TransferProgress.h"

#include <algorithm>
#include <cmath>

#include "ui/window/Design.h"

namespace ui::window {

// --- TransferMeter ------------------------------------------------------------------------------

void TransferMeter::start(std::uint32_t tickMs) {
    reading_ = {};
    lastTick_ = tickMs;
    elapsedMs_ = 0;
    sent_ = 0;
    // The transfer's start is its first point: the rate counts from there.
    points_[0] = {};
    first_ = 0;
    count_ = 1;
}

const TransferReading& TransferMeter::sample(std::uint64_t sent, std::uint64_t total,
                                             std::uint32_t tickMs) {
    // Unsigned 32-bit difference: the true time also across the tick's wrap.
    elapsedMs_ += static_cast<std::uint32_t>(tickMs - lastTick_);
    lastTick_ = tickMs;
    if (total == 0) {
        return reading_;  // the device is not open yet: nothing to measure
    }
    sent = std::min(sent, total);
    if (sent < sent_) {
        return reading_;  // a counter that went back is stale; the display never does
    }
    sent_ = sent;

    // Whole percent reached: 100 only when every byte went out.
    const int percent = sent == total
                            ? 100
                            : static_cast<int>(std::floor(100.0 * static_cast<double>(sent) /
                                                          static_cast<double>(total)));
    reading_.percent = std::clamp(std::max(reading_.percent, percent), 0, 100);

    // The ring of recent points, one per moment; the oldest falls out when it is full.
    Point* newest = count_ > 0 ? &points_[(first_ + count_ - 1) % kPoints] : nullptr;
    if (newest != nullptr && newest->atMs == elapsedMs_) {
        newest->sent = sent;
    } else {
        if (count_ == kPoints) {
            first_ = (first_ + 1) % kPoints;
            --count_;
        }
        points_[(first_ + count_) % kPoints] = {elapsedMs_, sent};
        ++count_;
    }
    // Drop points older than the window, but keep two so that there is a span to measure.
    while (count_ > 2 && elapsedMs_ - points_[(first_ + 1) % kPoints].atMs >= kRateWindowMs) {
        first_ = (first_ + 1) % kPoints;
        --count_;
    }
    const Point& oldest = points_[first_];
    const std::uint64_t span = elapsedMs_ - oldest.atMs;
    if (span >= kMinRateSpanMs) {
        reading_.megabytesPerSecond =
            static_cast<double>(sent - oldest.sent) / static_cast<double>(span) / 1000.0;
    }
    return reading_;
}

// --- WriteStallWatch -----------------------------------------------------------------------------

void WriteStallWatch::start(std::uint32_t tickMs) {
    sent_ = 0;
    total_ = 0;
    since_ = tickMs;
    stalled_ = false;
}

bool WriteStallWatch::sample(std::uint64_t sent, std::uint64_t total, bool underWay,
                             std::uint32_t tickMs) {
    if (!underWay || sent != sent_ || total != total_) {
        sent_ = sent;
        total_ = total;
        since_ = tickMs;
    }
    // Unsigned 32-bit difference: the true time also across the tick's wrap.
    stalled_ = underWay && static_cast<std::uint32_t>(tickMs - since_) >= kStallMs;
    return stalled_;
}

QString transferReadingText(const TransferReading& reading) {
    QString text = QString::number(reading.percent) + QStringLiteral(" %");
    if (reading.megabytesPerSecond) {
        const double rate = *reading.megabytesPerSecond;
        text += QStringLiteral("  \u00b7  ") + QString::number(rate, 'f', rate < 100.0 ? 1 : 0) +
                QStringLiteral(" MB/s");
    }
    return text;
}

// --- TransferBar --------------------------------------------------------------------------------

TransferBar::TransferBar(QWidget* parent) : QProgressBar(parent) {
    setRange(0, 100);
    setValue(0);
    setTextVisible(true);
    setAlignment(Qt::AlignCenter);
    setFont(segoeUi(9, Weight::Bold));
    // Dark text over a light fill stays readable on both sides of the fill's edge.
    setStyleSheet(
        QStringLiteral("QProgressBar { border: 1px solid %1; "
                       "background: white; color: black; }"
                       "QProgressBar::chunk { background: %2; }")
            .arg(design::cssRgb(colour::Heading), design::cssRgb(colour::LightSteelBlue)));
    showReading({});
}

void TransferBar::showReading(const TransferReading& reading) {
    text_ = transferReadingText(reading);
    setValue(reading.percent);
    update();  // the value may be unchanged while the text is not
}

}  // namespace ui::window
