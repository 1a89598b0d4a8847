// The preferences dialog.
#include "shell/preferences_dialog.h"
#include "platform/translation.h"

#include "session/editor.h"

namespace zuv {

namespace {
enum RadioGroup { kArrowGroup = 1, kLayoutGroup };
// scrollPrefs bits.
constexpr uint8_t kJumpBit = 0x02, kNoMouseScrollBit = 0x04, kNoIntelligentRedrawBit = 0x08;
// displayPrefs bits and the layout field.
constexpr uint8_t kColorRingsBit = 0x01, kWhiteSpaceBit = 0x02, kLayoutMask = 0x0C;
struct LayoutRadio {
  int id;
  uint8_t bits;
};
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
  control(scroll & kJumpBit ? kJumpWindow : kIncremental)->checked = true;
  control(kNoMouseScroll)->checked = scroll & kNoMouseScrollBit;
  control(kNoIntelligentRedraw)->checked = scroll & kNoIntelligentRedrawBit;
  control(kColorRings)->checked = display & kColorRingsBit;
  control(kWhiteSpace)->checked = display & kWhiteSpaceBit;
  // 0x0C names no layout: no radio is checked then.
  for (const LayoutRadio& l : kLayouts) control(l.id)->checked = (display & kLayoutMask) == l.bits;
}

DialogOutcome PreferencesDialog::ok() {
  editor().diagramChanged = true;
  DiagramDatabase& db = editor().db;
  uint8_t scroll = db.scrollPrefs();
  scroll = withBits(scroll, kJumpBit, checked(kJumpWindow));
  scroll = withBits(scroll, kNoMouseScrollBit, checked(kNoMouseScroll));
  scroll = withBits(scroll, kNoIntelligentRedrawBit, checked(kNoIntelligentRedraw));
  db.setScrollPrefs(scroll);
  uint8_t display = db.displayPrefs();
  display = withBits(display, kColorRingsBit, checked(kColorRings));
  display = withBits(display, kWhiteSpaceBit, checked(kWhiteSpace));
  for (const LayoutRadio& l : kLayouts)
    if (checked(l.id)) display = static_cast<uint8_t>((display & ~kLayoutMask) | l.bits);
  db.setDisplayPrefs(display);
  return DialogOutcome::Close;
}

}  // namespace zuv
