// SPDX-License-Identifier: MIT
// The main window of talvex: its caption, placement and menu tree, commands sent through
// the real menu actions, the canvas picture, a file round trip and the shut-down.
#include <unistd.h>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/canvas_widget.h"
#include "gui_test_support.h"
#include "session/editor.h"
#include "shell/command_ids.h"
#include "shell/preferences_dialog.h"
#include "support/diagram_builder.h"

namespace zuv::test {
namespace {

// The menu as text: one line per item, "text [shortcuts] = id" with the mnemonic marked by
// "&", "(grayed)" for disabled items, "---" for separators, submenu items indented.
void describe(const QMenu* menu, const std::string& indent, std::string& out) {
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) {
      out += indent + "---\n";
    } else if (a->menu()) {
      out += indent + a->text().toStdString() + " >\n";
      describe(a->menu(), indent + "  ", out);
    } else {
      const QString keys = QKeySequence::listToString(a->shortcuts(), QKeySequence::PortableText);
      out += indent + a->text().toStdString() + (keys.isEmpty() ? "" : " [" + keys.toStdString() + "]") + " = " +
             std::to_string(a->property("talvexCommand").toInt()) +
             (a->isEnabled() ? "" : " (grayed)") + "\n";
    }
  }
}

TEST_F(WindowFixture, MenuTreeHasEveryItemWithItsIdentifier) {
  std::string tree;
  for (QAction* top : window->menuBar()->actions()) {
    tree += top->text().toStdString() + ":\n";
    describe(top->menu(), "  ", tree);
  }
  EXPECT_EQ(tree,
            "&File:\n"
            "  &Open... [Ctrl+O] = 107\n  &Recent diagrams >\n  &Import template... = 500\n"
            "  Import &diagram... = 501\n  &Save [Ctrl+S] = 108\n  Save &as... [Ctrl+Shift+S] = 109\n"
            "  Se&lected elements save as... = 510 (grayed)\n  Pri&nter setup... = 254 (grayed)\n"
            "  &Print [Ctrl+P] = 131\n  &Export... = 511\n  E&xit [Ctrl+Q] = 100\n  ---\n  &Generate code for selected "
            "node[s] = 253\n"
            "&Edit:\n"
            "  &Undo [Ctrl+Z] = 512 (grayed)\n  &Redo [Ctrl+Shift+Z; Ctrl+Y] = 513 (grayed)\n"
            "  ---\n  &Copy [Ctrl+C] = 516\n  &Paste [Ctrl+V] = 517\n  &Select all [Ctrl+A] = 518\n"
            "E&lements:\n"
            "  &Node = 102\n  &Condition = 251\n  &Action = 252\n  C&omment = 166\n  ---\n"
            "  &Simple variable = 110\n  &Pointer = 503\n  St&ructure = 121\n  Arra&y = 120\n  &Generic data = 119\n"
            "  &Hardware interface = 128 (grayed)\n  ---\n"
            "  &Execution-flow, 1-way = 103\n  Execution-flow, &2-way = 104\n  Async-signal &wire = 498\n"
            "  Signa&l wire, 2-way+timeout = 496 (grayed)\n  &Data/hardware wire = 126\n"
            "  M&utual-exclusion wire = 118 (grayed)\n  ---\n"
            "  Execution &icon = 504\n  &Text-file icon = 505\n  &Make icon = 506\n"
            "&Control:\n"
            "  &Normal size [Ctrl+0] = 116\n  &Zoom out [Ctrl+-] = 114\n  Zoom &in [Ctrl++; Ctrl+=] = 115\n"
            "  &Go to origin = 164\n  ---\n"
            "  &Text find... [Ctrl+F] = 255\n  &Element# find... [Ctrl+G] = 256\n  ---\n"
            "  &Selection rectangle = 507\n  &Duplicate selected elements = 502\n  &Move selected elements = 508\n"
            "  Delete selected elements = 509 (grayed)\n  De&lete entire diagram = 361\n  &Copy to clipboard = 165\n"
            "  ---\n  Data&base integrity check = 257\n"
            "  C&onfiguration... >\n"
            "    &Project management... = 161\n    &Language and editor... = 160\n"
            "    &Generated source file... = 182\n    &Operating System... = 183 (grayed)\n"
            "    &TALVEX preferences... = 184\n"
            "  &About... = 101\n"
            "&Help:\n"
            "  &ZUV editor manual [F1] = 514\n  &About TALVEX = 101\n  About &Qt = 515\n");
}

