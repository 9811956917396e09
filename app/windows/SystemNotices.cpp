#include "app/SystemNotices.h"

#include <QCoreApplication>
#include <QWinEventNotifier>

#include "app/windows/DeviceChangeFilter.h"

namespace app {

std::unique_ptr<QObject> notifyWhenReady(platform::WaitHandle handle,
                                         std::function<void()> onReady) {
    if (handle == nullptr) {
        return nullptr;
    }
    auto notifier = std::make_unique<QWinEventNotifier>(handle);
    QObject::connect(notifier.get(), &QWinEventNotifier::activated, notifier.get(),
                     [onReady = std::move(onReady)] { onReady(); });
    return notifier;
}

namespace {

// Installed on the application while it lives; QAbstractNativeEventFilter's own destructor would
// also take it off, but only from the main thread's dispatcher, where it was put.
class InstalledFilter final : public DeviceChangeFilter {
public:
    explicit InstalledFilter(std::function<void()> onChange)
        : DeviceChangeFilter(std::move(onChange)) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~InstalledFilter() override {
        if (QCoreApplication::instance() != nullptr) {
            QCoreApplication::instance()->removeNativeEventFilter(this);
        }
    }
};

}  // namespace

std::unique_ptr<QObject> watchDeviceMessages(std::function<void()> onChange) {
    if (QCoreApplication::instance() == nullptr) {
        return nullptr;
    }
    return std::make_unique<InstalledFilter>(std::move(onChange));
}

}  // namespace app
