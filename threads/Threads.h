// How this project runs work off the UI thread, and how such work reaches the UI thread again.
// There are exactly two ways, both here, and no third:
//
//  1. Slow or blocking work (a transfer, a wait for a printer, a pause, hashing the package) goes
//     to a BackgroundWorker. The UI thread starts it and waits in waitWhileBusy() (or hands a
//     one-off piece of work to BackgroundWorker::runAndWait()); while it waits it handles window
//     events, so the window stays responsive, and otherwise it sleeps. The worker writes its
//     results into plain data; the UI thread reads them once the wait has returned. The worker's
//     start and end order those accesses, so the data needs no lock of its own and no signal
//     carries it.
//
//  2. A worker that needs the UI thread (a dialog, the system error box) hands the call over with
//     callOnThreadAndWait(), or with ui::UIMessageChannel, which is built on it. The worker waits
//     until the call has returned on the UI thread; the call may read the worker's arguments and
//     write its results in place, as the caller's stack outlives it.
//
// Product code uses no other way to hand work or calls across threads: no QThread, no
// QtConcurrent, no QMetaObject::invokeMethod or signal connection that crosses threads, no
// std::thread or std::async of its own. (A queued call to an object on the calling thread itself,
// to run something later in the same thread, crosses nothing and is fine.) One piece of data does
// cross while a worker runs: the write counter (platform/WriteProgress.h), whose atomics the
// worker writes as the printer takes bytes and the UI thread's timer reads for the progress bar
// and the stall line; it carries counts only, never a call.
//
// Why: the tests run the threaded code under ThreadSanitizer, against Debian's Qt, which is not
// built with it. The sanitizer sees std::thread, std::mutex, std::condition_variable and atomics,
// but not Qt's own futex-based locks behind its event queue, QSemaphore and thread pool, so data
// handed over through those looks unsynchronised to it. Measured with the update run's two jobs
// (a worker writes plain data that the UI thread reads after the end; three workers hand calls
// with arguments and replies to the UI thread), Qt 6.4.2 from Debian 12, g++ 12, 20 runs each,
// reports in all runs (runs with any) without suppressions / with only Qt-internal ones
// (tests/threads/tsan_comparison/run.sh): QtConcurrent::run + QFutureWatcher 70 (20) / 21 (2);
// QThread::create + finished + wait() 40 (20) / 0; invokeMethod(Qt::BlockingQueuedConnection)
// 293 (20) / 180 (20), on the caller's argument and reply, this project's own data. A suppression
// that silences them all (any race with a Qt frame) also silenced a genuine race in work on a
// QThread in 20 runs of 20. The same jobs through BackgroundWorker and callOnThreadAndWait: 0
// reports in every run, under each suppression file; the genuine race in a BackgroundWorker's work
// is reported in every run. Both below order every access to shared data with primitives the
// sanitizer sees, and hand Qt nothing but a wake-up that carries no data.
#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <exception>
#include <functional>
#include <thread>

namespace threads {

// One piece of slow work on a background thread, with a busy state the UI thread waits on.
//
// The UI thread starts the worker and then waits for it with `waitWhileBusy()`, which handles
// window events as they come and otherwise sleeps in the event loop: the worker's end posts an
// event that wakes it. The window stays responsive and the wait costs next to no CPU, however long
// the work takes. Start and end of the worker order every access to the data both threads touch,
// so no lock is needed around it.
//
// The wake-up is an event the worker's end posts to this object, which lives on the UI thread: the
// same on every platform, and it wakes an event loop that sleeps in WaitForMoreEvents. The event
// carries nothing and is made, handled and deleted on the UI thread; the busy state (an atomic,
// released by the worker and acquired by the UI thread) and the join order the data, so
// ThreadSanitizer sees every synchronisation the data relies on.
class BackgroundWorker : public QObject {
    Q_OBJECT

public:
    using Work = std::function<void(int argument)>;

    BackgroundWorker(QString name, Work work, QObject* parent = nullptr);
    ~BackgroundWorker() override;

    const QString& name() const { return name_; }
    bool isBusy() const { return busy_.load(std::memory_order_acquire); }

    // Starts the work on its own thread. A worker runs one piece of work at a time: starting a
    // busy worker is refused (false).
    bool runWorkerAsync(int argument = 0);

    // Handles events until the work has ended; returns at once when the worker is idle.
    void waitWhileBusy();

    // Runs `work` on a fresh thread and waits for it as above: for pauses and other blocking calls
    // that must not freeze the window.
    static void runAndWait(const std::function<void()>& work);

signals:
    // Emitted on the UI thread after the work has ended.
    void runWorkerCompleted();

protected:
    bool event(QEvent* event) override;

private:
    void join();
    void onWake();

    QString name_;
    Work work_;
    std::thread thread_;
    std::atomic<bool> busy_{false};
};

// Runs `call` on the thread `context` lives in (the UI thread) and returns once it has returned;
// called on that thread itself, it calls straight through. That thread must be processing events
// (the UI thread does while it waits for a worker), and `context` must outlive the call. Calls
// from several threads at once each wait for their own; the calls of one thread run in the order
// it made them.
//
// The hand-over goes through a queue guarded by std::mutex and a condition variable; the queued
// Qt call that wakes the UI thread carries nothing. An exception leaving `call` is caught on the
// context's thread (none may cross Qt's event loop) and returned here, so the caller goes on and
// decides what to tell; null when the call returned normally.
std::exception_ptr callOnThreadAndWait(QObject* context, std::function<void()> call);

}  // namespace threads