TEST_F(WindowFixture, HelpOpensTheManualBuiltFromTheReadme) {
  QUrl opened;
  window->host().openUrlStandIn = [&](const QUrl& url) { opened = url; };
  window->activateWindow();
  QTest::keyClick(window->canvas(), Qt::Key_F1);
  ASSERT_TRUE(opened.isLocalFile()) << messages.size();
  QFile manual(opened.toLocalFile());
  ASSERT_TRUE(manual.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(manual.readAll());
  EXPECT_TRUE(html.contains("<title>ZUV editor manual</title>"));
  EXPECT_TRUE(html.contains("talvex, the editor"));
  EXPECT_FALSE(html.contains("Where things are"));  // developers' sections are left out
}

TEST_F(WindowFixture, CaptionPlacementIconAndStartupState) {
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("untitled[*] \u2014 Win32 TALVEX Corvantis"));
  EXPECT_FALSE(window->isWindowModified());
  // Placed once the platform reports the frame; the status bar below the client area comes
  // on top of the 625 x 440 frame.
  const int statusBar = window->statusBar()->sizeHint().height();
  EXPECT_TRUE(QTest::qWaitFor([&] { return window->frameGeometry() == QRect(5, 10, 625, 440 + statusBar); }, 3000));
  EXPECT_FALSE(window->windowIcon().isNull());
  EXPECT_EQ(window->canvas()->cursor().shape(), Qt::ArrowCursor);
  Editor& e = window->editor();
  EXPECT_EQ(e.view.viewLeft, 4);
  EXPECT_EQ(e.view.viewTop, 4);
  EXPECT_EQ(e.view.clientWidth, window->canvas()->width());
  EXPECT_EQ(e.view.viewRight, 4 + window->canvas()->width());
  EXPECT_EQ(e.db.databaseSize(), kStartupSize);
}

TEST_F(WindowFixture, MenuActionsSendTheirCommands) {
  window->actionFor(IDM_SELECTION_RECTANGLE)->trigger();
  EXPECT_EQ(window->editor().edit.editMode, EM_RECT_ARMED);
  EXPECT_EQ(window->canvas()->cursor().shape(), Qt::CrossCursor);

  window->editor().edit.editMode = EM_IDLE;
  window->actionFor(IDM_ZOOM_OUT)->trigger();
  EXPECT_EQ(window->editor().db.zoomLevel(), 1);

  window->actionFor(IDM_MOVE_SELECTED)->trigger();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("You have got to highlight some elements"), std::string::npos);
  EXPECT_EQ(captions[0], "");

  // A grayed item is never enabled, and the commands without an item still work.
  EXPECT_FALSE(window->actionFor(IDM_MUTUAL_EXCLUSION_WIRE)->isEnabled());
  EXPECT_EQ(window->actionFor(IDM_TOGGLE_ACTION_EXIT), nullptr);
  window->command(IDM_TOGGLE_ACTION_EXIT);
  EXPECT_NE(messages.back().find("An Action element must be selected"), std::string::npos);
}

TEST_F(WindowFixture, PaintsCopyThePersistentPictureAndEraseClearsIt) {
  CanvasWidget* canvas = window->canvas();
  QApplication::processEvents();
  ASSERT_EQ(canvas->picture().size(), canvas->size());
  auto mark = [&] {
    QPainter p(const_cast<QImage*>(&canvas->picture()));
    p.fillRect(QRect(300, 200, 10, 10), Qt::red);
  };
  mark();
  canvas->invalidate(false);
  canvas->paintNow();
  EXPECT_EQ(canvas->picture().pixelColor(305, 205), QColor(Qt::red));  // kept without erase
  canvas->invalidate(true);
  canvas->paintNow();
  EXPECT_EQ(canvas->picture().pixelColor(305, 205), QColor(Qt::white));
  // What is on the screen is the picture.
  EXPECT_EQ(canvas->grab().toImage().convertToFormat(QImage::Format_RGB32).pixelColor(305, 205),
            QColor(Qt::white));
}

TEST_F(WindowFixture, PrivateMessagesArriveThroughTheEventLoop) {
  Editor& e = window->editor();
  QApplication::processEvents();
  e.redraw.redrawState = REDRAW_NONE;
  // A repaint still pending from start-up would serve the request at once and reset the state.
  QCoreApplication::removePostedEvents(window.get(), QEvent::UpdateRequest);
  e.host.postMessage(UM_FULL_REPAINT, 0, 0);
  EXPECT_EQ(e.redraw.redrawState, REDRAW_NONE);  // not before the loop reaches it
  QCoreApplication::sendPostedEvents(window.get());
  EXPECT_EQ(e.redraw.redrawState, REDRAW_FULL);
}

