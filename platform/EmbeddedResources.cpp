#include "platform/EmbeddedResources.h"

#include <cstddef>

// The table entries are written by the build as ".long type, .long id, .quad begin, .quad end"
// (cmake/EmbedResource.cmake): the struct must have exactly that layout.
static_assert(sizeof(platform::EmbeddedResource) == 24);
static_assert(offsetof(platform::EmbeddedResource, id) == 4);
static_assert(offsetof(platform::EmbeddedResource, begin) == 8);
static_assert(offsetof(platform::EmbeddedResource, end) == 16);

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
