// SPDX-License-Identifier: MIT
// Elements copied in one talvex window and pasted in another, through the desktop's
// clipboard: the pasted records are those "Duplicate" makes of the same elements.
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QTest>

#include "app/canvas_widget.h"
#include "gui_test_support.h"
#include "session/editor.h"
#include "shell/command_ids.h"
#include "shell/main_window.h"
#include "view/view_transform.h"

namespace zuv::test {
namespace {

class TwoWindows : public WindowFixture {
 protected:
  std::unique_ptr<EditorWindow> openExample() {
    auto w = std::make_unique<EditorWindow>();
    w->host().messageBoxStandIn = window->host().messageBoxStandIn;
    w->host().fileDialogStandIn = window->host().fileDialogStandIn;
    w->show();
    files.push_back(QStringLiteral(ZUV_SOURCE_DIR "/examples/worked-example.zuv"));
    w->command(IDM_OPEN);
    return w;
  }
  static std::vector<uint8_t> recordsFrom(const Editor& e, uint32_t first) {
    const DiagramDatabase& db = e.db;
    return {db.data() + kHeaderSize + first * kRecordSize, db.data() + db.databaseSize()};
  }
  // The pointer at the world point, then the button released there: the group stays.
  static void releaseAt(EditorWindow& w, int32_t x, int32_t y) {
    const Point p = worldToDevice(w.editor(), x, y);
    QTest::mouseMove(w.canvas(), QPoint(p.x, p.y));
    QTest::mouseRelease(w.canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(p.x, p.y));
    QApplication::processEvents();
  }
};

TEST_F(TwoWindows, PasteInAnotherWindowGivesTheRecordsDuplicateGives) {
  auto source = openExample(), pasted = openExample(), duplicated = openExample();
  const uint32_t count = source->editor().db.recordCount();
  const Record first = source->editor().db.recordAt(0);  // the comment, at the copies' start
  const int32_t x = first.x(), y = first.y();

  source->actionFor(IDM_SELECT_ALL)->trigger();
  source->actionFor(IDM_COPY_ELEMENTS)->trigger();
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_TRUE(data && data->hasFormat("application/x-zuv-elements"));
  EXPECT_FALSE(qvariant_cast<QImage>(data->imageData()).isNull()) << "a picture for other programs";

  const Point at = worldToDevice(pasted->editor(), x, y);
  onMouseMove(pasted->editor(), at.x, at.y, 0);  // the pointer where the copies start
  pasted->actionFor(IDM_PASTE_ELEMENTS)->trigger();
  releaseAt(*pasted, x, y);

  duplicated->actionFor(IDM_SELECT_ALL)->trigger();
  duplicated->actionFor(IDM_DUPLICATE_SELECTED)->trigger();
  releaseAt(*duplicated, x, y);

  ASSERT_EQ(pasted->editor().db.recordCount(), 2 * count);
  const std::vector<uint8_t> a = recordsFrom(pasted->editor(), count), b = recordsFrom(duplicated->editor(), count);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i)
    ASSERT_EQ(a[i], b[i]) << "record " << count + i / kRecordSize << " byte " << i % kRecordSize;
  EXPECT_TRUE(messages.empty()) << messages.front();
}

}  // namespace
}  // namespace zuv::test
