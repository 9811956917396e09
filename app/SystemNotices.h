// The operating system's side of the device-change notices, one implementation per system
// (app/posix/, app/windows/), chosen by the build: the rest of the workflow stays the same source
// everywhere.
#pragma once

#include <QObject>

#include <functional>
#include <memory>

#include "platform/Platform.h"

namespace app {

// Calls `onReady` on the calling thread's event loop each time `handle` is ready: a descriptor
// that has become readable, or an event object that has become signalled. The returned object
// watches for as long as it lives; null when the handle cannot be watched.
std::unique_ptr<QObject> notifyWhenReady(platform::WaitHandle handle,
                                         std::function<void()> onReady);

// The system's own device-change messages to the application's windows, where it sends them
// (Windows: WM_DEVICECHANGE with DBT_DEVNODES_CHANGED), as calls of `onChange` on the UI thread;
// null where the system has none (the platform's watcher is all there is).
std::unique_ptr<QObject> watchDeviceMessages(std::function<void()> onChange);

}  // namespace app
