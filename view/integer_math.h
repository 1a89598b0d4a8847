// SPDX-License-Identifier: MIT
// Integer arithmetic of hit-testing and snapping: exact wide squares, a square root
// rounded to the nearest integer, and guarded truncating quotients.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace zuv {

using u128 = unsigned __int128;
using i128 = __int128;

// The square root of n rounded to the nearest integer (an integer's root is never
// exactly halfway, so the tie rule never applies).
inline uint64_t sqrtRounded(u128 n) {
  if (n < (u128(1) << 52)) {
    // Distances on the canvas: the estimate and its corrections in 64 bits.
    const int64_t m = int64_t(n);
    int64_t r = int64_t(std::sqrt(double(m)));
    while (r > 0 && r * r > m) --r;
    while ((r + 1) * (r + 1) <= m) ++r;
    return uint64_t(m - r * r > r ? r + 1 : r);
  }
  uint64_t r = uint64_t(std::sqrt(static_cast<long double>(n)));
  // Correct the floating estimate to floor(sqrt(n)).
  while (r > 0 && u128(r) * r > n) --r;
  while (u128(r + 1) * (r + 1) <= n) ++r;
  if (n - u128(r) * r > r) ++r;
  return r;
}

inline u128 square(i128 v) {
  const u128 m = v < 0 ? u128(-v) : u128(v);
  return m * m;
}

// The distance of (dx, dy) from the origin, rounded, and at least 1.
inline int64_t distanceAtLeastOne(int64_t dx, int64_t dy) {
  const uint64_t d = sqrtRounded(square(dx) + square(dy));
  return d == 0 ? 1 : int64_t(d);
}

// num / den truncated; a zero denominator gives 0 for a zero numerator and "very large"
// otherwise (the point is never inside a ring of zero size).
inline u128 quotientOrHuge(u128 num, u128 den) {
  if (den == 0) return num == 0 ? 0 : std::numeric_limits<uint64_t>::max();
  if ((num | den) >> 64 == 0) return uint64_t(num) / uint64_t(den);
  return num / den;
}

// a * b / c with C++'s truncating division, evaluated without overflow.
inline int64_t mulDivTrunc(int64_t a, int64_t b, int64_t c) {
  if (c == 0) return 0;
  // In 64 bits when the product fits (and the quotient cannot overflow).
  int64_t product;
  if (!__builtin_mul_overflow(a, b, &product) && c != -1) return product / c;
  const i128 q = i128(a) * b / c;
  if (q > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
  if (q < std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::min();
  return int64_t(q);
}

// Unsigned halving of a width or height field.
inline int64_t halfOf(int32_t size) { return int64_t(uint32_t(size) >> 1); }

inline int32_t narrow(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

}  // namespace zuv
