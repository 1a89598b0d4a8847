// SPDX-License-Identifier: MIT
// A surface that draws on another one at a device scale (a high-resolution screen's device
// pixels per logical pixel): every mapping set on it reaches the target multiplied by the
// scale, so the picture has the scale's resolution while its callers keep working in the
// logical pixels of the view.
#pragma once

#include <cstdint>

#include "platform/forwarding_surface.h"

namespace zuv {

// Only the mapping is scaled; the frame strip keeps its frame pixels.
class ScaledSurface : public ForwardingSurface {
 public:
  // Device pixels per logical pixel: numerator / denominator, both positive.
  ScaledSurface(Surface& target, int64_t numerator, int64_t denominator);

  // The scale of a device pixel ratio, in quarters (1.25 is 5/4, 2 is 2/1); at least 1.
  struct Scale {
    int64_t numerator = 1, denominator = 1;
    bool isOne() const { return numerator == denominator; }
  };
  static Scale fromDevicePixelRatio(double ratio);

  void setMapping(const SurfaceMapping& mapping) override;
  SurfaceMapping mapping() const override { return logical_; }

 private:
  int64_t numerator_, denominator_;
  SurfaceMapping logical_;
};

}  // namespace zuv
