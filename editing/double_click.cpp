// SPDX-License-Identifier: MIT
// onLeftButtonDoubleClick by mode, and the actions of each kind of element.
#include "editing/double_click.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "codegen/code_generator.h"
#include "codegen/element_kinds.h"
#include "database/number_format.h"
#include "database/record_flags.h"
#include "editing/external_editor.h"
#include "editing/repaint_requests.h"
#include "editing/selection.h"
#include "files/child_diagram.h"
#include "files/leaving_question.h"
#include "files/open_save.h"
#include "platform/command_line.h"
#include "session/diagram_trust.h"
#include "session/editor.h"
#include "view/hit_testing.h"
#include "view/paint_driver.h"
#include "view/view_transform.h"

namespace zuv {
namespace {

using namespace codegen;

constexpr std::string_view kNeedNodeList =
    "You need to have one or more node #s of top-level node[s] in the \"Node# list:\" edit-box inside the "
    "Make-icon dialog-box.";
constexpr std::string_view kInvalidNumber = "Invalid or out-of-range element number.";
constexpr std::string_view kNotTopLevel =
    "Double-click on a node will only work if it is a top-level function in a subdiagram, a free-standing node, or "
    "a library-function node. Refer to the node dialog-box.";
constexpr std::string_view kChildElement =
    "Double-clicking on a child-element has no effect. You will see from the dialog-box for a node (right-click on "
    "the node) that various double-click actions can be selected -- however these only apply to \"free\" or master "
    "nodes. Note that child-nodes (clones) inherit code from the master, and have no internal code themselves.";
constexpr std::string_view kLibraryOnly =
    "This version of TALVEX requires that only a library-function node can have a child diagram. Go into the "
    "dialog box for the node and change it.";
constexpr std::string_view kNeedLabel =
    "ERROR: Cannot open diagram.  The node you have double-clicked on must have a label. This is used as the label "
    "for the matching node in the child diagram.";

// Marking colours of the actions (red in the low byte).
constexpr uint32_t kLightYellow = 12648447, kMagenta = 16711935, kRed = 255, kCyan = 16776960;
// A make icon's field is read into ten characters: a longer one cannot be a valid number.
constexpr size_t kMaxFieldLength = 10;

void warn(Editor& e, std::string_view text) { e.host.messageBox(text, "", MessageIcon::Warning); }

void mark(Record element, uint32_t color) {
  element.setStyleFlags(element.styleFlags() | kStyleFill);
  element.setColor(color);
}

// The element is painted over without its selection highlight and drawn again.
void deselect(Editor& e, Record element) {
  scheduleErase(e, element);
  e.edit.selectedElement = {};
  e.edit.editMode = EM_IDLE;
  erasePassNow(e);
  scheduleDraw(e, element);
  requestDrawPass(e);
}

void refuse(Editor& e, Record element, std::string_view text) {
  warn(e, text);
  deselect(e, element);
}

// Empty space: back to normal size (or from zoomed in to level 2) with the clicked point
// at the window's top-left corner.
void returnToNormalSize(Editor& e) {
  const int8_t zoom = e.db.zoomLevel();
  if (zoom == 0) return;
  const int after = zoom > 0 ? 0 : 2;
  e.db.setZoomLevel(int8_t(after));
  // The view edges are in units of the new level: at level 2 a view unit is four world units.
  ViewState& v = e.view;
  const int64_t left = worldToView(e.edit.pointerX, after), top = worldToView(e.edit.pointerY, after);
  const int64_t dx = left - v.viewLeft, dy = top - v.viewTop;
  v.viewLeft = wrapToInt32(left);
  v.viewTop = wrapToInt32(top);
  v.viewRight = wrapToInt32(v.viewRight + dx);
  v.viewBottom = wrapToInt32(v.viewBottom + dy);
  requestFullRepaint(e, true);
}

void editText(Editor& e, Record element) {
  e.edit.dialogElement = element;
  runExternalEditor(e, element);
  e.edit.dialogElement = {};
  requestFullRepaint(e, false);
  e.edit.selectedElement = {};
  e.edit.editMode = EM_IDLE;
}

// The element a make icon's field names, or none when the field does not name one.
Record listedElement(DiagramDatabase& db, std::string_view field) {
  if (field.size() > kMaxFieldLength) return {};
  const int32_t number = parseNumber(field);
  if (number < 0 || number >= int32_t(db.recordCount())) return {};
  Record r = db.recordAt(uint32_t(number));
  if (!r.isInUse() || r.elementType() == 0xFFFF) return {};
  return r;
}

// The make icon's node list becomes the highlight list, in order, and code is generated
// for it. A field that names no element stops the run, keeping what was listed so far.
void makeFromIcon(Editor& e, Record icon) {
  deselect(e, icon);
  for (Record old : e.highlights.entries) {
    old.setMarkFlags(old.markFlags() & ~kMarkHighlight);
    scheduleDraw(e, old);
  }
  e.highlights.clear();
  e.highlights.clearHighlightsOnPaint = false;
  const std::string list(icon.filespec());
  std::string_view rest = list;
  for (bool first = true;; first = false) {
    const size_t comma = rest.find(',');
    const std::string_view field = rest.substr(0, comma);
    std::string_view refusal;
    Record node;
    if (field.empty())
      refusal = kNeedNodeList;
    else if (!(node = listedElement(e.db, field)))
      refusal = kInvalidNumber;
    if (!refusal.empty()) {
      requestDrawPass(e);
      warn(e, refusal);
      return;
    }
    // The icon listing itself would own itself: a loop every owner walk would have to stop.
    if (first && node != icon) icon.setOwnerLink(node.link());
    scheduleDraw(e, node);
    node.setMarkFlags(node.markFlags() | kMarkHighlight);
    addHighlight(e, node);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  requestDrawPass(e);
  // The run has shown its own messages.
  (void)generateCodeBesideDiagram(e);
}

// Starts the words as a program, detached and without a shell; a program that cannot be
// started is named in a message.
void startProgram(Editor& e, const std::vector<std::string>& argv) {
  if (!e.host.startProgram(argv))
    warn(e, "TALVEX could not start the program \"" + argv.front() + "\". Check the command and its path.");
}

// The editor command's words with the file name as one more argument, whatever it holds. A
// relative name is taken beside the diagram, where generation writes the node's files,
// not in the folder talvex was started from.
void openInEditor(Editor& e, const std::string& fileName) {
  std::string file = fileName;
  if (!file.empty() && !std::filesystem::path(file).is_absolute())
    if (const std::string folder = editorOutputDirectory(e); !folder.empty())
      file = (std::filesystem::path(folder) / file).string();
  if (std::optional<std::vector<std::string>> argv = externalEditorCommand(e, file)) startProgram(e, *argv);
}

// The element's Filespec as a command line: a program the diagram names, so it runs only
// once the user agreed for this diagram.
void runCommand(Editor& e, Record element) {
  const std::string commandLine(element.filespec());
  std::optional<std::vector<std::string>> argv = splitCommandLine(commandLine);
  if (!argv) return warn(e, "The command line \"" + commandLine + "\" has a quote that is not closed.");
  if (argv->empty()) return warn(e, "The command line of this element is empty: enter it as its Filespec.");
  if (mayRunProgram(e, commandLine, *argv)) startProgram(e, *argv);
}

// True when the child diagram replaced this one (the element is gone with it).
bool openChild(Editor& e, Record node) {
  if (node.functionKind() != FK_LIBRARY) {
    e.host.messageBox(kLibraryOnly, "", MessageIcon::Question);
    return false;
  }
  mark(node, kCyan);
  // A save that failed or was cancelled keeps the diagram: the child would replace the
  // changes the user just asked to keep.
  if (askToSaveChanges(e) != Leaving::Proceed) return false;
  if (node.label().empty()) {
    e.host.messageBox(kNeedLabel, "", MessageIcon::Question);
    return false;
  }
  // A diagram that stays keeps the record of its changes, so leaving still asks.
  return openChildDiagram(e, node);
}

void performAction(Editor& e, Record element) {
  switch (doubleClickAction(element)) {
    case ACT_AUTO_FILE:
      // A text-file action marks only an element not yet filled.
      if (!(element.styleFlags() & kStyleFill)) mark(element, kLightYellow);
      openInEditor(e, automaticSourceFileName(e.db, element));
      break;
    case ACT_CUSTOM_FILE:
      openInEditor(e, std::string(element.filespec()));
      if (!(element.styleFlags() & kStyleFill)) mark(element, kMagenta);
      break;
    case ACT_COMMAND:
      runCommand(e, element);
      mark(element, kRed);
      break;
    default:
      if (openChild(e, element)) {
        e.edit.editMode = EM_IDLE;
        return;
      }
      break;
  }
  deselect(e, element);
}

void doubleClickSelected(Editor& e, Record s) {
  const uint16_t type = s.elementType();
  if (type == ET_COMMENT || type == ET_CONDITION || type == ET_ACTION) return editText(e, s);
  if (type == ET_MAKE_ICON) return makeFromIcon(e, s);
  if (type == ET_NODE) {
    if (doubleClickAction(s) == ACT_COMMAND) return performAction(e, s);
    if (s.functionKind() != FK_LIBRARY && !isTopLevelNode(e.db, s)) return refuse(e, s, kNotTopLevel);
  }
  if (s.ownerLink() != 0) return refuse(e, s, kChildElement);
  if (type == ET_NODE || type == ET_EXEC_ICON || type == ET_TEXTFILE_ICON) performAction(e, s);
}

}  // namespace

bool isTopLevelNode(DiagramDatabase& db, Record node) {
  if (node.flowLevel() != 0) return false;
  bool entered = false;
  db.forEachInUse([&](Record w) {
    const uint16_t t = w.elementType();
    if (entered || !isExecWireType(t) || w.targetLink() != node.link() || w.ownerLink() == node.link() ||
        w.endRingNumber() != 1 || w.interThread() || (t == ET_SYNC_WIRE && w.cycleMark()))
      return;
    const Record start = db.resolveLink(w.ownerLink());
    entered = start && uint8_t(start.flowLevel() + w.ringNumber() - 1) != 0;
  });
  return !entered;
}

namespace mouse {

void onLeftButtonDoubleClick(Editor& e, int clientX, int clientY) {
  const Point p = clientToWorld(e, clientX, clientY);
  e.edit.pointerX = p.x;
  e.edit.pointerY = p.y;
  if (e.edit.editMode == EM_IDLE) {
    // A comment's text answers as its dot does, without selecting it.
    if (const Record comment = commentTextAt(e, p.x, p.y)) return doubleClickSelected(e, comment);
    return returnToNormalSize(e);
  }
  if (e.edit.editMode == EM_SELECTED && e.edit.selectedElement) doubleClickSelected(e, e.edit.selectedElement);
}

}  // namespace mouse
}  // namespace zuv
