#include "threads/Threads.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <condition_variable>
#include <list>
#include <mutex>

namespace threads {

namespace {

struct PendingCall {
    std::function<void()> call;
    QThread* thread = nullptr;  // where it must run
    std::exception_ptr failure;
    bool done = false;
};

std::mutex gMutex;
std::condition_variable gDone;
std::list<PendingCall*> gPending;  // each lives on its waiting caller's stack

PendingCall* takeFor(QThread* thread) {
    const std::lock_guard lock(gMutex);
    for (auto it = gPending.begin(); it != gPending.end(); ++it) {
        if ((*it)->thread == thread) {
            PendingCall* call = *it;
            gPending.erase(it);
            return call;
        }
    }
    return nullptr;
}

std::exception_ptr runCaught(const std::function<void()>& call) {
    try {
        call();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

void runPendingCalls() {
    while (PendingCall* pending = takeFor(QThread::currentThread())) {
        std::exception_ptr failure = runCaught(pending->call);
        {
            const std::lock_guard lock(gMutex);
            pending->failure = std::move(failure);
            pending->done = true;
        }
        gDone.notify_all();
    }
}

}  // namespace

std::exception_ptr callOnThreadAndWait(QObject* context, std::function<void()> call) {
    if (QThread::currentThread() == context->thread()) {
        return runCaught(call);
    }
    PendingCall pending{std::move(call), context->thread(), nullptr, false};
    std::unique_lock lock(gMutex);
    gPending.push_back(&pending);
    // The queued call carries nothing: the work is taken from the guarded queue on arrival. A
    // call that an earlier delivery already ran finds the queue empty and does nothing.
    // Posted with the lock held: Qt makes the queued call here and deletes it on the context's
    // thread once it has run, and that run always takes the lock first. So the lock orders the
    // making and the deleting for ThreadSanitizer too, even for a call that finds the queue
    // empty; Qt's own queue, which the sanitizer cannot see, does not have to.
    QMetaObject::invokeMethod(
        context, [] { runPendingCalls(); }, Qt::QueuedConnection);
    gDone.wait(lock, [&] { return pending.done; });
    return pending.failure;
}

}  // namespace threads
