// A UTF-16 string of fixed capacity that lives in place (no allocation) and cannot overflow: every
// write is bounded by the capacity and leaves the text terminated, so a too-long input is cut,
// never written past the end. The printer table and the identification buffers are made of these.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

template <std::size_t N>
class FixedU16String {
    static_assert(N >= 1, "room for the terminator");

public:
    static constexpr std::size_t kCapacity = N - 1;  // characters of text, terminator excluded

    // Every character zero, as the table's clear wants it.
    void clear() { chars_.fill(0); }

    // Copies at most kCapacity characters of `text` and terminates; returns the count copied.
    // The text ends at its first NUL, like the C strings this type replaces.
    // `text` may be this string's own text (or a tail of it).
    std::size_t assign(std::u16string_view text) { return appendAt(0, text); }

    // Bytes taken one byte per character (device texts are ASCII in practice).
    std::size_t assignBytes(std::span<const std::uint8_t> bytes) {
        clear();
        const std::size_t n = std::min(bytes.size(), kCapacity);
        for (std::size_t i = 0; i < n; ++i) {
            if (bytes[i] == 0) {
                return i;
            }
            chars_[i] = static_cast<char16_t>(bytes[i]);
        }
        return n;
    }

    // Appends what fits; returns the count appended.
    std::size_t append(std::u16string_view text) { return appendAt(size(), text); }

    std::size_t size() const {
        // chars_[kCapacity] is always zero, so this stops inside the array.
        return static_cast<std::size_t>(std::find(chars_.begin(), chars_.end(), u'\0') -
                                        chars_.begin());
    }
    bool empty() const { return chars_[0] == 0; }
    std::u16string_view view() const { return {chars_.data(), size()}; }
    const char16_t* c_str() const { return chars_.data(); }
    operator std::u16string_view() const { return view(); }  // NOLINT: reads like a string

    friend bool operator==(const FixedU16String& a, std::u16string_view b) { return a.view() == b; }

private:
    std::size_t appendAt(std::size_t at, std::u16string_view text) {
        const std::size_t room = kCapacity - at;
        std::size_t n = 0;
        while (n < text.size() && n < room && text[n] != 0) {
            chars_[at + n] = text[n];
            ++n;
        }
        std::fill(chars_.begin() + static_cast<std::ptrdiff_t>(at + n), chars_.end(), u'\0');
        return n;
    }

    std::array<char16_t, N> chars_{};
};
