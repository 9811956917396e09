// SHA-256 (FIPS 180-4), streaming: the digest the package is recorded with when it is embedded,
// checked before a run sends anything, and what a virtual printer computes over what it received.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

class Sha256 {
public:
    using Digest = std::array<std::uint8_t, 32>;

    Sha256() { reset(); }
    void reset();
    void update(std::span<const std::uint8_t> bytes);
    Digest finish();  // the digest of everything since the last reset; resets afterwards

    static Digest of(std::span<const std::uint8_t> bytes);

private:
    void block(const std::uint8_t* p);

    std::array<std::uint32_t, 8> h_{};
    std::array<std::uint8_t, 64> buf_{};
    std::size_t used_ = 0;
    std::uint64_t length_ = 0;
};

}  // namespace platform
