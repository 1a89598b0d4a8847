// SPDX-License-Identifier: MIT
// The frame strip of the menu-bar row.
#include "app/frame_strip.h"

#include <QAction>
#include <QEvent>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QMenuBar>

#include "view/paint_driver.h"

namespace zuv {
namespace {

constexpr int kGap = 12;  // pixels between the last menu title and the file name

void showReadout(QLabel* label, int32_t value, const char* prefix) {
  const PointerReadout r = pointerReadout(value, prefix);
  label->setText(QString::fromLatin1(r.text.c_str()));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, r.negative ? QColor(255, 0, 0) : QColor(0, 0, 0));
  label->setPalette(palette);
}

}  // namespace

FrameStripWidget::FrameStripWidget(QMenuBar* menuBar)
    : QWidget(menuBar), menuBar_(menuBar), fileName_(new QLabel(this)), readoutX_(new QLabel(this)),
      readoutY_(new QLabel(this)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // The read-out keeps its width as the digits change: a fixed-pitch font.
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  for (QLabel* label : {readoutX_, readoutY_}) {
    label->setFont(fixed);
    label->setTextFormat(Qt::PlainText);
  }
  fileName_->setTextFormat(Qt::PlainText);
  menuBar_->installEventFilter(this);
  setReadout(0, 0);
  setAccessibleName(tr("Diagram file and pointer position"));
  setAccessibleDescription(tr("The diagram file's name and the world co-ordinates under the pointer."));
  follow();
}

void FrameStripWidget::setFileName(const std::string& name) {
  fullName_ = name.empty() || name.front() == '*' ? QString() : QFile::decodeName(QByteArray::fromStdString(name));
  fileName_->setToolTip(fullName_);
  layOut();
}

void FrameStripWidget::setReadout(int32_t worldX, int32_t worldY) {
  showReadout(readoutX_, worldX, "X=");
  showReadout(readoutY_, worldY, "Y=");
}

QString FrameStripWidget::fileNameText() const { return fileName_->text(); }
QString FrameStripWidget::readoutText() const { return readoutX_->text() + QLatin1Char(' ') + readoutY_->text(); }

bool FrameStripWidget::eventFilter(QObject* watched, QEvent* event) {
  if (watched == menuBar_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show ||
                              event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionChanged))
    follow();
  return QWidget::eventFilter(watched, event);
}

void FrameStripWidget::resizeEvent(QResizeEvent*) { layOut(); }

// Spans the row right of the last menu title, however wide the titles are.
void FrameStripWidget::follow() {
  int start = 0;
  for (QAction* a : menuBar_->actions()) start = std::max(start, menuBar_->actionGeometry(a).right() + 1);
  start += kGap;
  setGeometry(start, 0, std::max(0, menuBar_->width() - start), menuBar_->height());
  layOut();
}

// The read-out at the right end; the file name in what is left, shortened in the middle
// (with the whole name as its tool tip) when it does not fit.
void FrameStripWidget::layOut() {
  const int h = height();
  int right = width() - kGap / 2;
  for (QLabel* label : {readoutY_, readoutX_}) {
    const int w = label->sizeHint().width();
    right -= w;
    label->setGeometry(right, 0, w, h);
    right -= kGap / 2;
  }
  const int room = std::max(0, right - kGap);
  fileName_->setText(fileName_->fontMetrics().elidedText(fullName_, Qt::ElideMiddle, room));
  fileName_->setGeometry(0, 0, room, h);
}

}  // namespace zuv
