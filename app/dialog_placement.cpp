// SPDX-License-Identifier: MIT
// Placement of a dialog beside the main window.
#include "app/dialog_placement.h"

#include <algorithm>

namespace zuv {

QPoint placeBeside(const QRect& ownerFrame, const QSize& dialogFrame, const QRect& screen) {
  const int w = dialogFrame.width(), h = dialogFrame.height();
  // The edges are x plus width and y plus height because QRect's right() and bottom() lie one
  // pixel short of them.
  const int screenRight = screen.x() + screen.width(), screenBottom = screen.y() + screen.height();
  // Kept on the screen along an axis, the start winning when the dialog is larger.
  auto within = [](int at, int size, int from, int to) { return std::max(from, std::min(at, to - size)); };
  const int rightOf = ownerFrame.x() + ownerFrame.width(), below = ownerFrame.y() + ownerFrame.height();
  // A 300 wide dialog beside a window spanning 0 to 625 needs 925 pixels; an 800 wide screen sends
  // it on to the next test.
  if (rightOf + w <= screenRight) return {rightOf, within(ownerFrame.y(), h, screen.y(), screenBottom)};
  if (below + h <= screenBottom) return {within(ownerFrame.x(), w, screen.x(), screenRight), below};
  // Here the dialog may overlap the window; one wider than the screen starts at the screen's left
  // edge.
  return {within(screenRight - w, w, screen.x(), screenRight), within(ownerFrame.y(), h, screen.y(), screenBottom)};
}

QPoint placeNextTo(const QRect& element, const QSize& dialogFrame, const QRect& screen, const QRect& ownerFrame) {
  constexpr int kGap = 12;
  const int w = dialogFrame.width(), h = dialogFrame.height();
  auto within = [](int at, int size, int from, int to) { return std::max(from, std::min(at, to - size)); };
  const int left = screen.x(), top = screen.y(), right = left + screen.width(), bottom = top + screen.height();
  // An element that is off the screen is treated like an empty one. The overlap also lets each
  // test below check only the edge it moves towards.
  if (!element.isEmpty() && screen.intersects(element)) {
    const int level = within(element.center().y() - h / 2, h, top, bottom);
    const int across = within(element.center().x() - w / 2, w, left, right);
    // With x 100 and width 50, right() is 149, so the dialog starts at 162, leaving 12 free
    // pixels.
    if (element.right() + 1 + kGap + w <= right) return {element.right() + 1 + kGap, level};
    if (element.left() - kGap - w >= left) return {element.left() - kGap - w, level};
    if (element.bottom() + 1 + kGap + h <= bottom) return {across, element.bottom() + 1 + kGap};
    if (element.top() - kGap - h >= top) return {across, element.top() - kGap - h};
  }
  const QPoint centre = ownerFrame.center();
  return {within(centre.x() - w / 2, w, left, right), within(centre.y() - h / 2, h, top, bottom)};
}

}  // namespace zuv
