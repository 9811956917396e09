// The device-change notice of a Windows build of the window. Windows broadcasts WM_DEVICECHANGE
// with DBT_DEVNODES_CHANGED to every top-level window whenever a device node arrives or leaves; no
// descriptor becomes readable (the platform's watchDevices() is null on Windows). Installed on the
// application with QCoreApplication::installNativeEventFilter(), this filter turns those messages
// into calls of `onChange` on the user-interface thread. DeviceNoticeSource installs it (through
// watchDeviceMessages()) when the platform offers no watcher.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <functional>

namespace app {

class DeviceChangeFilter : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit DeviceChangeFilter(std::function<void()> onChange, QObject* parent = nullptr);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::function<void()> onChange_;
    bool pending_ = false;
};

}  // namespace app
