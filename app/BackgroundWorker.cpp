#include "app/BackgroundWorker.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>

namespace app {

BackgroundWorker::BackgroundWorker(QString name, Work work, QObject* parent)
    : QObject(parent), name_(std::move(name)), work_(std::move(work)) {}

BackgroundWorker::~BackgroundWorker() { join(); }

bool BackgroundWorker::runWorkerAsync(int argument) {
    if (isBusy()) {
        return false;
    }
    join();
    busy_.store(true, std::memory_order_release);
    thread_ = std::thread([this, argument] {
        try {
            work_(argument);
        } catch (...) {
            // The work reports its own failures; nothing may escape a thread.
        }
        busy_.store(false, std::memory_order_release);
        // Wakes a waiting UI thread: this event arrives after the busy state has been cleared.
        QMetaObject::invokeMethod(this, [this] { emit runWorkerCompleted(); }, Qt::QueuedConnection);
    });
    return true;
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

}  // namespace app
