// SPDX-License-Identifier: MIT
// Drawing at a device scale.
#include "platform/scaled_surface.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace zuv {
namespace {

// Scales each mapping on its way to the target, while mapping() goes on answering with the
// unscaled one; the constructor reads the target's own mapping first and sends it back through
// setMapping, so the scale holds from the start.
int64_t floorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

ScaledSurface::ScaledSurface(Surface& target, int64_t numerator, int64_t denominator)
    : ForwardingSurface(target), numerator_(numerator > 0 ? numerator : 1), denominator_(denominator > 0 ? denominator : 1) {
  logical_ = target.mapping();
  setMapping(logical_);
}

ScaledSurface::Scale ScaledSurface::fromDevicePixelRatio(double ratio) {
  // A ratio of 1.3 gives llround(5.2) = 5 quarters, and gcd(5, 4) = 1 leaves 5/4; NaN and
  // infinities become 1/1.
  const int64_t quarters = std::isfinite(ratio) ? std::llround(std::clamp(ratio, 1.0, 16.0) * 4) : 4;
  const int64_t common = std::gcd(quarters, int64_t(4));
  return {quarters / common, 4 / common};
}

void ScaledSurface::setMapping(const SurfaceMapping& mapping) {
  logical_ = mapping;
  // device = (world * n / d - origin) * p / q; the origin lands on a whole device pixel.
  SurfaceMapping device = mapping;
  device.numerator = mapping.numerator * numerator_;
  device.denominator = mapping.denominator * denominator_;
  // Plain division would round a negative origin towards zero: -5 at 5/4 is -25/4, which must
  // become -7, not -6.
  device.originX = floorDiv(mapping.originX * numerator_, denominator_);
  device.originY = floorDiv(mapping.originY * numerator_, denominator_);
  target().setMapping(device);
}

}  // namespace zuv
