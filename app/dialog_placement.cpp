// Placement of a dialog beside the main window.
#include "app/dialog_placement.h"

#include <algorithm>

namespace zuv {

QPoint placeBeside(const QRect& ownerFrame, const QSize& dialogFrame, const QRect& screen) {
  const int w = dialogFrame.width(), h = dialogFrame.height();
  const int screenRight = screen.x() + screen.width(), screenBottom = screen.y() + screen.height();
  // Kept on the screen along an axis, the start winning when the dialog is larger.
  auto within = [](int at, int size, int from, int to) { return std::max(from, std::min(at, to - size)); };
  const int rightOf = ownerFrame.x() + ownerFrame.width(), below = ownerFrame.y() + ownerFrame.height();
  if (rightOf + w <= screenRight) return {rightOf, within(ownerFrame.y(), h, screen.y(), screenBottom)};
  if (below + h <= screenBottom) return {within(ownerFrame.x(), w, screen.x(), screenRight), below};
  return {within(screenRight - w, w, screen.x(), screenRight), within(ownerFrame.y(), h, screen.y(), screenBottom)};
}

}  // namespace zuv
