// Where a dialog without owner goes so that it hides nothing of the main window: right of
// it where the screen allows, else below it, else at the screen's right edge.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace zuv {

// The top-left corner of the dialog's frame, given the main window's frame, the dialog's
// frame size and the screen's available area.
QPoint placeBeside(const QRect& ownerFrame, const QSize& dialogFrame, const QRect& screen);

}  // namespace zuv
