// The frame strip of the menu-bar row.
#include "app/frame_strip.h"

#include <QAction>
#include <QEvent>
#include <QMenuBar>
#include <QPainter>

namespace zuv {

FrameStripWidget::FrameStripWidget(QMenuBar* menuBar) : QWidget(menuBar), menuBar_(menuBar) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  menuBar_->installEventFilter(this);
  setAccessibleName(tr("Diagram file and pointer position"));
  setAccessibleDescription(tr("The diagram file's name and the world co-ordinates under the pointer."));
  follow();
}

void FrameStripWidget::clear() { image_.fill(menuBar_->palette().color(QPalette::Window)); }

bool FrameStripWidget::eventFilter(QObject* watched, QEvent* event) {
  if (watched == menuBar_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) follow();
  return QWidget::eventFilter(watched, event);
}

// Spans the row right of the last menu title; the image covers the whole row so that frame
// positions stay the same whatever the titles' width.
void FrameStripWidget::follow() {
  int start = 0;
  for (QAction* a : menuBar_->actions()) start = std::max(start, menuBar_->actionGeometry(a).right() + 1);
  const QSize row(std::max(1, menuBar_->width()), std::max(1, menuBar_->height()));
  if (image_.size() != row) {
    QImage resized(row, QImage::Format_RGB32);
    resized.fill(menuBar_->palette().color(QPalette::Window));
    QPainter(&resized).drawImage(0, 0, image_);
    image_ = std::move(resized);
  }
  setGeometry(start, 0, std::max(0, row.width() - start), row.height());
}

void FrameStripWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(QPoint(0, 0), image_, QRect(x(), 0, width(), height()));
}

}  // namespace zuv