// Qt's pointer events on the canvas reach the mouse editor at client positions, and its
// posted steps and paints follow through the event loop.
TEST_F(WindowFixture, PointerEventsPlaceAndDragAnElement) {
  Editor& e = window->editor();
  CanvasWidget* canvas = window->canvas();
  QApplication::processEvents();
  window->command(IDM_NODE);
  QTest::mouseMove(canvas, QPoint(200, 150));
  QApplication::processEvents();
  Record node = e.edit.pendingElement;
  ASSERT_TRUE(node);
  EXPECT_EQ(node.x(), 204);  // the view's origin is (4, 4)
  EXPECT_EQ(node.y(), 154);
  EXPECT_EQ(e.edit.pointerX, 204);
  QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(200, 150));
  QMouseEvent drag(QEvent::MouseMove, QPointF(240, 170), canvas->mapToGlobal(QPointF(240, 170)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(canvas, &drag);
  QApplication::processEvents();
  QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(240, 170));
  QApplication::processEvents();
  EXPECT_EQ(e.edit.editMode, EM_IDLE);
  EXPECT_EQ(node.centerX(), 244);
  EXPECT_EQ(node.centerY(), 174);
  // The node is drawn where it was put: its ring passes through its left edge.
  EXPECT_NE(canvas->picture().pixelColor(node.x() - 4, node.centerY() - 4), QColor(Qt::white));

  // Pressed and moved twice: dragged; the cursor stays an arrow.
  QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(240, 170));
  for (QPointF p : {QPointF(241, 170), QPointF(300, 200)}) {
    QMouseEvent move(QEvent::MouseMove, p, canvas->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
    QApplication::processEvents();
  }
  QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(300, 200));
  QApplication::processEvents();
  EXPECT_EQ(node.centerX(), 304);
  EXPECT_EQ(node.centerY(), 204);
  EXPECT_EQ(canvas->cursor().shape(), Qt::ArrowCursor);

  // Ctrl+Z takes the drag back, Ctrl+Y redoes it; the Edit items follow.
  QAction* undo = window->actionFor(IDM_UNDO);
  QAction* redo = window->actionFor(IDM_REDO);
  EXPECT_EQ(undo->text(), "&Undo Drag");
  EXPECT_FALSE(redo->isEnabled());
  window->activateWindow();
  QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
  QApplication::processEvents();
  node = e.db.recordAt(node.index());
  EXPECT_EQ(node.centerX(), 244);
  EXPECT_EQ(redo->text(), "&Redo Drag");
  EXPECT_TRUE(redo->isEnabled());
  QTest::keyClick(canvas, Qt::Key_Y, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(node.centerX(), 304);
}

// The focus coming back from a closed menu is no focus message: no full repaint shows a new
// element at its default place before it follows the pointer.
TEST_F(WindowFixture, FocusBackFromAMenuRepaintsNothing) {
  Editor& e = window->editor();
  QApplication::processEvents();
  for (Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
    e.redraw.redrawState = REDRAW_NONE;
    QFocusEvent focus(QEvent::FocusIn, reason);
    QApplication::sendEvent(window->canvas(), &focus);
    EXPECT_EQ(e.redraw.redrawState, reason == Qt::PopupFocusReason ? REDRAW_NONE : REDRAW_FULL);
  }
}

TEST_F(WindowFixture, FileRoundTripThroughTheDialogStandIns) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("zuv-app-test-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const QString path = QString::fromStdString((dir / "roundtrip").string());

  // A dialog's OK that changes the diagram: the title shows the marker until the save.
  dialogs.push_back([](DialogModel& d) {
    d.click(PreferencesDialog::kColorRings);
    return d.ok() == DialogOutcome::Close;
  });
  window->actionFor(IDM_PREFERENCES)->trigger();
  EXPECT_TRUE(window->isWindowModified());
  dialogs.push_back([](DialogModel& d) {
    EXPECT_EQ(d.caption(), "Project management");
    d.setText(204, "77");
    return d.ok() == DialogOutcome::Close;
  });
  files.push_back(path + ".zuv");
  window->actionFor(IDM_SAVE)->trigger();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("roundtrip.zuv[*] \u2014 Win32 TALVEX Corvantis"));
  EXPECT_FALSE(window->isWindowModified());
  Editor& e = window->editor();
  EXPECT_TRUE(e.fileOpen);
  EXPECT_FALSE(e.diagramChanged);
  const std::string saved = (dir / "roundtrip.zuv").string();
  ASSERT_TRUE(std::filesystem::exists(saved));

  e.db.setProjectNumber(1);
  e.diagramChanged = true;
  answers.push_back(MessageResult::No);  // do not save the change
  files.push_back(QString::fromStdString(saved));
  window->actionFor(IDM_OPEN)->trigger();
  EXPECT_EQ(messages, std::vector<std::string>{"The current diagram has changed. Do you want to save it?"});
  EXPECT_EQ(e.db.projectNumber(), 77);
  EXPECT_EQ(e.currentFileName, saved);
  std::filesystem::remove_all(dir);
}

