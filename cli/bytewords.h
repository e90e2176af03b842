// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>
#include <cstring>

// Eight bytes of text at a time, for the reader's, the writer's and the site table's scans.
namespace k52::screen::words {

inline constexpr std::uint64_t kOnes = 0x0101010101010101;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080;

// The bytes at `p` as a word, in the machine's byte order.
template <typename Word> Word load(const char* p) {
    Word word = 0;
    std::memcpy(&word, p, sizeof word);
    return word;
}

template <typename Word> void store(char* p, Word word) {
    std::memcpy(p, &word, sizeof word);
}

// The high bit of every byte of `x` below `limit` (at most 0x80), possibly also of bytes just
// above such a byte: a test of whether there is any, not of where. A limit of 1 finds zero bytes.
constexpr std::uint64_t lowBytes(std::uint64_t x, unsigned char limit) {
    return (x - kOnes * limit) & ~x & kHighBits;
}

} // namespace k52::screen::words
