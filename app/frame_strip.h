// SPDX-License-Identifier: MIT
// The strip of the menu-bar row right of the last menu title, where the window shows the
// diagram's file name and the pointer read-out. Both are labels, so they are drawn at the
// screen's resolution and are never covered by the menu titles.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>

class QLabel;
class QMenuBar;

namespace zuv {

class FrameStripWidget : public QWidget {
  Q_OBJECT

 public:
  explicit FrameStripWidget(QMenuBar* menuBar);

  // The diagram's file name; none while it still reads "*.zuv" (no file chosen yet).
  void setFileName(const std::string& name);
  // The world position under the pointer: "X=" and "Y=" right-aligned, negative ones in red.
  void setReadout(int32_t worldX, int32_t worldY);
  QString fileNameText() const;
  QString readoutText() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void follow();
  void layOut();

  QMenuBar* menuBar_;
  QLabel* fileName_;
  QLabel* readoutX_;
  QLabel* readoutY_;
  QString fullName_;
};

}  // namespace zuv
