// SPDX-License-Identifier: MIT
// "Export...": the current view as the window shows it, or the whole diagram as zuv render
// --fit draws it, into PNG, SVG and PDF files named in the save dialog.
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "app/canvas_widget.h"
#include "gui_test_support.h"
#include "session/editor.h"
#include "session/repaint.h"
#include "shell/command_ids.h"
#include "shell/export_dialog.h"

namespace zuv::test {
namespace {

class ExportTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    files.push_back(example);
    window->command(IDM_OPEN);
    QApplication::processEvents();
    window->canvas()->paintNow();
  }
  // Runs Export with the choice in the dialog and the file name in the save dialog.
  void exportAs(bool wholeDiagram, const QString& name) {
    dialogs.push_back([wholeDiagram](DialogModel& d) {
      EXPECT_EQ(d.caption(), "Export");
      d.setChecked(wholeDiagram ? ExportDialog::kWholeDiagram : ExportDialog::kCurrentView, true);
      return d.ok() == DialogOutcome::Close;
    });
    files.push_back(name);
    window->command(IDM_EXPORT);
  }
  QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

  const QString example = QStringLiteral(ZUV_SOURCE_DIR "/examples/blinker.zuv");
  QTemporaryDir dir;
};

TEST_F(ExportTest, TheCurrentViewIsThePictureTheWindowShows) {
  Editor& editor = window->editor();
  editor.view.viewLeft += 40;  // scrolled, so the stored view is not the one shown
  window->canvas()->invalidate(true);
  drawInFullOnNextPaint(editor);
  window->canvas()->paintNow();
  const QImage shown = window->canvas()->picture().copy();
  const ViewState before = editor.view;
  exportAs(false, path("view.png"));
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(QImage(path("view.png")).convertToFormat(QImage::Format_RGB32), shown);
  EXPECT_EQ(editor.view.viewLeft, before.viewLeft);
  EXPECT_EQ(editor.view.clientWidth, before.clientWidth);

  exportAs(false, path("view.svg"));
  QFile svg(path("view.svg"));
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  const QByteArray drawing = svg.readAll();
  EXPECT_TRUE(drawing.contains("<svg"));
  EXPECT_TRUE(drawing.contains(">toggle<")) << "labels are text";
}

TEST_F(ExportTest, TheWholeDiagramIsWhatZuvRenderFitDraws) {
  const int8_t zoom = window->editor().db.zoomLevel();
  exportAs(true, path("whole.png"));
  QProcess zuv;
  zuv.start(QStringLiteral(ZUV_BINARY_DIR "/cli/zuv"),
            {QStringLiteral("render"), example, QStringLiteral("-o"), path("fit.png"), QStringLiteral("--fit")});
  ASSERT_TRUE(zuv.waitForFinished(-1));
  const QImage fitted(path("fit.png"));
  ASSERT_FALSE(fitted.isNull());
  EXPECT_EQ(QImage(path("whole.png")).convertToFormat(QImage::Format_RGB32), fitted.convertToFormat(QImage::Format_RGB32));
  EXPECT_EQ(window->editor().db.zoomLevel(), zoom);
  EXPECT_FALSE(window->editor().diagramChanged);
  // As a PDF document, the labels are text.
  exportAs(true, path("whole.pdf"));
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {path("whole.pdf"), QStringLiteral("-")});
  if (text.waitForFinished(-1) && text.exitStatus() == QProcess::NormalExit && text.exitCode() == 0) {
    EXPECT_TRUE(text.readAllStandardOutput().contains("timer_isr"));
  }
}

TEST_F(ExportTest, OtherNamesAreRefusedAndCancelWritesNothing) {
  exportAs(false, path("view.gif"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Export writes PNG, SVG and PDF files: please give a name that ends in .png, .svg or .pdf.");
  EXPECT_FALSE(QFile::exists(path("view.gif")));
  // A name in a folder that does not exist.
  exportAs(false, path("missing/view.png"));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1], "TALVEX could not write the file " + path("missing/view.png").toStdString() +
                             ": No such file or directory.");
  // A full disk (a name leading to /dev/full) is reported with its reason.
  if (QFile::link(QStringLiteral("/dev/full"), path("full.svg"))) {
    exportAs(true, path("full.svg"));
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[2],
              "TALVEX could not write the file " + path("full.svg").toStdString() + ": No space left on device.");
    messages.pop_back();
  }
  // Cancel in the choice asks for no file.
  files.push_back(path("never.png"));
  window->command(IDM_EXPORT);
  EXPECT_EQ(files.size(), 1u);
  EXPECT_FALSE(QFile::exists(path("never.png")));
}

}  // namespace
}  // namespace zuv::test
