// A double as a key of the flat hash tables (the survey's, the families' index, the labels'
// obstacles), and the one multiplication that spreads a key's bits over a slot number.
#pragma once

#include <bit>
#include <cstdint>

namespace families {

// The bits of a key, +0 for -0 (-0 + 0 is +0): doubles equal as they compare are one key.
inline std::uint64_t keyBitsOf(double value) { return std::bit_cast<std::uint64_t>(value + 0.0); }

// 2^64 divided by the golden ratio: the high bits of a product by it depend on every bit of the
// other factor, so that the doubles of Singles, whose low 29 bits are all 0, spread as well as any.
inline constexpr std::uint64_t goldenMultiplier = 0x9e3779b97f4a7c15;

}  // namespace families
