// Shared set-up of the printer-layer tests: a fake platform in place of the system and a clean
// printer layer (the layer's state is process-wide).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/fake/FakePlatform.h"
#include "printer/Printer.h"
#include "tests/support/printer_layer_reset.h"

namespace printer_test {

inline vprinter::Config PrinterConfig(std::string serial, int state = 0) {
    vprinter::Config config;
    config.identity.serial = std::move(serial);
    config.faults.stateCode = state;
    return config;
}

// A printer that answers exactly `id` to every identification request.
inline vprinter::Config PrinterWithId(std::string id) {
    vprinter::Config config;
    config.faults.idOverrides = {std::move(id)};
    return config;
}

inline std::u16string Ascii(std::string_view text) {
    return {text.begin(), text.end()};
}

class PrinterLayerTest : public ::testing::Test {
protected:
    void SetUp() override { ResetPrinterLayer(); }

    // Makes `path` the current device.
    void Use(const std::u16string& path) {
        Lib_SetUSBDeviceFilePath(0, {});
        Lib_SetUSBDeviceFilePath(1, path);
    }

    std::int32_t Enumerate() {
        return Lib_EnumeratePrinterClassPnPDevices(&gUSBPrinterClassDeviceInfo);
    }

    platform::FakePlatform fake;
    platform::ScopedPlatform scope{fake};
};

}  // namespace printer_test
