// The strip of the menu-bar row where the editor writes the diagram's file name and the
// pointer read-out: a picture the size of the row, shown right of the menu titles.
#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

class QMenuBar;

namespace zuv {

class FrameStripWidget : public QWidget {
  Q_OBJECT

 public:
  // Frame co-ordinates of the strip's top-left pixel: the texts are placed as on a classic
  // window frame, whose menu-bar row starts below a 4-pixel border and a 19-pixel caption.
  static constexpr QPoint kFrameOrigin{4, 23};

  explicit FrameStripWidget(QMenuBar* menuBar);

  QImage& image() { return image_; }
  // Clears the strip to the menu bar's colour (before a full repaint draws the file name).
  void clear();

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void follow();

  QMenuBar* menuBar_;
  QImage image_;
};

}  // namespace zuv
