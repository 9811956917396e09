// A stand-in for the utility that the demo tests start in its place: it lists the printers through
// the real Linux backend and the printer layer, as the utility does, once at the start and again
// on every device-change notice, and prints each listing on one line for the test to read.
//
//   probe: listing 3 device(s); supported: PK66A10001@/dev/usb/lp0?bus=1&addr=2 PK66...
#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "BuildConstants.h"
#include "platform/Platform.h"
#include "printer/Printer.h"
#include "tools/umockdev/UsblpTestbed.h"

namespace {

std::string text(const PrinterString& s) {
    return platform::toUtf8(s.view());
}

void list() {
    USBPrinterClassDeviceInfo all;
    USBPrinterClassDeviceInfo supported;
    const std::int32_t n = Lib_EnumeratePrinterClassPnPDevices(&all);
    const std::int32_t m = Lib_GetSupportedPrinterDeviceInfo(FDU_PRODUCT_NAME, &supported, &all);
    std::string line = "probe: listing " + std::to_string(n) + " device(s);";
    for (std::int32_t i = 0; i < n; ++i) {
        line += " [" + text(all.ProductName[i]) + "]";
    }
    line += "; supported:";
    for (std::int32_t i = 0; i < m; ++i) {
        line += " " + text(supported.SerialNumber[i]) + "@" + text(supported.DevicePath[i]);
    }
    std::puts(line.c_str());
    std::fflush(stdout);
}

}  // namespace

int main() {
    // Never list a machine's real printers: only a child of the demo runs this.
    if (!vprinter::umockdevPreloadActive() || std::getenv("UMOCKDEV_DIR") == nullptr) {
        std::fputs("probe: not under a umockdev testbed; refusing to run\n", stderr);
        return 2;
    }
    // Watch first, then list: a change between the two is seen as a notice, never missed.
    auto watcher = platform::current().watchDevices();
    if (watcher == nullptr) {
        std::fputs("probe: no device-change notices\n", stderr);
        return 3;
    }
    list();
    std::puts("probe: ready");
    std::fflush(stdout);
    for (;;) {
        pollfd fd{watcher->waitHandle(), POLLIN, 0};
        if (poll(&fd, 1, -1) > 0 && watcher->drain()) {
            list();
        }
    }
}
