// SPDX-License-Identifier: MIT
// The element dialogs as Qt shows them through the generic binder: each fits a 1024 x 768
// screen, Tab visits the controls in the layout's order, Enter is OK and Escape is Cancel.
// Each dialog is also saved as a PNG under the build folder for a look. And the window
// keeps painting while it waits for the external editor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/dialog_layout_checks.h"
#include "app/gui_test_support.h"
#include "app/model_dialog.h"
#include "dialogs/action_dialog.h"
#include "dialogs/array_data_dialog.h"
#include "dialogs/comment_dialog.h"
#include "dialogs/condition_dialog.h"
#include "dialogs/element_fixture.h"
#include "dialogs/exec_icon_dialog.h"
#include "dialogs/generic_data_dialog.h"
#include "dialogs/hardware_dialog.h"
#include "dialogs/make_icon_dialog.h"
#include "dialogs/node_dialog.h"
#include "dialogs/pointer_data_dialog.h"
#include "dialogs/signal_wire_dialog.h"
#include "dialogs/simple_data_dialog.h"
#include "dialogs/structure_data_dialog.h"
#include "dialogs/sync_wire_dialog.h"
#include "dialogs/textfile_icon_dialog.h"

namespace zuv::test {
namespace {

// Each row runs through three checks on one element: fit and Tab order, Enter, then Escape. The
// element is created once per row, while make is called again for each check, so no check gets a
// model that another has already opened or closed. The file field names both the trace and the
// PNG.
struct DialogCase {
  const char* file;
  std::function<Record(ElementFixture&)> element;
  std::function<std::unique_ptr<DialogModel>(Editor&)> make;
};

// Gives every dialog class the same signature, so that one table can hold them all; the result
// converts to a pointer to the base model. The test sets editor.edit.dialogElement before it calls
// this.
template <typename D>
std::unique_ptr<DialogModel> make(Editor& e) {
  return std::make_unique<D>(e);
}

// The data element hangs on a one-ring node of its own. The ET_DATA rows below differ only in the
// kind passed here, which must match the dialog in the same row.
Record aData(ElementFixture& f, uint16_t type, uint8_t kind) {
  Record d = f.add(type, f.node(200, 300, 1));
  d.setKindFlags(kind);
  d.setLabel("tick");
  return d;
}

// Runs from ring 2 of a three-ring node to ring 1 of a one-ring node. The nodes grow upwards by 42
// a ring, so the start lies at y = 300 - 42 = 258 and the end at (400 + 16, 300) = (416, 300).
Record aWire(ElementFixture& f, uint16_t type) {
  Record a = f.node(100, 300, 3), b = f.node(400, 300, 1);
  return f.wire(type, a, 2, b, 1);
}

// A dialog added here gets all three checks. Its element must be of the type, and for data of the
// kind, that the dialog edits.
const DialogCase kDialogs[] = {
    {"node", [](ElementFixture& f) { return f.node(200, 300, 3); }, make<NodeDialog>},
    {"sync_wire", [](ElementFixture& f) { return aWire(f, ET_SYNC_WIRE); }, make<SyncWireDialog>},
    {"signal_wire", [](ElementFixture& f) { return aWire(f, ET_SIGNAL_WIRE); }, make<SignalWireDialog>},
    {"comment", [](ElementFixture& f) { return f.add(ET_COMMENT); }, make<CommentDialog>},
    {"condition", [](ElementFixture& f) { return f.attachment(ET_CONDITION, f.node(200, 300, 2), 2); },
     make<ConditionDialog>},
    {"action", [](ElementFixture& f) { return f.attachment(ET_ACTION, f.node(200, 300, 2), 2); },
     make<ActionDialog>},
    {"exec_icon", [](ElementFixture& f) { return f.add(ET_EXEC_ICON); }, make<ExecIconDialog>},
    {"textfile_icon", [](ElementFixture& f) { return f.add(ET_TEXTFILE_ICON, f.node(200, 300, 1)); },
     make<TextFileIconDialog>},
    {"make_icon", [](ElementFixture& f) { return f.add(ET_MAKE_ICON); }, make<MakeIconDialog>},
    {"data_simple", [](ElementFixture& f) { return aData(f, ET_DATA, DK_SIMPLE); }, make<SimpleDataDialog>},
    {"data_pointer", [](ElementFixture& f) { return aData(f, ET_DATA, DK_POINTER); }, make<PointerDataDialog>},
    {"data_structure", [](ElementFixture& f) { return aData(f, ET_DATA, DK_STRUCTURE); }, make<StructureDataDialog>},
    {"data_array", [](ElementFixture& f) { return aData(f, ET_DATA, DK_ARRAY); }, make<ArrayDataDialog>},
    {"data_generic", [](ElementFixture& f) { return aData(f, ET_DATA, DK_GENERIC); }, make<GenericDataDialog>},
    {"hardware", [](ElementFixture& f) { return aData(f, ET_HARDWARE, 0); }, make<HardwareDialog>},
};

TEST(ElementDialogsGui, FitTheScreenTabFollowsTheLayoutEnterIsOkEscapeIsCancel) {
  guiApplication();
  const std::filesystem::path shots = std::filesystem::path(ZUV_BINARY_DIR) / "tests/dialog-screens";
  for (const DialogCase& c : kDialogs) {
    SCOPED_TRACE(c.file);
    // A fresh fixture for each row keeps records and the changed flag of one dialog away from the
    // next.
    ElementFixture f;
    f.editor.edit.dialogElement = c.element(f);
    auto model = c.make(f.editor);
    checkFitAndTabOrder(*model, shots / (std::string(c.file) + ".png"));

    // Enter on any control but a multi-line text (where it starts a new line) is OK.
    auto pressed = c.make(f.editor);
    // The model is declared before the window that refers to it, so the window is destroyed first.
    ModelDialog enter(*pressed);
    enter.show();
    QApplication::processEvents();
    // Takes the first stop that is not a multi-line text and presses Enter once; the break matters
    // because that key press is expected to close the dialog.
    for (QWidget* w : expectedTabStops(enter, *pressed))
      if (!qobject_cast<QPlainTextEdit*>(w)) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
        break;
      }
    QApplication::processEvents();
    EXPECT_EQ(enter.result(), QDialog::Accepted);
    EXPECT_FALSE(enter.isVisible());
    // Nothing was edited, yet OK marks the diagram as changed.
    EXPECT_TRUE(f.editor.diagramChanged);

    // The Enter pass has just set this flag and may have stored values, so the flag is reset and
    // the bytes are copied here, after OK and before the next model exists.
    f.editor.diagramChanged = false;
    const std::vector<uint8_t> before = f.db.block();
    auto again = c.make(f.editor);
    ModelDialog second(*again);
    second.show();
    QApplication::processEvents();
    // Qt has no focus widget when none of its windows is active, as can happen without a real
    // desktop; the key then goes to the dialog itself.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &second, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(second.result(), QDialog::Rejected);
    EXPECT_FALSE(second.isVisible());
    // Comparing the whole block also catches a stray write made while opening the dialog.
    EXPECT_EQ(f.db.block(), before);
    EXPECT_FALSE(f.editor.diagramChanged);
  }
}

// While the external editor runs, timers and paints go on and the window says it waits;
// afterwards the title and cursor are as before.
TEST(ElementDialogsGui, TheWindowShowsThatItWaitsForTheEditor) {
  guiApplication();
  EditorWindow window;
  window.show();
  QApplication::processEvents();
  const QString title = window.windowTitle();
  QString titleWhileWaiting;
  bool waitCursor = false;
  // Armed before the blocking call below. It can fill in the two locals only if that call keeps
  // handling events; otherwise the title stays empty and the check on it fails.
  QTimer::singleShot(50, [&] {
    titleWhileWaiting = window.windowTitle();
    // overrideCursor() returns null when no override is set, so it is tested before its shape is
    // read.
    waitCursor = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
  });
  // The program sleeps 500 ms and the timer fires after about 50 ms, well inside the wait.
  EXPECT_TRUE(window.host().runProgramAndWait({"sleep", "0.5"}));
  EXPECT_TRUE(titleWhileWaiting.contains("waiting for sleep to end")) << titleWhileWaiting.toStdString();
  EXPECT_TRUE(waitCursor);
  EXPECT_EQ(window.windowTitle(), title);
  // Qt stacks override cursors, so null means that each one set during the wait was also restored.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // A program that cannot be started gives false.
  EXPECT_FALSE(window.host().runProgramAndWait({"./no-such-editor", "temp.txt"}));
}

}  // namespace
}  // namespace zuv::test
