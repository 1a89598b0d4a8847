// SPDX-License-Identifier: MIT
// The client area of the main window: owns the persistent picture the paint driver draws
// on, copies it to the screen, and turns Qt's input events into the window's messages.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

#include "app/key_repeat_filter.h"

namespace zuv {

struct Editor;
class FrameStripWidget;

class CanvasWidget : public QWidget {
  Q_OBJECT

 public:
  CanvasWidget(Editor& editor, QWidget* parent = nullptr);

  void setFrameStrip(FrameStripWidget* strip) { strip_ = strip; }
  // Called after each input event has been handled (the window updates its status bar).
  void setAfterInput(std::function<void()> afterInput) { afterInput_ = std::move(afterInput); }
  // The window's invalidation: the next paint runs the paint driver on the picture, after
  // clearing it to white when any invalidation asked for erase.
  void invalidate(bool erase);
  // Paints at once if the picture is invalid.
  void paintNow();
  // An invalidation waits for its paint.
  bool paintPending() const { return invalid_; }
  // In device pixels: on a high-resolution screen larger than the widget (see its ratio).
  const QImage& picture() const { return picture_; }
  void showPointerReadout(int32_t worldX, int32_t worldY);
  // Keeps the pointer inside a client rectangle until released: the window system has no
  // confinement, so the canvas takes every pointer move and moves the cursor back itself.
  void confineCursor(const QRect& rect);
  void releaseCursor();
  // A key release is held back, waiting to be shown an auto-repeat.
  bool holdingKeyRelease() const { return releases_.holding(); }
  // Whether the pointer is over the canvas (it left for the menus, the status bar or
  // another window): the status bar names an element under it only then.
  bool pointerInside() const { return pointerInside_; }
  // The selected element as a screen reader is told it: "node 3: main", or that none is.
  QString accessibleValue() const;
  // After each message: tells assistive technology when the selection changed.
  void noteSelection();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void renderPicture();
  qreal pictureRatio() const;
  void resizePicture();
  void grabWhileConfined();

  Editor& editor_;
  QImage picture_;
  bool invalid_ = false;
  bool erase_ = false;
  bool pointerInside_ = false;
  std::optional<QRect> confine_;
  FrameStripWidget* strip_ = nullptr;
  KeyRepeatFilter releases_;
  std::function<void()> afterInput_;
  QString announced_;
};

}  // namespace zuv
