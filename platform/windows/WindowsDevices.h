// Pieces of the Windows platform that live in their own files.
#pragma once

#include <windows.h>

#include <memory>
#include <string_view>

#include "platform/Platform.h"

namespace platform::windows_backend {

// GUID_DEVINTERFACE_USBPRINT: the interface class the USB printer class driver registers.
inline constexpr GUID kPrinterInterfaceGuid = {
    0x28D78FAD, 0x5A12, 0x11D1, {0xAE, 0x5B, 0x00, 0x00, 0xF8, 0x03, 0xA8, 0xC2}};

// The present interfaces of one class, in the system's order (SetupAPI). Null when the set
// cannot be had.
std::unique_ptr<InterfaceList> listDeviceInterfaces(const GUID& interfaceClass);

std::unique_ptr<Device> openDevice(std::u16string_view path, Access access, Error* error);

}  // namespace platform::windows_backend
