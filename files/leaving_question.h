// SPDX-License-Identifier: MIT
// The question asked before the diagram is left (Exit, closing the window, Open, a child
// diagram, "Delete entire diagram"): save it, leave it, or stay.
#pragma once

#include <string_view>

namespace zuv {

struct Editor;

enum class Leaving {
  Proceed,     // nothing unsaved, saved, or No: the caller may leave the diagram
  SaveFailed,  // Yes, and the save failed after its message
  Cancelled,   // Cancel, Escape, closing the box, or the save's own dialog cancelled
};

// "The current diagram has changed. Do you want to save it?" with Yes, No and Cancel, when
// diagramChanged is set. No forgets the diagram's autosave: the user chose to leave it.
Leaving askToSaveChanges(Editor& editor);

// Memory ran out where the program cannot go on ("E009: ... Exiting from TALVEX."): before
// the window closes, the unsaved diagram is autosaved and the user is offered to save it
// (to its file, or elsewhere when that fails).
void exitAfterAllocationFailure(Editor& editor);

inline constexpr std::string_view kSaveChangesQuestion = "The current diagram has changed. Do you want to save it?";

}  // namespace zuv
