#include "ui/dialog/UiThreadCall.h"

#include "platform/Platform.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <condition_variable>
#include <exception>
#include <list>
#include <mutex>
#include <string>

namespace ui {

namespace {

struct PendingCall {
    std::function<void()> call;
    QThread* thread = nullptr;  // where it must run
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

void runPendingCalls() {
    while (PendingCall* pending = takeFor(QThread::currentThread())) {
        try {
            pending->call();
        } catch (const std::exception& e) {
            platform::current().showErrorBox(u"FDU Tool", platform::toUtf16(e.what()));
        } catch (...) {
            platform::current().showErrorBox(u"FDU Tool", u"Unknown error");
        }
        {
            const std::lock_guard lock(gMutex);
            pending->done = true;
        }
        gDone.notify_all();
    }
}

}  // namespace

void callOnThreadAndWait(QObject* context, std::function<void()> call) {
    PendingCall pending{std::move(call), context->thread(), false};
    {
        const std::lock_guard lock(gMutex);
        gPending.push_back(&pending);
    }
    // The queued call carries nothing: the work is taken from the guarded queue on arrival. A
    // call that an earlier delivery already ran finds the queue empty and does nothing.
    QMetaObject::invokeMethod(
        context, [] { runPendingCalls(); }, Qt::QueuedConnection);
    std::unique_lock lock(gMutex);
    gDone.wait(lock, [&] { return pending.done; });
}

}  // namespace ui