TEST_F(WindowFixture, ClosingAsksOverTheVisibleWindowAndCancelKeepsIt) {
  Editor& e = window->editor();
  e.db.setSubProjectNumber(9);
  window->command(IDM_ZOOM_IN);  // the change is committed with the command
  ASSERT_TRUE(e.diagramChanged);
  const std::vector<uint8_t> before = e.db.block();
  bool visibleWhenAsked = false;
  auto recordAndAnswer = window->host().messageBoxStandIn;
  window->host().messageBoxStandIn = [&](const QtHost::MessageBoxRequest& r) {
    visibleWhenAsked = window->isVisible();
    return recordAndAnswer(r);
  };
  answers = {MessageResult::Cancel};
  window->close();
  ASSERT_TRUE(QTest::qWaitFor([&] { return messages.size() == 1; }, 3000));
  EXPECT_EQ(messages, std::vector<std::string>{"The current diagram has changed. Do you want to save it?"});
  EXPECT_TRUE(visibleWhenAsked);
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(window->destroyed());
  EXPECT_EQ(e.db.block(), before);

  window->close();  // Escape chooses Cancel too
  ASSERT_TRUE(QTest::qWaitFor([&] { return messages.size() == 2; }, 3000));
  EXPECT_FALSE(window->destroyed());
  answers = {MessageResult::No};
  window->close();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->destroyed(); }, 3000));
  EXPECT_FALSE(window->isVisible());
  window->command(IDM_SELECTION_RECTANGLE);  // a destroyed window handles nothing more
  EXPECT_EQ(window->editor().edit.editMode, EM_IDLE);
}

// Two editors on one file: the second one's Save asks before overwriting the first one's
// save, and Cancel leaves the other's file as it is.
TEST_F(WindowFixture, TwoWindowsOnOneFileTheSecondSaveAsksAndCancelKeepsTheOthersFile) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("zuv-two-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "shared.zuv").string();
  std::filesystem::copy_file(std::string(ZUV_SOURCE_DIR) + "/examples/worked-example.zuv", path,
                             std::filesystem::copy_options::overwrite_existing);
  EditorWindow second;
  std::vector<std::string> secondMessages;
  second.host().messageBoxStandIn = [&](const QtHost::MessageBoxRequest& r) {
    secondMessages.push_back(r.text.toStdString());
    return MessageResult::Cancel;
  };
  for (EditorWindow* w : {window.get(), &second}) {
    w->host().answerNextFileDialog(QString::fromStdString(path));
    w->command(IDM_OPEN);
    ASSERT_TRUE(w->editor().fileOpen);
  }
  changeTheDiagram();
  window->command(IDM_SAVE);
  ASSERT_FALSE(window->editor().diagramChanged);
  std::ifstream in(path, std::ios::binary);
  const std::string firstSave((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  second.editor().db.setProjectNumber(second.editor().db.projectNumber() + 1);
  second.command(IDM_NORMAL_SIZE);
  second.command(IDM_SAVE);
  EXPECT_EQ(secondMessages, std::vector<std::string>{path + " was changed by another program since TALVEX read it. "
                                                            "Overwrite it with this diagram?"});
  EXPECT_TRUE(second.editor().diagramChanged);
  std::ifstream after(path, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), firstSave);
  std::filesystem::remove_all(dir);
}

// On a diagram of 65,500 records, "Duplicate" of 100 highlighted nodes would need more
// records than the format holds: it is refused with the records left, the window stays
// open and the diagram is as it was.
TEST_F(WindowFixture, DuplicateOnANearlyFullDiagramIsRefusedAndTheWindowStays) {
  Editor& e = window->editor();
  DiagramBuilder build(e.db);
  for (int i = 0; i < 100; ++i) build.node(40 * (i % 10), 40 * (i / 10));
  build.skipTo(65499);
  build.element(ET_COMMENT, ROW_COMMENT, 5000, 5000, 4, 4);
  ASSERT_EQ(e.db.recordCount(), 65500);
  for (uint32_t i = 0; i < 100; ++i) e.highlights.add(e.db.recordAt(i));
  const std::vector<uint8_t> before = e.db.block();
  window->command(IDM_DUPLICATE_SELECTED);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0],
            "The diagram is too full for this: it needs 100 more element records, and a diagram holds at most "
            "65535, so only 35 are left. The diagram has not been changed.");
  QApplication::processEvents();
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(window->destroyed());
  EXPECT_EQ(e.db.block(), before);
}

}  // namespace
}  // namespace zuv::test
