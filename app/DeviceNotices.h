// Device-change notices on the user-interface thread. The platform's watcher hands out a file
// descriptor that becomes readable when devices may have changed; a QSocketNotifier turns that into
// an event of the UI thread, and the watcher's drain() says whether a printer-class interface came
// or went. Each such change is passed on once, as the window's device-change notice.
#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace platform {
class DeviceWatcher;
}

namespace app {

class DeviceNoticeSource : public QObject {
    Q_OBJECT

public:
    // Watches the process-wide platform's devices; `onChange` runs on this object's thread.
    // Without a watcher (the platform offers none, and this is no Windows build, whose notices are
    // window messages) nothing is ever delivered: see isWatching().
    explicit DeviceNoticeSource(std::function<void()> onChange, QObject* parent = nullptr);
    ~DeviceNoticeSource() override;

    bool isWatching() const { return notifier_ != nullptr || nativeFilter_ != nullptr; }

private:
    void onReadable();

    std::function<void()> onChange_;
    std::unique_ptr<platform::DeviceWatcher> watcher_;
    std::unique_ptr<QSocketNotifier> notifier_;
    // Windows only: device-change messages instead of a descriptor (app/windows/).
    std::unique_ptr<QObject> nativeFilter_;
};

}  // namespace app
