// The world rectangle that a diagram's elements cover when drawn: every shape, line, curve
// and text (measured in its font), so that --fit shows labels and comments whole.
#pragma once

#include <cstdint>

namespace zuv {
struct Editor;
}

namespace zuv::cli {

struct WorldBox {
  int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
  bool empty() const { return left > right; }
  void add(int64_t x, int64_t y);
  void add(int64_t l, int64_t t, int64_t r, int64_t b) {
    add(l, t);
    add(r, b);
  }
};

// Draws every element in use (not the world's border and axes) onto a measuring surface.
WorldBox drawnExtent(Editor& editor);

}  // namespace zuv::cli
