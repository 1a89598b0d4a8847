// SPDX-License-Identifier: MIT
// The make icon dialog.
#include "dialogs/make_icon_dialog.h"
#include "platform/translation.h"

#include <string>

#include "session/editor.h"

namespace zuv {
namespace {
// Fills the working text of a make icon with a comma-separated list of element numbers. "Load"
// builds the list from the editor's highlight list and puts it in the edit, and the inherited OK
// is what stores it in the icon.
constexpr std::string_view kNothingHighlighted =
    "One or more top-level nodes must be highlighted first.\r\nExit from this dialog-box. Hold down the <shift> key "
    "and left-click on the top-level nodes, in order in which you want them to be composed. They will then be "
    "highlighted. Then right-click on the make-icon to bring up the dialog-box and hit the \"Load\" button.";
}  // namespace

MakeIconDialog::MakeIconDialog(Editor& editor)
    : IconDialog(editor, {"GENERATE .C CODE FILE", "Top-level-node element#s:", "Enter a label for the icon:",
                          "Display label", "Display node# list"}) {
  addStatic(ZUV_TRANSLATE_NOOP("zuv", "(comma-separated list)"), kWorkSection);
  addButton(kLoad, ZUV_TRANSLATE_NOOP("zuv", "Load"), kWorkSection);
  for (const char* note :
       {"Note: Enter element #s directly into edit-box above, or highlight one or more (holding <shift> key down) "
        "top-level node[s] prior to bringing up this dialog box, then press \"Load\" button.",
        "The first node in the list contains the generated filename.",
        "FUTURE: Delimiters to specify composing to multiple C files", "FUTURE: AUTO-LAUNCH C-COMPILER/IDE, etc.",
        "(for now, use Execution-icon)"})
    addStatic(note, kWorkSection);
  addSharedControls();
}

void MakeIconDialog::onClicked(int id) {
  if (id != kLoad) return;
  const HighlightList& list = editor().highlights;
  // With nothing highlighted the edit keeps what it holds, so a typed list is not lost.
  if (list.count() == 0) {
    host().messageBox(kNothingHighlighted, "", MessageIcon::Warning);
    return;
  }
  // Only whole numbers go in: a number cut at the edit's limit would name another node.
  const size_t limit = control(kWorkingText)->limit;
  std::string numbers;
  for (const Record& r : list.entries) {
    // The comma is part of next and so counts towards the limit. Entries 12, 7 and 30 give "12",
    // ",7" and ",30", together "12,7,30". With 124 characters present and a limit of 126, ",15"
    // would make 127, so the loop ends there; later entries are not tried, which keeps the list an
    // unbroken start of the highlight order.
    std::string next = (numbers.empty() ? "" : ",") + std::to_string(r.elementNumber());
    if (numbers.size() + next.size() > limit) break;
    numbers += next;
  }
  // The loaded list replaces the edit's text rather than being appended to it.
  show(kWorkingText, numbers);
}

}  // namespace zuv
