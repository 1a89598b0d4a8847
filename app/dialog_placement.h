// SPDX-License-Identifier: MIT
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

// Where an element's dialog goes so that the element stays in sight: right of the element,
// else left of it, else below, else above, wherever the whole frame fits on the screen
// (kept on it along the other axis); centred on the main window when it fits nowhere or
// when there is no element (an empty rectangle).
QPoint placeNextTo(const QRect& element, const QSize& dialogFrame, const QRect& screen, const QRect& ownerFrame);

}  // namespace zuv
