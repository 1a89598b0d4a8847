// SPDX-License-Identifier: MIT
// The replay events: menu commands, pointer and key events, timer ticks, window sizes,
// and the answers queued for message boxes, file dialogs and modal dialogs.
#include "shell/replay_events.h"

#include <array>
#include <charconv>

#include "session/editor.h"
#include "shell/command_ids.h"
#include "shell/main_window.h"
#include "shell/replay_driver.h"
#include "shell/undo_commands.h"
#include "view/view_scrolling.h"

namespace zuv {
namespace {

using Args = ReplayArgs;

// Turns script lines into calls on the editor. Each row of kEvents joins a parse function, which
// fills a ReplayArgs and returns an empty string on success or an error text, to a run function
// that acts on the result later. The run functions do not check again: they index numbers and look
// up words on the strength of what parsing accepted. Window events call the editor's handlers
// directly, while answers, files and dialog actions only go into the host's queues, so a script
// must give them before the event that asks for them.
std::string readNumber(ReplayLine& line, Args& args, int64_t min, int64_t max) {
  std::optional<std::string_view> w = line.word();
  if (!w) return "a number is missing";
  int64_t v = 0;
  auto [end, ec] = std::from_chars(w->data(), w->data() + w->size(), v);
  // from_chars stops at the first character that is not part of a decimal number, so the end check
  // turns away "12x" and "0x10", which would otherwise read as 12 and 0. A number too large for 64
  // bits sets ec and gets the same error.
  if (ec != std::errc() || end != w->data() + w->size()) return "\"" + std::string(*w) + "\" is not a number";
  if (v < min || v > max)
    return std::to_string(v) + " is out of range " + std::to_string(min) + " to " + std::to_string(max);
  // Appended in reading order, so two calls leave X in numbers[0] and Y in numbers[1], where the
  // run functions look for them.
  args.numbers.push_back(v);
  return {};
}

std::string readEnd(ReplayLine& line) { return line.atEnd() ? std::string() : "unexpected words at the end"; }

// Optional "shift" and "ctrl" words in any order.
std::string readModifiers(ReplayLine& line, Args& args) {
  // word() gives nothing at the end of the line or at a #, so this loop also does the work of
  // readEnd. Repeating a word does no harm.
  while (std::optional<std::string_view> w = line.word()) {
    if (*w == "shift") args.shift = true;
    else if (*w == "ctrl") args.ctrl = true;
    else return "\"" + std::string(*w) + "\" is not shift or ctrl";
  }
  return {};
}

template <size_t N>
std::string readKeyword(ReplayLine& line, Args& args, const std::array<std::string_view, N>& allowed) {
  std::optional<std::string_view> w = line.word();
  if (!w) return "a word is missing";
  for (std::string_view a : allowed)
    if (*w == a) {
      // A copy, because the word is a view into the script text, which the event must not depend
      // on.
      args.word = std::string(*w);
      return {};
    }
  return "\"" + std::string(*w) + "\" is not allowed here";
}

// The minimum is written as a subtraction because the literal 0x80000000 does not fit a signed int
// and would be unsigned.
constexpr int32_t kCoordinateMax = 0x7FFFFFFF, kCoordinateMin = -0x7FFFFFFF - 1;

std::string parseNothing(ReplayLine& line, Args&) { return readEnd(line); }

std::string parseCommand(ReplayLine& line, Args& args) {
  // The lower bound matters to runCommand, whose cast to uintptr_t would turn a negative number
  // into a huge one.
  if (std::string e = readNumber(line, args, 0, 0xFFFF); !e.empty()) return e;
  return readEnd(line);
}

// Leaves the rest of the line unread; the caller has to read the modifiers or check for the end.
std::string parsePoint(ReplayLine& line, Args& args) {
  for (int i = 0; i < 2; ++i)
    if (std::string e = readNumber(line, args, kCoordinateMin, kCoordinateMax); !e.empty()) return e;
  return {};
}

std::string parsePointWithModifiers(ReplayLine& line, Args& args) {
  if (std::string e = parsePoint(line, args); !e.empty()) return e;
  return readModifiers(line, args);
}

constexpr std::array<std::string_view, 6> kKeyNames = {"Delete", "Left", "Right", "Up", "Down", "Escape"};
// Runs parallel to kKeyNames: keyCode uses one index for both, so a new key goes at the same place
// in each array.
constexpr std::array<int, 6> kKeyCodes = {VK_DELETE, VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_ESCAPE};

int keyCode(std::string_view name) {
  for (size_t i = 0; i < kKeyNames.size(); ++i)
    if (kKeyNames[i] == name) return kKeyCodes[i];
  // Not reached for a parsed key event, since readKeyword has already matched the word against the
  // same kKeyNames.
  return 0;
}

std::string parseKey(ReplayLine& line, Args& args) {
  if (std::string e = readKeyword(line, args, kKeyNames); !e.empty()) return e;
  return readModifiers(line, args);
}

std::string parseKeyUp(ReplayLine& line, Args& args) {
  if (std::string e = readKeyword(line, args, kKeyNames); !e.empty()) return e;
  return readEnd(line);
}

std::string parseSize(ReplayLine& line, Args& args) {
  for (int i = 0; i < 2; ++i)
    if (std::string e = readNumber(line, args, 0, 0x7FFF); !e.empty()) return e;
  return readEnd(line);
}

constexpr std::array<std::string_view, 9> kAnswerNames = {"yes",     "no",    "ok",        "cancel", "recover",
                                                          "discard", "later", "overwrite", "always"};
// Entry i is the result for kAnswerNames[i]: "recover" is at index 4 there and
// MessageResult::Recover at index 4 here. Reordering one array alone would queue wrong answers
// without an error.
constexpr std::array<MessageResult, 9> kAnswers = {
    MessageResult::Yes,    MessageResult::No,        MessageResult::Ok,
    MessageResult::Cancel, MessageResult::Recover,   MessageResult::Discard,
    MessageResult::Later,  MessageResult::Overwrite, MessageResult::Always};

std::string parseAnswer(ReplayLine& line, Args& args) {
  if (std::string e = readKeyword(line, args, kAnswerNames); !e.empty()) return e;
  return readEnd(line);
}

// text() takes the whole rest of the line, so no readEnd follows. An empty text is accepted, which
// lets "dialog set" clear a field; parseFile adds the check for events that need one.
std::string parseText(ReplayLine& line, Args& args) {
  std::optional<std::string> t = line.text();
  if (!t) return "the quoted text is not closed";
  args.text = std::move(*t);
  return {};
}

std::string parseFile(ReplayLine& line, Args& args) {
  if (std::string e = parseText(line, args); !e.empty()) return e;
  return args.text.empty() ? "a path or cancel is missing" : std::string();
}

std::string parseDialog(ReplayLine& line, Args& args) {
  constexpr std::array<std::string_view, 6> actions = {"set", "check", "uncheck", "click", "ok", "cancel"};
  if (std::string e = readKeyword(line, args, actions); !e.empty()) return e;
  // These two act on the dialog as a whole, so no control is read and numbers and controlName stay
  // empty.
  if (args.word == "ok" || args.word == "cancel") return readEnd(line);
  // A control by its identifier, or by its text in double quotes (an edit by its label).
  if (line.atQuote()) {
    std::optional<std::string> name = line.quoted();
    if (!name) return "the quoted control text is not closed";
    if (name->empty()) return "the quoted control text is empty";
    args.controlName = std::move(*name);
  } else if (std::string e = readNumber(line, args, -0x80000000LL, 0x7FFFFFFF); !e.empty()) {
    return e;
  }
  // The control has been consumed by now and the remainder is the value: "set 12 new name" leaves
  // 12 in numbers[0] and "new name" in text.
  if (args.word == "set") return parseText(line, args);
  return readEnd(line);
}

// Runs of the events.

void runCommand(ReplayDriver& d, const ReplayEvent& e) {
  onCommand(d.editor(), static_cast<uintptr_t>(e.args.numbers[0]), 0);
}

void runKey(ReplayDriver& d, const ReplayEvent& e) {
  // onKeyDown takes no modifiers, so they are put in the host before the call. They stay set until
  // the next key or pointer event overwrites them; keyup leaves them alone.
  d.host().shift = e.args.shift;
  d.host().ctrl = e.args.ctrl;
  onKeyDown(d.editor(), keyCode(e.args.word));
}

void runKeyUp(ReplayDriver& d, const ReplayEvent& e) { onKeyUp(d.editor(), keyCode(e.args.word)); }
void runTick(ReplayDriver& d, const ReplayEvent&) { onTimer(d.editor()); }
void runActivate(ReplayDriver& d, const ReplayEvent&) { onActivate(d.editor()); }

void runSize(ReplayDriver& d, const ReplayEvent& e) {
  onSize(d.editor(), static_cast<int>(e.args.numbers[0]), static_cast<int>(e.args.numbers[1]));
}

void runAnswer(ReplayDriver& d, const ReplayEvent& e) {
  // Only queues the answer. The host hands it out when a later message box has a button for it.
  for (size_t i = 0; i < kAnswerNames.size(); ++i)
    if (kAnswerNames[i] == e.args.word) d.host().queueAnswer(kAnswers[i]);
}

void runFile(ReplayDriver& d, const ReplayEvent& e) {
  // The quotes are gone by now, so "cancel" in quotes also means cancelling. A file of that name
  // needs a path such as ./cancel.
  if (e.args.text == "cancel")
    d.host().queueFile(std::nullopt);
  else
    d.host().queueFile(e.args.text);
}

void runDialog(ReplayDriver& d, const ReplayEvent& e) {
  const std::string& w = e.args.word;
  DialogAction a;
  // The action is carried out later, when a dialog opens, and the host needs the script line for
  // its error texts then.
  a.line = e.line;
  a.kind = w == "set"       ? DialogAction::Set
           : w == "check"   ? DialogAction::Check
           : w == "uncheck" ? DialogAction::Uncheck
           : w == "click"   ? DialogAction::Click
           : w == "ok"      ? DialogAction::Ok
                            : DialogAction::Cancel;
  // numbers is empty for ok, for cancel and for a control given by its text; id then keeps its
  // default 0, and the host goes by controlName when that is set.
  if (!e.args.numbers.empty()) a.id = static_cast<int>(e.args.numbers[0]);
  a.controlName = e.args.controlName;
  a.text = e.args.text;
  d.host().queueDialogAction(std::move(a));
}

void runExpect(ReplayDriver& d, const ReplayEvent& e) {
  // The message is read but not used up, so several expect lines can test different parts of one
  // message. The match is a case-sensitive substring search: an empty text fits whatever was
  // shown, but still fails if there was no message.
  const std::optional<std::string>& last = d.host().lastMessage();
  if (!last)
    d.fail("line " + std::to_string(e.line) + ": expected a message containing \"" + oneLine(e.args.text) +
           "\", but no message was shown");
  else if (last->find(e.args.text) == std::string::npos)
    d.fail("line " + std::to_string(e.line) + ": expected a message containing \"" + oneLine(e.args.text) +
           "\", the last message was \"" + oneLine(*last) + "\"");
}

// Takes the same route as "command" with the menu's ID, so undo and redo are replayed through the
// command handler and not by a direct call on the history.
void runUndo(ReplayDriver& d, const ReplayEvent&) { onCommand(d.editor(), IDM_UNDO, 0); }
void runRedo(ReplayDriver& d, const ReplayEvent&) { onCommand(d.editor(), IDM_REDO, 0); }

// The Edit menu's items as they read now, and whether the diagram counts as changed.
void runHistory(ReplayDriver& d, const ReplayEvent&) {
  const Editor& e = d.editor();
  auto item = [](const std::string& text, bool available) { return "\"" + text + "\"" + (available ? "" : " (greyed)"); };
  d.out() << "history: " << item(undoItemText(e), undoAvailable(e)) << ", " << item(redoItemText(e), redoAvailable(e))
          << ", " << e.history.undoCount() << " back " << e.history.redoCount() << " forward, "
          << (e.diagramChanged ? "changed" : "unchanged") << '\n';
}

void runKeep(ReplayDriver& d, const ReplayEvent& e) { d.keep(e.args.text); }
void runSame(ReplayDriver& d, const ReplayEvent& e) { d.expectSame(e.line, e.args.text); }

// Pointer events: world co-ordinates turned into the client pixel under the current view,
// the modifiers held for the whole event (and its posted messages), the buttons by kind.
enum class Pointer { Move, Press, Drag, Release, RightPress, DoubleClick };

// The kind is a template parameter so that each instance has the plain function pointer type that
// a table row holds.
template <Pointer kind>
void runPointer(ReplayDriver& d, const ReplayEvent& e) {
  // Converted when the event runs, not when it is parsed, because earlier events may have scrolled
  // or resized the view.
  const ClientPoint p = d.worldToClient(e.args.numbers[0], e.args.numbers[1]);
  d.host().shift = e.args.shift;
  d.host().ctrl = e.args.ctrl;
  // The modifiers travel twice, in the host's fields and in this mask, so a handler finds the same
  // state whichever it reads. A drag with shift passes MK_SHIFT | MK_LBUTTON, 4 | 1 = 5, while a
  // release passes no button bit because the button is already up.
  const unsigned keys = (e.args.shift ? MK_SHIFT : 0u) | (e.args.ctrl ? MK_CONTROL : 0u);
  Editor& editor = d.editor();
  switch (kind) {
    case Pointer::Move: return onMouseMove(editor, p.x, p.y, keys);
    case Pointer::Drag: return onMouseMove(editor, p.x, p.y, keys | MK_LBUTTON);
    case Pointer::Press: return onLeftButtonDown(editor, p.x, p.y, keys | MK_LBUTTON);
    case Pointer::Release: return onLeftButtonUp(editor, p.x, p.y, keys);
    case Pointer::RightPress: return onRightButtonDown(editor, p.x, p.y, keys | MK_RBUTTON);
    case Pointer::DoubleClick:
      // What the window receives for a double-click: down, up, double-click, up.
      onLeftButtonDown(editor, p.x, p.y, keys | MK_LBUTTON);
      d.idle();
      onLeftButtonUp(editor, p.x, p.y, keys);
      d.idle();
      // The four calls share the pixel computed at the top, so a view change made by an earlier
      // step does not shift the later ones.
      onLeftButtonDoubleClick(editor, p.x, p.y, keys | MK_LBUTTON);
      d.idle();
      return onLeftButtonUp(editor, p.x, p.y, keys);
  }
}

// The usage text is quoted in parse errors, so it has to change together with the parse function.
// The last field is true for rows that call the editor's handlers and false for those that queue,
// print or compare, which can still run after the window is closed. Names must be unique, since
// the lookup stops at the first match.
constexpr std::array kEvents = {
    ReplayEventKind{"command", "command ID", parseCommand, runCommand, true},
    ReplayEventKind{"move", "move X Y [shift] [ctrl]", parsePointWithModifiers, runPointer<Pointer::Move>, true},
    ReplayEventKind{"press", "press X Y [shift] [ctrl]", parsePointWithModifiers, runPointer<Pointer::Press>, true},
    ReplayEventKind{"drag", "drag X Y [shift] [ctrl]", parsePointWithModifiers, runPointer<Pointer::Drag>, true},
    ReplayEventKind{"release", "release X Y [shift] [ctrl]", parsePointWithModifiers, runPointer<Pointer::Release>,
                    true},
    ReplayEventKind{"rpress", "rpress X Y [shift] [ctrl]", parsePointWithModifiers, runPointer<Pointer::RightPress>,
                    true},
    ReplayEventKind{"dblclick", "dblclick X Y [shift] [ctrl]", parsePointWithModifiers,
                    runPointer<Pointer::DoubleClick>, true},
    ReplayEventKind{"key", "key Delete|Left|Right|Up|Down|Escape [ctrl] [shift]", parseKey, runKey, true},
    ReplayEventKind{"keyup", "keyup Delete|Left|Right|Up|Down|Escape", parseKeyUp, runKeyUp, true},
    ReplayEventKind{"tick", "tick", parseNothing, runTick, true},
    ReplayEventKind{"activate", "activate", parseNothing, runActivate, true},
    ReplayEventKind{"size", "size W H", parseSize, runSize, true},
    ReplayEventKind{"answer", "answer yes|no|ok|cancel|recover|discard|later|overwrite|always", parseAnswer, runAnswer,
                    false},
    ReplayEventKind{"file", "file PATH | file cancel", parseFile, runFile, false},
    ReplayEventKind{"dialog",
                    "dialog set CONTROL TEXT | check CONTROL | uncheck CONTROL | click CONTROL | ok | cancel "
                    "(CONTROL: ID or \"TEXT\")",
                    parseDialog, runDialog, false},
    ReplayEventKind{"expect", "expect TEXT", parseText, runExpect, false},
    ReplayEventKind{"undo", "undo", parseNothing, runUndo, true},
    ReplayEventKind{"redo", "redo", parseNothing, runRedo, true},
    ReplayEventKind{"history", "history", parseNothing, runHistory, false},
    ReplayEventKind{"keep", "keep NAME", parseFile, runKeep, false},
    ReplayEventKind{"same", "same NAME", parseFile, runSame, false},
};

}  // namespace

// The match is exact, with no folding of case. The pointer refers to the static table and stays
// valid for the whole run; null tells parseReplayScript to report an unknown event.
const ReplayEventKind* findReplayEvent(std::string_view name) {
  for (const ReplayEventKind& k : kEvents)
    if (k.name == name) return &k;
  return nullptr;
}

}  // namespace zuv
