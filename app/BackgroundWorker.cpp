#include "app/BackgroundWorker.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <cerrno>
#include <stdexcept>
#include <string>

namespace app {

BackgroundWorker::BackgroundWorker(QString name, Work work, QObject* parent)
    : QObject(parent), name_(std::move(name)), work_(std::move(work)) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::runtime_error("Cannot create the wake-up pipe of a background worker");
    }
    wakeRead_ = fds[0];
    wakeWrite_ = fds[1];
    wakeNotifier_ = new QSocketNotifier(wakeRead_, QSocketNotifier::Read, this);
    connect(wakeNotifier_, &QSocketNotifier::activated, this, &BackgroundWorker::onWake);
}

BackgroundWorker::~BackgroundWorker() {
    join();
    delete wakeNotifier_;
    ::close(wakeRead_);
    ::close(wakeWrite_);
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
    thread_ = std::thread([this, argument, threadName = std::move(threadName)] {
#ifdef __linux__
        pthread_setname_np(pthread_self(), threadName.c_str());
#endif
        try {
            work_(argument);
        } catch (...) {
            // The work reports its own failures; nothing may escape a thread.
        }
        busy_.store(false, std::memory_order_release);
        // Wakes a waiting UI thread; the byte is written after the busy state has been cleared.
        const char byte = 1;
        while (::write(wakeWrite_, &byte, 1) < 0 && errno == EINTR) {
        }
    });
    return true;
}

void BackgroundWorker::onWake() {
    char bytes[16];
    while (::read(wakeRead_, bytes, sizeof bytes) > 0) {
    }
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

}  // namespace app
