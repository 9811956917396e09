// Waiting: the CPU time the UI thread spends while a worker runs, with the utility's wait
// (threads::BackgroundWorker::waitWhileBusy, which sleeps in the event loop until the worker's end
// wakes it) against a pump loop that spins on processEvents() until the worker is done.
#include <QApplication>
#include <QWidget>

#include <cstdio>

#include "threads/Threads.h"
#include "bench/Bench.h"
#include "bench/Metrics.h"
#include "platform/Platform.h"

namespace bench {

namespace {
constexpr std::uint32_t kOursWaitMs = 20000;  // the worker's 20 s, three times
constexpr std::uint32_t kSpinWaitMs = 2000;   // a spinning loop's share shows within 2 s
constexpr int kRuns = 3;
}  // namespace

int waitMetric(char** argv, bool ours) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int argc = 1;
    QApplication app(argc, argv);
    // A shown window, as while the utility waits for its workers.
    QWidget window;
    window.resize(640, 480);
    window.show();
    QCoreApplication::processEvents();

    const std::uint32_t waitMs = ours ? kOursWaitMs : kSpinWaitMs;
    for (int run = 0; run < kRuns; ++run) {
        threads::BackgroundWorker worker(QStringLiteral("bench"),
                                         [waitMs](int) { platform::native().sleepMs(waitMs); });
        const double wall0 = monotonicMs();
        const double cpu0 = threadCpuMs();
        worker.runWorkerAsync();
        if (ours) {
            worker.waitWhileBusy();
        } else {
            while (worker.isBusy()) {
                QCoreApplication::processEvents();
            }
            worker.waitWhileBusy();  // joins the finished thread
        }
        const double cpu = threadCpuMs() - cpu0;
        const double wall = monotonicMs() - wall0;
        sample(ours ? "wait.ours" : "wait.spin", 100.0 * cpu / wall);
        std::fprintf(stderr, "wait %s: %.1f ms CPU in %.0f ms\n", ours ? "ours" : "spin", cpu,
                     wall);
    }
    return 0;
}

}  // namespace bench
