// The Windows platform: SetupAPI for the printer-class interfaces, CreateFileW/DeviceIoControl/
// ReadFile/WriteFile for the devices, GetTickCount and Sleep for time, the module's own RCDATA
// resources, and MessageBoxW as the error box until the window installs its own.
//
// The class is visible so that tests can run the real calls with one step bent (another resource
// id, say); the program only ever reaches it through platform::native().
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/Platform.h"

namespace platform::windows_backend {

class WindowsPlatform : public Platform {
public:
    // Installs MessageBoxW (no owner, error icon, one OK button) as the error box.
    WindowsPlatform();

    std::uint32_t tickMs() override;
    void sleepMs(std::uint32_t ms) override;

    std::unique_ptr<InterfaceList> listPrinterInterfaces() override;
    std::unique_ptr<Device> openDevice(std::u16string_view path, Access access,
                                       Error* error) override;
    // Null: on Windows the notice is WM_DEVICECHANGE (DBT_DEVNODES_CHANGED), which reaches the
    // window's own message loop, not a descriptor (see app/windows/DeviceChangeFilter.h).
    std::unique_ptr<DeviceWatcher> watchDevices() override;

    ModuleHandle ownModule() override;
    ResourceHandle findResource(ModuleHandle module, int type, int id) override;
    ResourceHandle loadResource(ModuleHandle module, ResourceHandle found) override;
    std::size_t sizeofResource(ModuleHandle module, ResourceHandle found) override;
    const std::uint8_t* lockResource(ResourceHandle loaded) override;
    void freeResource(ResourceHandle loaded) override;
};

}  // namespace platform::windows_backend
