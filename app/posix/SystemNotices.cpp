#include "app/SystemNotices.h"

#include <QSocketNotifier>

namespace app {

std::unique_ptr<QObject> notifyWhenReady(platform::WaitHandle handle,
                                         std::function<void()> onReady) {
    if (handle < 0) {
        return nullptr;
    }
    auto notifier = std::make_unique<QSocketNotifier>(handle, QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(),
                     [onReady = std::move(onReady)] { onReady(); });
    return notifier;
}

// udev's monitor is the only source: no window ever hears of devices.
std::unique_ptr<QObject> watchDeviceMessages(std::function<void()>) {
    return nullptr;
}

}  // namespace app
