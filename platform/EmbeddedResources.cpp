#include "platform/EmbeddedResources.h"

// GNU ld defines these for a section whose name is a C identifier; weak, so that an executable
// without any embedded resource still links and simply has none.
extern "C" {
extern const platform::EmbeddedResource __start_zz_resources[] __attribute__((weak));
extern const platform::EmbeddedResource __stop_zz_resources[] __attribute__((weak));
}

namespace platform {

std::span<const EmbeddedResource> embeddedResources() {
    if (__start_zz_resources == nullptr || __stop_zz_resources == nullptr) {
        return {};
    }
    return {__start_zz_resources, __stop_zz_resources};
}

}  // namespace platform
