// Running a call on the thread of a QObject (the UI thread) and waiting for it, for background
// workers that must show something. The hand-over goes through a queue guarded by std::mutex and
// a condition variable rather than through the data of a queued Qt call, so that the order of
// every access is visible to ThreadSanitizer as well as real.
#pragma once

#include <functional>

class QObject;

namespace ui {

// Runs `call` on the thread `context` lives in and returns once it has returned. The caller must
// not be on that thread (it would wait for itself), that thread must be processing events, and
// `context` must outlive the call. An exception leaving `call` is swallowed on the UI thread
// (after a last-resort report) and the caller goes on.
void callOnThreadAndWait(QObject* context, std::function<void()> call);

}  // namespace ui
