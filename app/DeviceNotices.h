// Device-change notices on the user-interface thread. The platform's watcher hands out a wait
// handle that becomes ready when devices may have changed; the system's notifier for it turns that
// into an event of the UI thread, and the watcher's drain() says whether a printer-class interface
// came or went. Where the platform has no watcher (the Windows backend), the system's own
// device-change messages to the window are the notice. Each change is passed on once, as the
// window's device-change notice.
#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace platform {
class DeviceWatcher;
}

namespace app {

class DeviceNoticeSource : public QObject {
    Q_OBJECT

public:
    // Watches the process-wide platform's devices; `onChange` runs on this object's thread.
    // Without a watcher and without device messages from the system nothing is ever delivered:
    // see isWatching().
    explicit DeviceNoticeSource(std::function<void()> onChange, QObject* parent = nullptr);
    ~DeviceNoticeSource() override;

    bool isWatching() const { return notifier_ != nullptr || systemMessages_ != nullptr; }

private:
    void onReady();

    std::function<void()> onChange_;
    std::unique_ptr<platform::DeviceWatcher> watcher_;
    std::unique_ptr<QObject> notifier_;
    std::unique_ptr<QObject> systemMessages_;
};

}  // namespace app
