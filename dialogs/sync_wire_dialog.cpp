// SPDX-License-Identifier: MIT
// The execution-flow wire dialog.
#include "dialogs/sync_wire_dialog.h"
#include "database/record_flags.h"
#include "platform/translation.h"

#include "session/editor.h"

namespace zuv {
namespace {}  // namespace

// Edits the parameters of an execution-flow wire, the choice to display them and the wire type.
// open() fills the controls and onClicked() reacts to the type radios; both end in
// showEditStates(), which keeps the locks in step with the chosen type.
SyncWireDialog::SyncWireDialog(Editor& editor) : WireDialog(editor) {
  addEdit(kPassedParams, ZUV_TRANSLATE_NOOP("zuv", "Passed parameters (comma-delimited):"), 190).width = 48;
  addEdit(kReturnParam, ZUV_TRANSLATE_NOOP("zuv", "Return parameter:"), 62).width = 32;
  addCheckBox(kDisplayParams, ZUV_TRANSLATE_NOOP("zuv", "Display params"));
  addTypeRadios("Wire type");
  addStatic(ZUV_TRANSLATE_NOOP("zuv", "NOTE: the return parameter will be ignored for 1-way wires."));
}

void SyncWireDialog::open() {
  WireDialog::open();
  if (!wire()) return;
  show(kPassedParams, wire().wirePassedParams());
  show(kReturnParam, wire().wireReturnParam());
  control(kDisplayParams)->checked = wire().status() & kStatusSyncWireDisplayParams;
  // Runs last because the locks depend on which type radio is checked.
  showEditStates();
}

void SyncWireDialog::showEditStates() {
  // A signal wire locks both edits, a 1-way execution wire just the return parameter, and a 2-way
  // wire neither. Locking keeps the text, so switching back brings it into use again.
  const bool signal = checked(kSignal1Way);
  control(kPassedParams)->readOnly = signal;
  control(kReturnParam)->readOnly = signal || checked(kExecution1Way);
}

void SyncWireDialog::onClicked(int id) {
  if (id == kExecution1Way || id == kExecution2Way || id == kSignal1Way) showEditStates();
}

DialogOutcome SyncWireDialog::ok() {
  editor().diagramChanged = true;
  if (!wire()) return DialogOutcome::Close;
  Record w = wire();
  w.setStatus(withBits(w.status(), kStatusSyncWireDisplayParams, checked(kDisplayParams)));
  // Both parameter buffers (256 bytes) are cleared before the texts are stored.
  w.setWirePassedParams(zeros(Record::wirePassedParamsSize));
  w.setWireReturnParam(zeros(Record::wireReturnParamSize));
  // Read-only edits store the text they show.
  w.setWirePassedParams(entered(kPassedParams));
  w.setWireReturnParam(entered(kReturnParam));
  // If storeType() fails the dialog stays open, with the parameters and display bit already in the
  // record.
  return storeType() ? DialogOutcome::Close : DialogOutcome::StayOpen;
}

}  // namespace zuv
