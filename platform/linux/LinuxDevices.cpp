// Placeholder until the usblp backend lands: no interfaces, nothing opens, no notices.
#include "platform/linux/LinuxPlatform.h"

#include <cerrno>

namespace platform::linux_backend {

std::unique_ptr<InterfaceList> listPrinterInterfaces() { return nullptr; }

std::unique_ptr<Device> openDevice(std::u16string_view, Access, Error* error) {
    if (error != nullptr) {
        *error = {ENODEV, "No such device"};
    }
    return nullptr;
}

std::unique_ptr<DeviceWatcher> watchDevices() { return nullptr; }

}  // namespace platform::linux_backend
