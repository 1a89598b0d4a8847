// SPDX-License-Identifier: MIT
// The element property dialog of each element type, and the dialogs' titles.
#include "editing/element_dialog_kind.h"

#include "database/record_flags.h"

#include <array>

namespace zuv {
namespace {

// Picks the property dialog for a record and the title for a dialog. The element type decides
// first; data elements are then split by their data kind and nodes by their double-click action.
// The resulting kind is the key into the title table, which pairs each kind with its text. Types
// and kinds that no case knows end as None, and None ends as an empty title, so a caller can pass
// one result straight to the other.
struct DialogTitle {
  ElementDialog kind;
  std::string_view title;
};

// The array takes its size from the rows, so a new kind needs only a row here; without one its
// title comes out empty.
constexpr std::array kTitles = {
    DialogTitle{ElementDialog::SyncWire, "Synchronous execution-flow wire configuration"},
    DialogTitle{ElementDialog::SignalWire, "Asynchronous signal wire configuration"},
    DialogTitle{ElementDialog::ExecIcon, "Execution-icon configuration"},
    DialogTitle{ElementDialog::Node, "Node configuration"},
    DialogTitle{ElementDialog::DataSimple, "Data configuration: simple variable"},
    DialogTitle{ElementDialog::DataPointer, "Data configuration: pointer"},
    DialogTitle{ElementDialog::DataStructure, "Data configuration: structure"},
    DialogTitle{ElementDialog::DataArray, "Data configuration: array"},
    DialogTitle{ElementDialog::DataGeneric, "Data configuration: generic"},
    DialogTitle{ElementDialog::Hardware, "Data configuration: hardware interface"},
    DialogTitle{ElementDialog::Comment, "Comment wire"},
    DialogTitle{ElementDialog::Condition, "Condition element"},
    DialogTitle{ElementDialog::Action, "Action wire"},
    DialogTitle{ElementDialog::TextFileIcon, "Text-file icon configuration"},
    DialogTitle{ElementDialog::MakeIcon, "Make icon configuration"},
};

ElementDialog dataDialog(uint8_t kind) {
  switch (kind) {
    case DK_SIMPLE: return ElementDialog::DataSimple;
    case DK_POINTER: return ElementDialog::DataPointer;
    case DK_STRUCTURE: return ElementDialog::DataStructure;
    case DK_ARRAY: return ElementDialog::DataArray;
    case DK_GENERIC: return ElementDialog::DataGeneric;
    default: return ElementDialog::None;
  }
}

// A node whose double-click action is the command action is configured as an execution icon.

}  // namespace

ElementDialog elementDialogFor(Record e) {
  switch (e.elementType()) {
    case ET_SYNC_WIRE:
    case ET_SYNC_WIRE_2WAY:
    case ET_SYNC_WIRE_2WAY_B: return ElementDialog::SyncWire;
    case ET_SIGNAL_WIRE:
    case ET_SIGNAL_WIRE_2WAY: return ElementDialog::SignalWire;
    case ET_NODE:
      // The mask leaves only the action bits, so other style flags cannot change the choice. A
      // node can thus share the dialog of ET_EXEC_ICON while its element type stays ET_NODE.
      return (e.styleFlags() & kStyleAction) == kStyleCommandAction ? ElementDialog::ExecIcon : ElementDialog::Node;
    case ET_DATA:
    case ET_SHARED_DATA: return dataDialog(e.dataKind());
    case ET_HARDWARE:
    case ET_SHARED_HARDWARE: return ElementDialog::Hardware;
    case ET_COMMENT: return ElementDialog::Comment;
    case ET_CONDITION: return ElementDialog::Condition;
    case ET_ACTION: return ElementDialog::Action;
    case ET_EXEC_ICON: return ElementDialog::ExecIcon;
    case ET_TEXTFILE_ICON: return ElementDialog::TextFileIcon;
    case ET_MAKE_ICON: return ElementDialog::MakeIcon;
    default: return ElementDialog::None;
  }
}

// The view returned points into a string literal, so it stays valid after the call.
std::string_view elementDialogTitle(ElementDialog kind) {
  for (const DialogTitle& t : kTitles)
    if (t.kind == kind) return t.title;
  return {};
}

}  // namespace zuv
