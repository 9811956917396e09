// Pieces of the Linux platform that live in their own files.
#pragma once

#include "platform/Platform.h"

namespace platform::linux_backend {

std::unique_ptr<InterfaceList> listPrinterInterfaces();
std::unique_ptr<Device> openDevice(std::u16string_view path, Access access, Error* error);
std::unique_ptr<DeviceWatcher> watchDevices();

}  // namespace platform::linux_backend
