// SPDX-License-Identifier: MIT
// The signal wire dialog.
#include "dialogs/signal_wire_dialog.h"
#include "platform/translation.h"

#include "session/editor.h"

namespace zuv {

// Offers the wire type as its only setting, with notes on what signal wires can do, and leaves
// both the radios and their storing to WireDialog.
SignalWireDialog::SignalWireDialog(Editor& editor) : WireDialog(editor) {
  addTypeRadios("Wire type");
  addStatic(
      "The current implementation of TALVEX does not pass   \nparameters with signaling (async) wires. Usage is for "
      "signaling only.");
  addStatic(
      "A signal input wire to a ring sets the flag fASYNC when execution enters the ring,\nif the wire has "
      "\"signalled\".");
  addStatic(
      ZUV_TRANSLATE_NOOP("zuv", "Only one input signal wire is allowed per ring. Multiple signal o/ps ARE allowed."));
}

DialogOutcome SignalWireDialog::ok() {
  // Set ahead of the wire check, so OK marks the diagram as changed even without a wire.
  editor().diagramChanged = true;
  if (!wire()) return DialogOutcome::Close;
  return storeType() ? DialogOutcome::Close : DialogOutcome::StayOpen;
}

}  // namespace zuv
