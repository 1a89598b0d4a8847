// SPDX-License-Identifier: MIT
// Printing from the window into a PDF file (no printer is used), paints that arrive while
// printing, and the clipboard copy of the canvas picture.
#include <QClipboard>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTemporaryDir>
#include <map>

#include "app/canvas_widget.h"
#include "gui_test_support.h"
#include "session/editor.h"
#include "session/repaint.h"
#include "shell/command_ids.h"
#include "shell/main_window.h"
#include "support/recording_surface.h"
#include "view/paint_driver.h"

namespace zuv::test {
namespace {

class PrintFromWindowTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    // On a real display the canvas paints once its window is on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The window is placed and sized once the platform has reported the frame (offscreen too,
    // some polls after showing it): a resize in the middle of a test would change the picture.
    ASSERT_TRUE(waitUntilPlaced(*window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->canvas()->paintPending(); }));
    window->host().usePrinters = false;
    files.push_back(QStringLiteral(ZUV_SOURCE_DIR "/examples/worked-example.zuv"));
    window->command(IDM_OPEN);
    QApplication::processEvents();
    // The 600 / 96 example: the PDF page is 600 dots per inch.
    editor().view.screenDpiX = editor().view.screenDpiY = 96;
  }
  Editor& editor() { return window->editor(); }
  QImage settledPicture() {
    QApplication::processEvents();
    window->canvas()->paintNow();
    return window->canvas()->picture().copy();
  }
};

// Words of the page as pdftotext places them, in points from the page's top-left.
std::multimap<std::string, QPointF> pdfWords(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  p.waitForFinished(-1);
  std::multimap<std::string, QPointF> words;
  const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
  for (auto it = word.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();) {
    const auto m = it.next();
    words.emplace(m.captured(3).toStdString(), QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()));
  }
  return words;
}

TEST_F(PrintFromWindowTest, APageInAPdfFileStartsAtTheViewsTopLeftAtTheScreensSize) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "needs pdftotext";
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
  // Scrolled, so that the page's corner is not the world's.
  editor().view.viewLeft -= 30;
  editor().view.viewTop -= 20;
  // Where the labels are drawn, in world units.
  RecordingSurface recorded;
  drawInFullOnNextPaint(editor());
  paintDiagram(editor(), recorded);
  answers = {MessageResult::Ok, MessageResult::Yes};  // the instructions, then the PDF offer
  files.push_back(pdf);
  window->command(IDM_PRINT);
  EXPECT_EQ(messages.size(), 2u);
  EXPECT_EQ(editor().view.printerScaleX, 25);
  const auto words = pdfWords(pdf);
  ASSERT_FALSE(words.empty()) << "no text on the page";
  // One screen pixel is 1/96 inch, 0.75 points: each label lies where the window shows it.
  int checked = 0;
  for (const char* label : {"show", "make"}) {
    SCOPED_TRACE(label);
    const DrawCall* drawn = recorded.findText(label);
    ASSERT_NE(drawn, nullptr);
    ASSERT_EQ(words.count(label), 1u);
    const QPointF at = words.find(label)->second;
    EXPECT_NEAR(at.x(), (drawn->x1 - editor().view.viewLeft) * 0.75, 1.5);
    EXPECT_NEAR(at.y(), (drawn->y1 - editor().view.viewTop) * 0.75, 1.5);
    ++checked;
  }
  EXPECT_EQ(checked, 2);
}

TEST_F(PrintFromWindowTest, APaintWhilePrintingIsServedAfterwards) {
  const QImage before = settledPicture();
  QImage duringBox;
  QtHost& host = window->host();
  host.messageBoxStandIn = [&](const QtHost::MessageBoxRequest&) {
    // The box moved over the window: a paint with erase arrives now.
    window->canvas()->invalidate(true);
    window->canvas()->repaint();
    duringBox = window->canvas()->picture().copy();
    return MessageResult::Cancel;
  };
  window->command(IDM_PRINT);
  EXPECT_EQ(duringBox, before) << "the picture was blanked while printing";
  EXPECT_EQ(settledPicture(), before);
  // The paint was served, not only deferred: a change now shows.
  editor().db.setZoomLevel(1);
  window->canvas()->invalidate(true);
  EXPECT_NE(settledPicture(), before);
}

TEST_F(PrintFromWindowTest, CopyToClipboardHoldsTheCanvasPictureWithItsHighlights) {
  const QImage plain = settledPicture();
  // A selected element is inverted.
  Record first;
  editor().db.forEachInUse([&](Record r) {
    if (!first && r.elementType() == ET_NODE) first = r;
  });
  ASSERT_TRUE(first);
  editor().edit.selectedElement = first;
  editor().edit.editMode = EM_SELECTED;
  drawInFullOnNextPaint(editor());
  window->canvas()->invalidate(true);
  const QImage shown = settledPicture();
  ASSERT_NE(shown, plain);
  QGuiApplication::clipboard()->clear();
  window->command(IDM_COPY_TO_CLIPBOARD);
  QApplication::processEvents();
  const QImage copied = QGuiApplication::clipboard()->image();
  EXPECT_EQ(copied.size(), window->canvas()->size())
      << copied.width() << " x " << copied.height() << ", canvas " << window->canvas()->width() << " x "
      << window->canvas()->height();
  EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), shown.convertToFormat(QImage::Format_RGB32));
}

TEST_F(PrintFromWindowTest, CopyToClipboardRightAfterScrollingHoldsTheScrolledView) {
  const QImage before = settledPicture();
  editor().db.setScrollPrefs(0x02);  // "Jump a window": the arrow scrolls at once
  QTest::keyClick(window->canvas(), Qt::Key_Right);
  // The copy comes before the event loop has had the chance to paint.
  QGuiApplication::clipboard()->clear();
  window->command(IDM_COPY_TO_CLIPBOARD);
  const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
  const QImage scrolled = settledPicture().convertToFormat(QImage::Format_RGB32);
  ASSERT_NE(scrolled, before.convertToFormat(QImage::Format_RGB32));
  EXPECT_EQ(copied, scrolled);
}

}  // namespace
}  // namespace zuv::test
