// SPDX-License-Identifier: MIT
// The element dialogs by kind.
#include "dialogs/element_dialogs.h"

#include <memory>

#include "dialogs/action_dialog.h"
#include "dialogs/array_data_dialog.h"
#include "dialogs/comment_dialog.h"
#include "dialogs/condition_dialog.h"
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
#include "editing/repaint_requests.h"
#include "session/editor.h"

namespace zuv {
namespace {

// Turns an element kind into a newly built dialog and runs it on the element held in
// edit.dialogElement. runElementDialog gets the object from makeDialog, lets the host run it and
// then asks for a repaint, while reading and storing the element is left to the dialog's own open
// and ok. The caller must set edit.dialogElement beforehand.
std::unique_ptr<DialogModel> makeDialog(Editor& e, ElementDialog kind) {
  switch (kind) {
    case ElementDialog::Node: return std::make_unique<NodeDialog>(e);
    case ElementDialog::SyncWire: return std::make_unique<SyncWireDialog>(e);
    case ElementDialog::SignalWire: return std::make_unique<SignalWireDialog>(e);
    case ElementDialog::Comment: return std::make_unique<CommentDialog>(e);
    case ElementDialog::Condition: return std::make_unique<ConditionDialog>(e);
    case ElementDialog::Action: return std::make_unique<ActionDialog>(e);
    case ElementDialog::ExecIcon: return std::make_unique<ExecIconDialog>(e);
    case ElementDialog::TextFileIcon: return std::make_unique<TextFileIconDialog>(e);
    case ElementDialog::MakeIcon: return std::make_unique<MakeIconDialog>(e);
    case ElementDialog::DataSimple: return std::make_unique<SimpleDataDialog>(e);
    case ElementDialog::DataPointer: return std::make_unique<PointerDataDialog>(e);
    case ElementDialog::DataStructure: return std::make_unique<StructureDataDialog>(e);
    case ElementDialog::DataArray: return std::make_unique<ArrayDataDialog>(e);
    case ElementDialog::DataGeneric: return std::make_unique<GenericDataDialog>(e);
    case ElementDialog::Hardware: return std::make_unique<HardwareDialog>(e);
    default: return nullptr;
  }
}

}  // namespace

bool runElementDialog(Editor& e, ElementDialog kind) {
  // The dialog is owned here and destroyed on return, so the host must be done with the reference
  // by the time runDialog comes back.
  std::unique_ptr<DialogModel> dialog = makeDialog(e, kind);
  if (!dialog || !e.edit.dialogElement) return false;
  // The repaint follows a cancel too, because opening can already change an element: the generic
  // data dialog sets a missing compose flag in its open().
  e.host.runDialog(*dialog);
  // Whatever the dialog stored (a refused OK keeps what came before the refusal) shows now.
  requestFullRepaint(e, true);
  // True says that a dialog was run, not that its OK was accepted.
  return true;
}

}  // namespace zuv
