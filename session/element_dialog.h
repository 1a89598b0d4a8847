// SPDX-License-Identifier: MIT
// The element property dialogs by kind, and the hook through which the dialog layer opens
// them for the layers below it.
#pragma once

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

// Opens the dialog on editor.edit.dialogElement; installed by the shell. Returns false when
// no dialog of that kind is built.
using ElementDialogOpener = bool (*)(Editor& editor, ElementDialog kind);

}  // namespace zuv
