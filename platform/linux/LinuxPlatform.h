// Pieces of the Linux platform that live in their own files.
#pragma once

#include "platform/Platform.h"

namespace platform::linux_backend {

std::unique_ptr<InterfaceList> listPrinterInterfaces();
std::unique_ptr<Device> openDevice(std::u16string_view path, Access access, Error* error);
std::unique_ptr<DeviceWatcher> watchDevices();

// Writes every byte through a blocking descriptor: retries after EINTR and short writes, and
// fails with the system's error, or EIO for a write that takes nothing. The usblp device's
// write; the transfer benchmark writes to plain files and FIFOs with it.
bool writeAllBlocking(int fd, std::span<const std::uint8_t> bytes, Error* error);

}  // namespace platform::linux_backend
