#include "app/windows/DeviceChangeFilter.h"

#include <windows.h>
// After windows.h, which it needs.
#include <dbt.h>

#include <QByteArray>
#include <QMetaObject>

namespace app {

DeviceChangeFilter::DeviceChangeFilter(std::function<void()> onChange, QObject* parent)
    : QObject(parent), onChange_(std::move(onChange)) {}

bool DeviceChangeFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    // The messages of the application's windows; a broadcast is never a thread message.
    if (eventType != "windows_generic_MSG" || message == nullptr) {
        return false;
    }
    const auto* msg = static_cast<const MSG*>(message);
    if (msg->message != WM_DEVICECHANGE || msg->wParam != DBT_DEVNODES_CHANGED) {
        return false;
    }
    // One plug brings a burst of these (a message per device node, and one per top-level window
    // of ours): they become one notice, delivered once the burst has been taken off the queue.
    // Queued on this object, so that a notice still pending when the filter goes is dropped. The
    // filter runs on the UI thread, where this object lives: the queued call only defers work on
    // the same thread and crosses none (threads/Threads.h).
    if (!pending_) {
        pending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                pending_ = false;
                if (onChange_) {
                    onChange_();
                }
            },
            Qt::QueuedConnection);
    }
    // Not consumed: the window's own handling of the message stays as it was.
    return false;
}

}  // namespace app
