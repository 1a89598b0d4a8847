// SPDX-License-Identifier: MIT
// The canvas: picture, paint requests and input events.
#include "app/canvas_widget.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "app/frame_strip.h"
#include "app/qtgui/qt_surface.h"
#include "app/qtgui/windows1252.h"
#include "platform/scaled_surface.h"
#include "session/editor.h"
#include "shell/main_window.h"
#include "view/paint_driver.h"
#include "view/view_scrolling.h"

namespace zuv {
namespace {

// The virtual key codes of the keys the editor reacts to; 0 for the others.
int virtualKey(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Escape: return VK_ESCAPE;
    default: return 0;
  }
}

unsigned mouseFlags(const QMouseEvent* e) {
  unsigned flags = 0;
  if (e->buttons() & Qt::LeftButton) flags |= MK_LBUTTON;
  if (e->buttons() & Qt::RightButton) flags |= MK_RBUTTON;
  if (e->buttons() & Qt::MiddleButton) flags |= MK_MBUTTON;
  if (e->modifiers() & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (e->modifiers() & Qt::ControlModifier) flags |= MK_CONTROL;
  return flags;
}

QPoint clientPoint(const QMouseEvent* e) { return e->position().toPoint(); }

// What a screen reader is told of the canvas: its name and description, and as its value
// the element selected.
class CanvasAccessible : public QAccessibleWidget {
 public:
  explicit CanvasAccessible(CanvasWidget* canvas) : QAccessibleWidget(canvas, QAccessible::Canvas) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return static_cast<CanvasWidget*>(widget())->accessibleValue();
    return QAccessibleWidget::text(t);
  }
};

QAccessibleInterface* canvasAccessibleFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("zuv::CanvasWidget") && object && object->isWidgetType())
    return new CanvasAccessible(static_cast<CanvasWidget*>(object));
  return nullptr;
}

}  // namespace

CanvasWidget::CanvasWidget(Editor& editor, QWidget* parent)
    : QWidget(parent), editor_(editor), releases_([this](int key) { onKeyUp(editor_, key); }) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::ArrowCursor);
  picture_ = QImage(1, 1, QImage::Format_RGB32);
  picture_.fill(Qt::white);
  static const bool factoryInstalled = (QAccessible::installFactory(canvasAccessibleFactory), true);
  (void)factoryInstalled;
  setAccessibleName(tr("Diagram"));
  setAccessibleDescription(
      tr("The ZUV diagram. The Elements menu places elements, the arrow keys scroll, "
         "Escape gives up a placement or a drag, Delete removes the selected element."));
}

QString CanvasWidget::accessibleValue() const {
  const Record e = editor_.edit.selectedElement;
  if (!e) return tr("No element selected");
  const std::string_view kind = elementTypeName(e.elementType());
  const QString label = fromWindows1252(e.label());
  //: The selected element: its kind, its number and its label.
  return label.isEmpty()
             ? tr("%1 %2").arg(QString::fromLatin1(kind.data(), qsizetype(kind.size()))).arg(e.elementNumber())
             : tr("%1 %2: %3")
                   .arg(QString::fromLatin1(kind.data(), qsizetype(kind.size())))
                   .arg(e.elementNumber())
                   .arg(label);
}

void CanvasWidget::noteSelection() {
  const QString value = accessibleValue();
  if (value == announced_) return;
  announced_ = value;
  QAccessibleValueChangeEvent event(this, value);
  QAccessible::updateAccessibility(&event);
}

void CanvasWidget::invalidate(bool erase) {
  invalid_ = true;
  erase_ = erase_ || erase;
  update();
}

void CanvasWidget::paintNow() {
  if (!invalid_) return;
  if (isVisible())
    repaint();
  else
    renderPicture();
}

void CanvasWidget::renderPicture() {
  // While printing, the paint driver declines: the picture stays as it is and invalid, with
  // its erase, so the paint is served once printing is over.
  if (editor_.redraw.paintSuppressed) return;
  invalid_ = false;
  const bool full = editor_.redraw.redrawState == REDRAW_FULL;
  {
    // The file name and the read-out are labels of the strip, not drawn on a frame picture.
    QtSurface surface(picture_);
    // The erase is the first shape a full repaint's bands draw, each on its own rows.
    if (erase_) surface.clearCanvas(kWhite);
    erase_ = false;
    const ScaledSurface::Scale scale = ScaledSurface::fromDevicePixelRatio(picture_.devicePixelRatio());
    if (scale.isOne()) {
      onPaint(editor_, surface);
    } else {
      ScaledSurface scaled(surface, scale.numerator, scale.denominator);
      onPaint(editor_, scaled);
    }
  }
  if (strip_ && full) strip_->setFileName(editor_.currentFileName);
}

// The picture has the screen's device pixels (a ratio in quarters), so a high-resolution
// screen gets a sharp picture; the view keeps working in the widget's logical pixels.
qreal CanvasWidget::pictureRatio() const {
  const ScaledSurface::Scale scale = ScaledSurface::fromDevicePixelRatio(devicePixelRatioF());
  return qreal(scale.numerator) / qreal(scale.denominator);
}

