// The table of resources linked into an executable. Each embedded block adds one entry to the
// `zz_resources` section (see cmake/EmbedResource.cmake); the linker gathers the entries and
// provides the bounds of the section.
#pragma once

#include <cstdint>
#include <span>

namespace platform {

struct EmbeddedResource {
    std::uint32_t type;
    std::uint32_t id;
    const std::uint8_t* begin;
    const std::uint8_t* end;
};

// Every entry linked into this executable (empty when nothing was embedded).
std::span<const EmbeddedResource> embeddedResources();

}  // namespace platform
