#include "app/DeviceNotices.h"

#include <QSocketNotifier>

#include "platform/Platform.h"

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
}

// The notifier goes first: it must not outlive the descriptor the watcher owns.
DeviceNoticeSource::~DeviceNoticeSource() {
    notifier_.reset();
}

void DeviceNoticeSource::onReadable() {
    // drain() consumes everything pending, so the notifier does not fire again for old news; a
    // burst of changes (a printer's several interfaces) becomes one notice.
    if (watcher_->drain() && onChange_) {
        onChange_();
    }
}

}  // namespace app