void CanvasWidget::resizePicture() {
  const qreal ratio = pictureRatio();
  const QSize logical = size().expandedTo(QSize(1, 1));
  QImage resized(int(std::ceil(logical.width() * ratio)), int(std::ceil(logical.height() * ratio)),
                 QImage::Format_RGB32);
  resized.setDevicePixelRatio(ratio);
  resized.fill(Qt::white);
  {
    QPainter p(&resized);
    p.drawImage(0, 0, picture_);
  }
  picture_ = std::move(resized);
}

void CanvasWidget::showPointerReadout(int32_t worldX, int32_t worldY) {
  if (strip_) strip_->setReadout(worldX, worldY);
}

void CanvasWidget::confineCursor(const QRect& rect) {
  confine_ = rect;
  grabWhileConfined();
}

void CanvasWidget::releaseCursor() {
  confine_.reset();
  if (QWidget::mouseGrabber() == this) releaseMouse();
}

// Moves outside the window reach the canvas too while the cursor is confined (a held button
// grabs already; Shift or Ctrl alone does not). Only while the window is active: a dialog
// or message box opened meanwhile must get the pointer.
void CanvasWidget::grabWhileConfined() {
  if (confine_ && isVisible() && isActiveWindow() && QWidget::mouseGrabber() != this) grabMouse();
}

void CanvasWidget::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && !isActiveWindow() && QWidget::mouseGrabber() == this)
    releaseMouse();
}

void CanvasWidget::paintEvent(QPaintEvent*) {
  if (picture_.devicePixelRatio() != pictureRatio()) {
    // Moved to a screen of another resolution: a new picture, drawn in full.
    resizePicture();
    requestFullRepaint(editor_, true);
  }
  if (invalid_) renderPicture();
  QPainter painter(this);
  painter.drawImage(0, 0, picture_);
  // The ring a wire end would snap to, over the picture (which stays the diagram's own):
  // blue where the release would be accepted, red where it would be refused.
  const SnapFeedback& snap = editor_.view.snapFeedback;
  if (snap.active && snap.hasRing) {
    painter.setPen(QPen(snap.refused ? QColor(220, 0, 0) : QColor(0, 110, 230), 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(QPointF(snap.ring.left, snap.ring.top), QPointF(snap.ring.right, snap.ring.bottom)).adjusted(-2, -2, 2, 2));
  }
}

void CanvasWidget::resizeEvent(QResizeEvent*) {
  resizePicture();
  onSize(editor_, width(), height());
}

void CanvasWidget::keyPressEvent(QKeyEvent* event) {
  const int key = virtualKey(event->key());
  releases_.keyPressed(key, event->timestamp());
  if (key) onKeyDown(editor_, key);
  else QWidget::keyPressEvent(event);
  if (afterInput_) afterInput_();
}

void CanvasWidget::keyReleaseEvent(QKeyEvent* event) {
  // A held key is released once: auto-repeat releases, flagged or not, are not passed on.
  if (event->isAutoRepeat()) return;
  releases_.keyReleased(virtualKey(event->key()), event->timestamp());
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event) {
  pointerInside_ = rect().contains(clientPoint(event));
  grabWhileConfined();
  QPoint p = clientPoint(event);
  if (confine_ && !confine_->contains(p)) {
    const QPoint kept(std::clamp(p.x(), confine_->left(), confine_->right()),
                      std::clamp(p.y(), confine_->top(), confine_->bottom()));
    QCursor::setPos(mapToGlobal(kept));
    p = kept;
  }
  onMouseMove(editor_, p.x(), p.y(), mouseFlags(event));
  if (afterInput_) afterInput_();
}

void CanvasWidget::mousePressEvent(QMouseEvent* event) {
  const QPoint p = clientPoint(event);
  if (event->button() == Qt::LeftButton) onLeftButtonDown(editor_, p.x(), p.y(), mouseFlags(event));
  else if (event->button() == Qt::RightButton) onRightButtonDown(editor_, p.x(), p.y(), mouseFlags(event));
  if (afterInput_) afterInput_();
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = clientPoint(event);
  if (event->button() == Qt::LeftButton) onLeftButtonUp(editor_, p.x(), p.y(), mouseFlags(event));
  if (afterInput_) afterInput_();
}

void CanvasWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint p = clientPoint(event);
  if (event->button() == Qt::LeftButton) onLeftButtonDoubleClick(editor_, p.x(), p.y(), mouseFlags(event));
  else mousePressEvent(event);
  if (afterInput_) afterInput_();
}

void CanvasWidget::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  pointerInside_ = true;
}

void CanvasWidget::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  pointerInside_ = false;
  if (afterInput_) afterInput_();
}

void CanvasWidget::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  releases_.flush();
}

void CanvasWidget::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // A menu that closes hands the focus back; the window never lost it to the menu, so this
  // is no focus message (its full repaint would show a new element at its default place).
  if (event->reason() == Qt::PopupFocusReason) return;
  onSetFocus(editor_);
}

}  // namespace zuv
