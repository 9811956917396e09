// The progress of one firmware transfer as the progress page shows it: a percentage that never
// goes back and never passes 100, and the throughput of the last few seconds in MB/s. The meter
// is plain arithmetic on (bytes sent, total, millisecond tick) samples; the bar shows its reading.
#pragma once

#include <QProgressBar>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace ui::window {

struct TransferReading {
    int percent = 0;                           // 0 to 100, whole percent reached
    std::optional<double> megabytesPerSecond;  // 10^6 bytes per second; none until measurable
};

class TransferMeter {
public:
    // Throughput is measured over about this span of the most recent samples...
    static constexpr std::uint32_t kRateWindowMs = 3000;
    // ...and only once the samples span at least this much time: a figure taken over a few
    // milliseconds says nothing.
    static constexpr std::uint32_t kMinRateSpanMs = 500;

    // A new transfer begins at `tickMs`: 0 %, no throughput yet.
    void start(std::uint32_t tickMs);

    // One look at the transfer: `sent` of `total` bytes at `tickMs` (the 32-bit millisecond tick,
    // which may wrap between samples). A reading that would go back (a stale counter, a total
    // that is not known yet) keeps the percentage where it was; `sent` beyond `total` counts as
    // all of it.
    const TransferReading& sample(std::uint64_t sent, std::uint64_t total, std::uint32_t tickMs);

    const TransferReading& reading() const { return reading_; }

private:
    struct Point {
        std::uint64_t atMs = 0;  // since start(), unwrapped
        std::uint64_t sent = 0;
    };
    static constexpr std::size_t kPoints = 64;

    TransferReading reading_;
    std::uint32_t lastTick_ = 0;
    std::uint64_t elapsedMs_ = 0;
    std::uint64_t sent_ = 0;
    std::array<Point, kPoints> points_{};
    std::size_t first_ = 0;  // oldest point in the ring
    std::size_t count_ = 0;
};

// Whether the printer being written to has stopped taking data: a write is under way (see
// platform::WriteCounter) and its count has not moved for kStallMs on the platform's tick.
// The design gives the writes no time limit, so this only tells; it never ends a write.
class WriteStallWatch {
public:
    static constexpr std::uint32_t kStallMs = 15000;

    // Watching begins at `tickMs`, with nothing seen yet.
    void start(std::uint32_t tickMs);
    // One look: `sent` of `total` bytes, `underWay` or not, at `tickMs` (the 32-bit tick, which
    // may wrap). True while the printer is stalled. Any change of the counts, and a moment with no
    // write under way, start the count afresh.
    bool sample(std::uint64_t sent, std::uint64_t total, bool underWay, std::uint32_t tickMs);
    bool stalled() const { return stalled_; }

private:
    std::uint64_t sent_ = 0;
    std::uint64_t total_ = 0;
    std::uint32_t since_ = 0;  // tick of the last change
    bool stalled_ = false;
};

// "47 %" or "47 %  ·  11.2 MB/s".
QString transferReadingText(const TransferReading& reading);

// The bar beside the step label while a package goes out: the percentage as its value, the
// percentage and throughput as its text (also its accessible value).
class TransferBar : public QProgressBar {
    Q_OBJECT
public:
    explicit TransferBar(QWidget* parent = nullptr);

    void showReading(const TransferReading& reading);
    // The text shown in the bar, taken as it is (no "%p" placeholders).
    QString text() const override { return text_; }

private:
    QString text_;
};

}  // namespace ui::window
