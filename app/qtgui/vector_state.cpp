// SPDX-License-Identifier: MIT
// Clearing the vector registers' upper halves.
#include "app/qtgui/vector_state.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace zuv {

#if defined(__x86_64__) || defined(__i386__)
namespace {

[[gnu::target("avx")]] void zeroUpper() { _mm256_zeroupper(); }

}  // namespace

void clearUpperVectorState() {
  static const bool hasAvx = __builtin_cpu_supports("avx");
  if (hasAvx) zeroUpper();
}
#else
void clearUpperVectorState() {}
#endif

}  // namespace zuv
