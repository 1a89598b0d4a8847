// SPDX-License-Identifier: MIT
// "Node configuration": a node's label and display options, colour, double-click action and
// Filespec, function kind, visibility, prototype texts and ring layout, and the insertion or
// deletion of the right-clicked ring. This is the dialog model: its control table, and the
// glue that shows the rules' form (dialogs/node_rules.h) and runs the store steps
// (dialogs/node_store.h).
#pragma once

#include <span>
#include <string>

#include "database/diagram_database.h"
#include "dialogs/node_rules.h"
#include "platform/host.h"
#include "platform/translation.h"
#include "session/editor_dialog.h"

namespace zuv {

class NodeDialog : public EditorDialog, public NodeControls {
 public:
  // Edits editor.edit.dialogElement.
  explicit NodeDialog(Editor& editor);

  std::string caption() const override { return ZUV_TRANSLATE_NOOP("zuv", "Node configuration"); }
  void open() override;
  DialogOutcome ok() override;

 protected:
  void onClicked(int id) override;

 private:
  // The controls as a form: edit texts as they stand, or cut to their limits as OK reads them.
  NodeForm form(bool asEntered) const;
  void showForm(const NodeForm& form);
  // What the interactive rules change: the choices, the check boxes they set, the prototype
  // edits and the Filespec.
  void showRuled(const NodeForm& form);
  void showChoices();
  std::string formText(int id, bool asEntered) const;
  int checkedOf(std::span<const int> ids) const;

  Record node_;
  NodeChoices choices_;
  NodeSituation situation_;
  int hitRing_ = 0;
};

}  // namespace zuv
