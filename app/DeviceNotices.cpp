#include "app/DeviceNotices.h"

#include "app/SystemNotices.h"
#include "platform/Platform.h"

namespace app {

DeviceNoticeSource::DeviceNoticeSource(std::function<void()> onChange, QObject* parent)
    : QObject(parent),
      onChange_(std::move(onChange)),
      watcher_(platform::current().watchDevices()) {
    if (watcher_) {
        notifier_ = notifyWhenReady(watcher_->waitHandle(), [this] { onReady(); });
    }
    if (!notifier_) {
        systemMessages_ = watchDeviceMessages([this] {
            if (onChange_) {
                onChange_();
            }
        });
    }
}

// The notifier goes first: it must not outlive the handle the watcher owns.
DeviceNoticeSource::~DeviceNoticeSource() {
    notifier_.reset();
    systemMessages_.reset();
}

void DeviceNoticeSource::onReady() {
    // drain() consumes everything pending, so the notifier does not fire again for old news; a
    // burst of changes (a printer's several interfaces) becomes one notice.
    if (watcher_->drain() && onChange_) {
        onChange_();
    }
}

}  // namespace app
