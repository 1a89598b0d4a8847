// The property dialog the right button opens for each element, and the hook through which
// the dialog layer (above the mouse editor) opens it.
#pragma once

#include <string_view>

#include "database/diagram_database.h"

namespace zuv {

struct Editor;

enum class ElementDialog {
  None,
  SyncWire,        // "Synchronous execution-flow wire configuration"
  SignalWire,      // "Asynchronous signal wire configuration"
  ExecIcon,        // "Execution-icon configuration" (also a node with the command action)
  Node,            // "Node configuration"
  DataSimple,      // "Data configuration: simple variable"
  DataPointer,     // "Data configuration: pointer"
  DataStructure,   // "Data configuration: structure"
  DataArray,       // "Data configuration: array"
  DataGeneric,     // "Data configuration: generic"
  Hardware,        // "Data configuration: hardware interface"
  Comment,         // "Comment wire"
  Condition,       // "Condition element"
  Action,          // "Action wire"
  TextFileIcon,    // "Text-file icon configuration"
  MakeIcon,        // "Make icon configuration"
};

// Which dialog the right button opens for the element.
ElementDialog elementDialogFor(Record element);
// The dialog's title; empty for None.
std::string_view elementDialogTitle(ElementDialog kind);

// Opens the dialog on editor.edit.dialogElement; installed by the shell. Returns false when
// no dialog of that kind is built.
using ElementDialogOpener = bool (*)(Editor& editor, ElementDialog kind);

}  // namespace zuv
