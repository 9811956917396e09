#include "app/DeviceNotices.h"

#include <QSocketNotifier>

#include "platform/Platform.h"

#ifdef Q_OS_WIN
#include <QCoreApplication>

#include "app/windows/DeviceChangeFilter.h"
#endif

namespace app {

DeviceNoticeSource::DeviceNoticeSource(std::function<void()> onChange, QObject* parent)
    : QObject(parent),
      onChange_(std::move(onChange)),
      watcher_(platform::current().watchDevices()) {
    if (watcher_ && watcher_->fd() >= 0) {
        notifier_ = std::make_unique<QSocketNotifier>(watcher_->fd(), QSocketNotifier::Read);
        connect(notifier_.get(), &QSocketNotifier::activated, this,
                &DeviceNoticeSource::onReadable);
    }
#ifdef Q_OS_WIN
    // No descriptor on Windows: the notice is a message to the application's windows.
    if (!notifier_ && QCoreApplication::instance() != nullptr) {
        auto filter = std::make_unique<DeviceChangeFilter>(onChange_);
        QCoreApplication::instance()->installNativeEventFilter(filter.get());
        nativeFilter_ = std::move(filter);
    }
#endif
}

// The notifier goes first: it must not outlive the descriptor the watcher owns.
DeviceNoticeSource::~DeviceNoticeSource() {
    notifier_.reset();
#ifdef Q_OS_WIN
    if (nativeFilter_ && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(
            static_cast<DeviceChangeFilter*>(nativeFilter_.get()));
    }
#endif
}

void DeviceNoticeSource::onReadable() {
    // drain() consumes everything pending, so the notifier does not fire again for old news; a
    // burst of changes (a printer's several interfaces) becomes one notice.
    if (watcher_->drain() && onChange_) {
        onChange_();
    }
}

}  // namespace app
