// SPDX-License-Identifier: MIT
// The preferences dialog.
#include "shell/preferences_dialog.h"
#include "platform/translation.h"

#include "database/record_flags.h"
#include "session/editor.h"

namespace zuv {

namespace {
// Shows two preference bytes of the diagram database as radio buttons and check boxes. The
// constructor creates the controls, open() spreads the bits over them, and ok() gathers them into
// the bytes again. Both directions share one table for the layout choice, so a control and its
// bits are paired in a single place.
enum RadioGroup { kArrowGroup = 1, kLayoutGroup };
// scrollPrefs bits.
// displayPrefs bits and the layout field.
struct LayoutRadio {
  int id;
  // The value is already in its place within displayPrefs, so it is compared and stored without
  // shifting.
  uint8_t bits;
};
// A new layout needs a row here as well as its radio button in the constructor, since open() and
// ok() both walk this table.
constexpr LayoutRadio kLayouts[] = {{PreferencesDialog::kConcentric, 0x00},
                                    {PreferencesDialog::kGrowUp, 0x04},
                                    {PreferencesDialog::kGrowDown, 0x08}};
constexpr const char* kArrowKeys = "Arrow keys: diagram scrolling";
constexpr const char* kDisplay = "Display options";
constexpr const char* kEmergency = "TALVEX emergency fix";
}  // namespace

PreferencesDialog::PreferencesDialog(Editor& editor) : EditorDialog(editor) {
  addRadio(kIncremental, ZUV_TRANSLATE_NOOP("zuv", "Incremental, accelerate"), kArrowGroup, kArrowKeys);
  addRadio(kJumpWindow, ZUV_TRANSLATE_NOOP("zuv", "Jump a window"), kArrowGroup, kArrowKeys);
  addStatic(
      "Note: <ctrl> key held down while press an arrow key jumps a printer-paper width, regardless of the settings "
      "here.",
      kArrowKeys, 220);
  addCheckBox(kColorRings, ZUV_TRANSLATE_NOOP("zuv", "Display color-coded rings"), kDisplay);
  addCheckBox(kWhiteSpace, ZUV_TRANSLATE_NOOP("zuv", "Display white-space beside action, cond, wires"), kDisplay);
  addStatic(ZUV_TRANSLATE_NOOP("zuv", "Default for new nodes:"), kDisplay);
  addRadio(kConcentric, ZUV_TRANSLATE_NOOP("zuv", "Concentric rings"), kLayoutGroup, kDisplay);
  addRadio(kGrowUp, ZUV_TRANSLATE_NOOP("zuv", "Totem-pole, grow-up"), kLayoutGroup, kDisplay);
  addRadio(kGrowDown, ZUV_TRANSLATE_NOOP("zuv", "Totem-pole, grow-down"), kLayoutGroup, kDisplay);
  addCheckBox(kNoMouseScroll, ZUV_TRANSLATE_NOOP("zuv", "Disable diagram scrolling by mouse"), kEmergency);
  addCheckBox(kNoIntelligentRedraw, ZUV_TRANSLATE_NOOP("zuv", "Disable intelligent window paint/redraw"), kEmergency);
  addStatic(ZUV_TRANSLATE_NOOP(
                "zuv", "Note: Only check the emergency-fix boxes if talvex.exe does not work properly on your PC."),
            kEmergency, 222);
  addStatic(ZUV_TRANSLATE_NOOP("zuv", "Please report success/failure of these \"fixes\"."), kEmergency, 223);
}

void PreferencesDialog::open() {
  const uint8_t scroll = editor().db.scrollPrefs(), display = editor().db.displayPrefs();
  // Any stored value selects one of the two arrow-key radios: a clear bit means incremental
  // scrolling.
  control(scroll & kPrefJumpWindow ? kJumpWindow : kIncremental)->checked = true;
  control(kNoMouseScroll)->checked = scroll & kPrefNoMouseScroll;
  control(kNoIntelligentRedraw)->checked = scroll & kPrefNoIntelligentRedraw;
  control(kColorRings)->checked = display & kDisplayColorRings;
  control(kWhiteSpace)->checked = display & kDisplayWhiteSpace;
  // 0x0C names no layout: no radio is checked then.
  for (const LayoutRadio& l : kLayouts) control(l.id)->checked = (display & kDisplayLayout) == l.bits;
}

DialogOutcome PreferencesDialog::ok() {
  // Set without comparing old and new values, so OK marks the diagram as changed even when no
  // control was touched.
  editor().diagramChanged = true;
  DiagramDatabase& db = editor().db;
  // Starting from the stored byte rather than from zero preserves the bits that have no control in
  // this dialog.
  uint8_t scroll = db.scrollPrefs();
  scroll = withBits(scroll, kPrefJumpWindow, checked(kJumpWindow));
  scroll = withBits(scroll, kPrefNoMouseScroll, checked(kNoMouseScroll));
  scroll = withBits(scroll, kPrefNoIntelligentRedraw, checked(kNoIntelligentRedraw));
  db.setScrollPrefs(scroll);
  uint8_t display = db.displayPrefs();
  display = withBits(display, kDisplayColorRings, checked(kColorRings));
  display = withBits(display, kDisplayWhiteSpace, checked(kWhiteSpace));
  // The old layout field is cleared before the new bits go in; otherwise going from grow-up (0x04)
  // to grow-down (0x08) would leave 0x0C, which names no layout. With no radio checked the loop
  // changes nothing, so a stored 0x0C survives OK.
  for (const LayoutRadio& l : kLayouts)
    if (checked(l.id)) display = static_cast<uint8_t>((display & ~kDisplayLayout) | l.bits);
  db.setDisplayPrefs(display);
  return DialogOutcome::Close;
}

}  // namespace zuv
