// Restarting a test process under umockdev's preload library.
#include <link.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/umockdev/UsblpTestbed.h"

namespace vprinter {
namespace {

// A sanitizer runtime must come first in LD_PRELOAD, or it refuses to start.
int findSanitizer(dl_phdr_info* info, size_t, void* data) {
    const std::string_view name = info->dlpi_name != nullptr ? info->dlpi_name : "";
    const std::string_view base = name.substr(name.find_last_of('/') + 1);
    if (base.starts_with("libasan.so") || base.starts_with("libtsan.so") ||
        base.starts_with("libubsan.so")) {
        *static_cast<std::string*>(data) = std::string(name);
        return 1;
    }
    return 0;
}

int findPreload(dl_phdr_info* info, size_t, void*) {
    const std::string_view name = info->dlpi_name != nullptr ? info->dlpi_name : "";
    return name.find("libumockdev-preload.so") != std::string_view::npos ? 1 : 0;
}

}  // namespace

// umockdev_in_mock_environment() answers true only once a testbed exists (and caches its first
// answer), so the loaded objects are asked instead.
bool umockdevPreloadActive() {
    return dl_iterate_phdr(&findPreload, nullptr) != 0;
}

void ensureUmockdevPreload(char** argv) {
    if (umockdevPreloadActive()) {
        return;
    }
    if (std::getenv("ZZ_UMOCKDEV_REEXEC") != nullptr) {
        std::fprintf(stderr, "libumockdev-preload.so.0 did not load; is umockdev installed?\n");
        std::exit(1);
    }
    std::string sanitizer;
    dl_iterate_phdr(&findSanitizer, &sanitizer);
    std::string preload = "libumockdev-preload.so.0";
    if (!sanitizer.empty()) {
        preload = sanitizer + ":" + preload;
    }
    if (const char* existing = std::getenv("LD_PRELOAD"); existing != nullptr && *existing) {
        preload += ":";
        preload += existing;
    }
    if (sanitizer.find("libtsan") != std::string::npos) {
        // GLib's and umockdev's own threads are invisible to ThreadSanitizer: see tests/tsan.supp.
        std::string options =
            std::getenv("TSAN_OPTIONS") != nullptr ? std::getenv("TSAN_OPTIONS") : "";
        if (options.find("suppressions=") == std::string::npos) {
            options +=
                std::string(options.empty() ? "" : " ") + "suppressions=" ZZ_TSAN_SUPPRESSIONS;
            setenv("TSAN_OPTIONS", options.c_str(), 1);
        }
    }
    setenv("LD_PRELOAD", preload.c_str(), 1);
    setenv("ZZ_UMOCKDEV_REEXEC", "1", 1);
    execv("/proc/self/exe", argv);
    std::perror("execv /proc/self/exe");
    std::exit(1);
}

}  // namespace vprinter
