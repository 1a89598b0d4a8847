// SPDX-License-Identifier: MIT
// Drawing device-space shapes.
#include "app/qtgui/device_shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "app/qtgui/glyph_cache.h"

namespace zuv {

namespace {

// The weights of a cubic's four points at t = s / steps (s = 1 .. steps) as the flattening
// computes them. Every curve with the same step count shares them: the usual counts keep
// theirs.
struct CubicWeights {
  double b0, b1, b2, b3;
};

const CubicWeights* cubicWeights(int steps) {
  constexpr int kKept = 512;
  thread_local std::array<std::vector<CubicWeights>, kKept + 1> kept;
  if (steps > kKept) return nullptr;
  std::vector<CubicWeights>& w = kept[size_t(steps)];
  if (w.empty()) {
    for (int s = 1; s <= steps; ++s) {
      const double t = double(s) / steps, u = 1 - t;
      w.push_back({u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t});
    }
  }
  return w.data();
}

// A cubic's number of segments: enough that no chord strays more than a quarter pixel
// from the curve (Wang's bound, n = sqrt(3/4 M / tolerance) for M the larger of the
// control points' second differences), at least 1 and at most 512. Curves are mostly
// gentle: a few long chords cost far less than a chord every few pixels.
int cubicSteps(const double* p) {
  constexpr double kTolerance = 0.25;
  double m = 0;
  for (int i = 0; i < 2; ++i) {
    const double ddx = p[2 * i] - 2 * p[2 * i + 2] + p[2 * i + 4], ddy = p[2 * i + 1] - 2 * p[2 * i + 3] + p[2 * i + 5];
    m = std::max(m, std::sqrt(ddx * ddx + ddy * ddy));
  }
  return int(std::clamp(std::ceil(std::sqrt(0.75 * m / kTolerance)), 1.0, 512.0));
}

// roundNearest for values known to lie within 2^52.
int64_t roundSmall(double v) {
  const int64_t t = int64_t(v);
  const double f = v - double(t);
  return t + (f >= 0.5) - (f <= -0.5);
}

// The flattened points of the last curve drawn on this thread, by its 7 points.
struct FlatCurve {
  std::array<double, 14> key;
  std::array<int, 2> steps = {0, 0};  // of each cubic; 0 until it is flattened
  std::array<std::array<int64_t, 2 * 513>, 2> points;
};
thread_local FlatCurve lastCurve;

// Two cubics (points 0..3 and 3..6), each flattened into chords within a quarter pixel of
// it, drawn as one stroke.
void drawCurve(PixelRaster& raster, const double* d, int pen, uint32_t pixel) {
  // The curve lies within its control points' box: one wholly beside the rows written,
  // with the pen's reach, draws nothing.
  {
    double top = d[1], bottom = d[1], left = d[0], right = d[0];
    for (size_t i = 1; i < 7; ++i) {
      left = std::min(left, d[2 * i]);
      right = std::max(right, d[2 * i]);
      top = std::min(top, d[2 * i + 1]);
      bottom = std::max(bottom, d[2 * i + 1]);
    }
    const double reach = double(pen) + 2;
    if (bottom < raster.firstRow() - reach || top > raster.endRow() + reach || right < -reach ||
        left > raster.width() + reach)
      return;
  }
  PixelRaster::Stroke stroke(raster, pen, pixel);
  // A wire's white-space band and the wire are the same curve drawn with two pens, one
  // after the other: the points of the last curve are kept for the next.
  FlatCurve& flat = lastCurve;
  if (std::memcmp(flat.key.data(), d, sizeof flat.key) != 0) {
    std::memcpy(flat.key.data(), d, sizeof flat.key);
    flat.steps = {0, 0};
  }
  const double reach = double(pen) + 2;
  for (int seg = 0; seg < 2; ++seg) {
    const double* p = &d[size_t(seg) * 6];
    // A cubic lies within its control points' box: one whose rows miss the rows written
    // (with the pen's reach) leaves nothing.
    if (std::max({p[1], p[3], p[5], p[7]}) < raster.firstRow() - reach ||
        std::min({p[1], p[3], p[5], p[7]}) > raster.endRow() + reach)
      continue;
    bool small = true;  // the curve stays within its control points' box
    for (int i = 0; i < 8; ++i) small = small && std::fabs(p[i]) < 0x1p50;
    std::array<int64_t, 2 * 513>& xy = flat.points[size_t(seg)];
    if (flat.steps[size_t(seg)] == 0) {
      // The points of a cubic are all computed before any is drawn: their divisions overlap.
      const int steps = cubicSteps(p);
      xy[0] = roundNearest(p[0]);
      xy[1] = roundNearest(p[1]);
      // x and y side by side: each lane is the same sum of the same products.
      using Pair = double __attribute__((vector_size(16)));
      const Pair p0 = {p[0], p[1]}, p1 = {p[2], p[3]}, p2 = {p[4], p[5]}, p3 = {p[6], p[7]};
      const CubicWeights* weights = cubicWeights(steps);
      if (weights && small) {
        for (int s = 1; s <= steps; ++s) {
          const CubicWeights& w = weights[s - 1];
          const Pair q = w.b0 * p0 + w.b1 * p1 + w.b2 * p2 + w.b3 * p3;
          xy[2 * size_t(s)] = roundSmall(q[0]);
          xy[2 * size_t(s) + 1] = roundSmall(q[1]);
        }
      } else {
        for (int s = 1; s <= steps; ++s) {
          const double t = double(s) / steps, u = 1 - t;
          const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
          const Pair q = b0 * p0 + b1 * p1 + b2 * p2 + b3 * p3;
          xy[2 * size_t(s)] = roundNearest(q[0]);
          xy[2 * size_t(s) + 1] = roundNearest(q[1]);
        }
      }
      flat.steps[size_t(seg)] = steps;
    }
    // A cubic lies within its control points' box, whole pixels here: so do its rounded
    // points (the weights' sum strays from 1 far too little to round past a half).
    const DeviceBox bounds = {int64_t(std::min({p[0], p[2], p[4], p[6]})), int64_t(std::min({p[1], p[3], p[5], p[7]})),
                              int64_t(std::max({p[0], p[2], p[4], p[6]})), int64_t(std::max({p[1], p[3], p[5], p[7]}))};
    stroke.polyline(xy.data(), size_t(flat.steps[size_t(seg)]) + 1, small ? &bounds : nullptr);
  }
  stroke.dot(roundNearest(d[12]), roundNearest(d[13]));
}

}  // namespace

void drawGlyphs(PixelRaster& raster, FontGlyphs& glyphs, int64_t x, int64_t y, std::string_view text, uint32_t pixel,
                bool opaque, uint32_t backgroundPixel) {
  if (opaque) {
    const int64_t width = glyphs.advance(text);
    raster.fillRectangle({x, y, x + width, y + glyphs.cellHeight()}, backgroundPixel);
  }
  const int64_t baseline = y + glyphs.ascent();
  for (char c : text) {
    if (x > raster.width() + 4096) break;
    Glyph& g = glyphs.glyph(static_cast<unsigned char>(c));
    const std::vector<int32_t>* offsets;
    if (!raster.reachesRows(baseline + g.minDy, baseline + g.maxDy)) {
      // above or below the rows written
    } else if (raster.inside(x + g.minX, baseline + g.minDy, x + g.maxX, baseline + g.maxDy) &&
        (offsets = g.offsetsFor(raster.stride()))) {
      raster.plotUnchecked(x, baseline, offsets->data(), offsets->size(), pixel);
    } else {
      for (const GlyphSpan& s : g.spans) raster.fillSpan(baseline + s.dy, x + s.x0, x + s.x1, pixel);
    }
    x += g.advance;
  }
}

void drawShape(PixelRaster& raster, const DeviceShape& shape) {
  switch (shape.kind) {
    case DeviceShape::Kind::Ellipse:
      if (shape.filled)
        raster.fillAndStrokeEllipse(shape.box, shape.fill, shape.pen, shape.pixel);
      else
        raster.strokeEllipse(shape.box, shape.pen, shape.pixel);
      break;
    case DeviceShape::Kind::Rectangle:
      if (shape.filled)
        raster.fillAndStrokeRectangle(shape.box, shape.fill, shape.pen, shape.pixel);
      else
        raster.strokeRectangle(shape.box, shape.pen, shape.pixel);
      break;
    case DeviceShape::Kind::Line: raster.line(shape.box.left, shape.box.top, shape.box.right, shape.box.bottom, shape.pen, shape.pixel); break;
    case DeviceShape::Kind::Curve: drawCurve(raster, shape.curve, shape.pen, shape.pixel); break;
    case DeviceShape::Kind::Text:
      drawGlyphs(raster, *shape.glyphs, shape.box.left, shape.box.top, shape.text, shape.pixel, shape.filled, shape.fill);
      break;
    case DeviceShape::Kind::InvertEllipse: raster.invertEllipse(shape.box); break;
    case DeviceShape::Kind::InvertRectangle: raster.invertRectangle(shape.box); break;
  }
}

}  // namespace zuv
