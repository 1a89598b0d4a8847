// SPDX-License-Identifier: MIT
// A modal dialog as a plain model: its controls' state, one handler per user action, and
// ok() deciding whether the dialog closes. The Qt dialogs only bind widgets to a model, and
// the replay driver answers dialogs by control id through the same handlers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zuv {

class Host;

enum class ControlKind { Edit, MultiLineEdit, Static, PushButton, CheckBox, RadioButton, ComboBox };

struct DialogControl {
  int id = 0;
  ControlKind kind = ControlKind::Static;
  std::string label;    // caption of a button or static text; the label beside an edit box
  std::string text;     // edit box contents (single-byte text as stored in the diagram)
  size_t limit = 0;     // edit box character limit (0: none)
  bool checked = false;
  bool readOnly = false;
  bool enabled = true;
  int radioGroup = 0;   // radio buttons of one group exclude each other
  std::string section;  // group box the control sits in ("" for none)
  std::vector<std::string> items;  // drop-down list entries
  int selected = -1;               // drop-down list selection

  // Layout hints for the Qt binder; the dialogs' rules never read them. Controls are laid
  // out, and reached with Tab, in the order they were added; consecutive controls of one
  // section share its group box. Sections stack in bands from top to bottom: a section of
  // column 0 starts a new band, one of column k > 0 sits right of the previous section.
  // Within a section each control starts a row unless sameRow; an edit's label takes the
  // cell before it, so rows with the same shape line up.
  int column = 0;
  bool sameRow = false;  // continues the previous control's row
  int width = 0;         // edit: visible characters (0: the binder's choice)
  int lines = 0;         // multi-line edit: visible lines (0: the binder's choice)
  bool colorValue = false;  // edit: a colour 0x00BBGGRR in decimal (the binder offers a chooser)
};

enum class DialogOutcome { Close, StayOpen };

class DialogModel {
 public:
  explicit DialogModel(Host& host) : host_(host) {}
  virtual ~DialogModel() = default;

  virtual std::string caption() const = 0;
  // Copies record or header fields into the controls; called once before the dialog shows.
  virtual void open() {}
  // OK pressed: validates and stores, showing messages through the host.
  virtual DialogOutcome ok() = 0;
  virtual void cancel() {}
  // The user moved the dialog; dialogs that keep the window behind them current repaint it.
  virtual void moved() {}
  // Captions of the buttons that run ok() (the default button) and cancel().
  virtual std::string okLabel() const { return "OK"; }
  virtual std::string cancelLabel() const { return "Cancel"; }

  // User actions, by control id. Edits are cut at their limit as typing would; a drop-down
  // list selects its entry with exactly that text (none: no change).
  void setText(int id, std::string_view text);
  // One click: toggles a check box, selects a radio button (clearing its group), or
  // presses a push button; then the dialog's own rule for that control runs.
  void click(int id);
  // Puts a check box or radio button into the given state, clicking only if needed.
  void setChecked(int id, bool checked);
  void select(int id, int index);

  std::vector<DialogControl>& controls() { return controls_; }
  const std::vector<DialogControl>& controls() const { return controls_; }
  DialogControl* control(int id);
  const DialogControl* control(int id) const;
  std::string_view text(int id) const;
  bool checked(int id) const;
  // The control a user would find by this text: the first control other than a static text
  // whose caption (a button's text, the label beside an edit) is exactly the text, else the
  // first edit or list after a static text that is. Nothing when there is none.
  const DialogControl* controlNamed(std::string_view text) const;
  // Set when a control's own rule has closed the dialog (a push button whose work is done):
  // the dialog then closes at once, as by OK, without running ok().
  bool closeRequested() const { return closeRequested_; }

 protected:
  DialogControl& add(DialogControl c);
  // Runs after a click on a control; the dialog's interactive rules go here.
  virtual void onClicked(int /*id*/) {}
  virtual void onTextChanged(int /*id*/) {}
  Host& host() { return host_; }
  void requestClose() { closeRequested_ = true; }

 private:
  Host& host_;
  bool closeRequested_ = false;
  std::vector<DialogControl> controls_;
};

}  // namespace zuv
