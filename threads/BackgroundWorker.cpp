#include "threads/Threads.h"

#ifdef __linux__
#include <pthread.h>
#endif

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>

#include <memory>
#include <string>

namespace threads {

namespace {

// The worker's end, posted to the worker object on the UI thread.
const QEvent::Type kWorkEnded = static_cast<QEvent::Type>(QEvent::registerEventType());

}  // namespace

BackgroundWorker::BackgroundWorker(QString name, Work work, QObject* parent)
    : QObject(parent), name_(std::move(name)), work_(std::move(work)) {}

// Joining first: the thread's last act is posting to this object. QObject's destructor then drops
// a wake-up still in the queue.
BackgroundWorker::~BackgroundWorker() {
    join();
}

bool BackgroundWorker::runWorkerAsync(int argument) {
    if (isBusy()) {
        return false;
    }
    join();
    busy_.store(true, std::memory_order_release);
    // The thread carries the worker's name (cut to the system's 15 bytes), for debuggers, top -H
    // and sanitizer reports.
    std::string threadName = name_.toUtf8().left(15).toStdString();
    // The wake-up is made here, on the UI thread, which also handles and deletes it: the worker
    // only hands it to Qt. An event made on the worker would be read on the UI thread behind
    // Qt's own locks, which ThreadSanitizer cannot see.
    auto ended = std::make_unique<QEvent>(kWorkEnded);
    thread_ = std::thread(
        [this, argument, threadName = std::move(threadName), ended = std::move(ended)]() mutable {
#ifdef __linux__
            pthread_setname_np(pthread_self(), threadName.c_str());
#endif
            try {
                work_(argument);
            } catch (...) {
                // The work reports its own failures; nothing may escape a thread.
            }
            busy_.store(false, std::memory_order_release);
            // Wakes a waiting UI thread; posted after the busy state has been cleared, so the woken
            // thread finds the work ended.
            QCoreApplication::postEvent(this, ended.release());
        });
    return true;
}

bool BackgroundWorker::event(QEvent* event) {
    if (event->type() == kWorkEnded) {
        onWake();
        return true;
    }
    return QObject::event(event);
}

void BackgroundWorker::onWake() {
    // A wake-up that arrives after the worker was started again belongs to the earlier run.
    if (!isBusy()) {
        join();
        emit runWorkerCompleted();
    }
}

void BackgroundWorker::waitWhileBusy() {
    while (isBusy()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    join();
}

void BackgroundWorker::join() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

void BackgroundWorker::runAndWait(const std::function<void()>& work) {
    BackgroundWorker worker(QStringLiteral("wait"), [&work](int) { work(); });
    worker.runWorkerAsync();
    worker.waitWhileBusy();
}

}  // namespace threads
