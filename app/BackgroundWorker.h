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
#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <thread>

namespace app {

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

}  // namespace app
