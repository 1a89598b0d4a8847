// SPDX-License-Identifier: MIT
// The status bar's texts.
#include "shell/status_texts.h"

#include <string_view>

#include "session/editor.h"
#include "shell/undo_commands.h"
#include "view/hit_testing.h"

namespace zuv {
namespace {

// The name an element kind has in the window, as the Elements menu calls it.
std::string_view kindName(Record e) {
  // Some kinds share a name, so the text alone tells neither ET_DATA from ET_SHARED_DATA nor the
  // two 2-way execution-flow kinds apart.
  switch (e.elementType()) {
    case ET_NODE: return "Node";
    case ET_DATA:
    case ET_SHARED_DATA:
      switch (e.dataKind()) {
        case DK_POINTER: return "Pointer";
        case DK_STRUCTURE: return "Structure";
        case DK_ARRAY: return "Array";
        case DK_GENERIC: return "Generic data";
        default: return "Simple variable";
      }
    case ET_SYNC_WIRE: return "Execution-flow wire, 1-way";
    case ET_SYNC_WIRE_2WAY:
    case ET_SYNC_WIRE_2WAY_B: return "Execution-flow wire, 2-way";
    case ET_SIGNAL_WIRE: return "Async-signal wire";
    case ET_SIGNAL_WIRE_2WAY: return "Signal wire, 2-way";
    case ET_DATA_WIRE:
    case ET_HARDWARE_WIRE: return "Data/hardware wire";
    case ET_MUTEX_WIRE: return "Mutual-exclusion wire";
    case ET_COMMENT: return "Comment";
    case ET_CONDITION: return "Condition";
    case ET_ACTION: return "Action";
    case ET_HARDWARE:
    case ET_SHARED_HARDWARE: return "Hardware interface";
    case ET_EXEC_ICON: return "Execution icon";
    case ET_TEXTFILE_ICON: return "Text-file icon";
    case ET_MAKE_ICON: return "Make icon";
    // Every path returns a non-empty literal, which lets placingText take front() of the name
    // without a check.
    default: return "Element";
  }
}

// The kinds for which placingText also offers a click on empty space; for the others the hint asks
// for an owner or, for wires, a starting element.
bool placedFree(uint16_t t) {
  return t == ET_NODE || t == ET_COMMENT || t == ET_EXEC_ICON || t == ET_TEXTFILE_ICON || t == ET_MAKE_ICON;
}

std::string placingText(Record pending) {
  const std::string_view kind = kindName(pending);
  // The names start with a capital, so capital vowels are enough: "Action" gives "an Action",
  // "Node" gives "a Node".
  const bool vowel = std::string_view("AEIOU").find(kind.front()) != std::string_view::npos;
  std::string text = std::string("Placing ") + (vowel ? "an " : "a ") + std::string(kind) + ": ";
  if (pending.isWire()) return text + "press on the element it starts from and drag to its destination";
  if (placedFree(pending.elementType())) return text + "press on its owner and drag, or click on empty space";
  return text + "press on its owner and drag";
}

// The first line of a text, at most 40 characters.
std::string firstLine(std::string_view text) {
  // Without a line break the search gives npos, the largest size_t, so the minimum is 40; substr
  // then stops at the end of a shorter text. For "ab\r\ncd" the end is 2 and the result "ab".
  const size_t end = std::min(text.find_first_of("\r\n"), size_t(40));
  return std::string(text.substr(0, end));
}

}  // namespace

std::string modeText(const Editor& editor) {
  const HighlightList& h = editor.highlights;
  // Tested before the mode, so a waiting group move or duplicate decides the text whatever
  // editMode holds.
  if (h.groupMovePending || !h.duplicates.empty()) return "Move: click where the group goes";
  switch (editor.edit.editMode) {
    case EM_NEW_FOLLOWING:
      // The kind is read from the pending record, so without one the text stays empty.
      return editor.edit.pendingElement ? placingText(editor.edit.pendingElement) : std::string();
    case EM_NEW_PLACING:
    case EM_DRAGGING: return "Dragging";
    case EM_RECT_ARMED:
    case EM_RECT_ANCHORED:
    case EM_RECT_DRAGGING: return "Selection rectangle: press and drag";
    default: return {};
  }
}

std::string elementText(Record e) {
  std::string text = std::string(kindName(e)) + " " + std::to_string(e.index());
  const uint16_t t = e.elementType();
  const std::string name = (t == ET_COMMENT || t == ET_CONDITION || t == ET_ACTION) ? firstLine(e.elementText())
                           : e.isWire()                                                ? std::string()
                                                                                       : firstLine(e.label());
  // A wire or an element without a text ends after its number, with no colon: "Mutual-exclusion
  // wire 7".
  return name.empty() ? text : text + ": " + name;
}

std::string elementUnderPointerText(Editor& editor) {
  if (operationInProgress(editor) || !editor.db.hasValidLayout()) return {};
  // The hit-test can change these two fields as it searches; they are saved here and put back
  // below, so that showing a text leaves no trace in the editor.
  const int wirePart = editor.edit.wirePartHit;
  const SnapState snap = editor.view.snap;
  const Record hit = elementAtPoint(editor, editor.edit.pointerX, editor.edit.pointerY);
  editor.edit.wirePartHit = wirePart;
  editor.view.snap = snap;
  return hit ? elementText(hit) : std::string();
}

}  // namespace zuv
