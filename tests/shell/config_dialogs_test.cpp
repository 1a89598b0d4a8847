// SPDX-License-Identifier: MIT
// The configuration dialogs: what each shows, what OK stores, and that Cancel stores nothing.
#include <gtest/gtest.h>

#include <cstring>

#include "shell/configuration_commands.h"
#include "shell/language_editor_dialog.h"
#include "shell/operating_system_dialog.h"
#include "shell/preferences_dialog.h"
#include "shell/source_file_dialog.h"
#include "support/dialog_steps.h"

namespace zuv::test {
namespace {

using Setup = std::function<void(DiagramDatabase&)>;
using Command = void (*)(Editor&);

// Drives the configuration dialogs through their menu commands on a fake host and judges them by
// the bytes of the diagram's block. Most tests are tables of these rows: runRoundTrips gives each
// row a fresh editor, prepares the header, builds the expected block from a copy, and lets the
// queued steps run when the command opens the dialog. Since whole blocks are compared, a write to
// a neighbouring field fails a row just as a missing one does. The user's own editor, which lives
// outside the block, and Cancel have tests of their own.
struct RoundTrip {
  const char* name;
  // May be null, which leaves the start-up header.
  Setup before;  // the header as the dialog finds it
  std::vector<Step> steps;
  // May be null too: then OK must leave the block exactly as the dialog found it.
  Setup after;   // applied to a copy of the header found: what OK must leave
};

// Opens the dialog through its command, runs the steps, presses OK and compares the whole
// block with the expected one.
void runRoundTrips(Command command, const std::vector<RoundTrip>& cases) {
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.name);
    FakeHost host;
    Editor editor(host);
    if (c.before) c.before(editor.db);
    DiagramDatabase expected;
    // Copied after the row's preparation and before the dialog opens, so both blocks start equal
    // and differ only by what the row expects.
    expected.replaceBlock(editor.db.block());
    if (c.after) c.after(expected);
    // Queued before the command, because the dialog opens and closes inside it; the last argument
    // ends the steps with OK.
    answerNextDialog(host, c.steps, true);
    command(editor);
    EXPECT_TRUE(host.dialogs.empty()) << "the dialog did not open";
    // OK marks the diagram as changed even in the rows where the block stays the same.
    EXPECT_TRUE(editor.diagramChanged);
    EXPECT_TRUE(sameBytes(editor.db.block(), expected.block()));
    EXPECT_TRUE(host.messages.empty());
  }
}

std::string repeat(char c, size_t n) { return std::string(n, c); }

// Fills a text field's bytes without a NUL, as a foreign file could have it.
void fillBytes(DiagramDatabase& db, uint32_t offset, std::string_view bytes) {
  // Writes straight into the block, past the setters and without a terminator. Nothing checks the
  // range, so offset plus length must stay inside the block.
  std::memcpy(db.data() + offset, bytes.data(), bytes.size());
}

using L = LanguageEditorDialog;

// Texts are typed longer than the field takes to show where it cuts: 70 characters for the editor
// command leave 60, 50 for a memory type leave 46, and 64 for a function affix leave 62.
TEST(LanguageEditorDialog, StoresEveryFieldWithinItsLimit) {
  runRoundTrips(showLanguageEditorConfiguration, {
      {"unchanged", nullptr, {shows(L::kExtension, "C"), shows(L::kCommentPrefix, "/*"), shows(L::kCommentPostfix, "*/"),
                              shows(L::kEditor, "NOTEPAD "), shows(L::kFirstMemoryType + 3, "xdata"),
                              shows(L::kFirstPrimitiveType + 8, "F64"), shows(L::kFirstStructureType + 2, "PAINTSTRUCT"),
                              shows(L::kFirstFunctionAffix + 1, "interrupt 1")},
       nullptr},
      {"extension takes 6 characters", nullptr, {typeIn(L::kExtension, "ABCDEFGH"), shows(L::kExtension, "ABCDEF")},
       [](DiagramDatabase& db) { db.setSourceExtension("ABCDEF"); }},
      {"editor command of 60 characters", nullptr, {typeIn(L::kEditor, repeat('e', 70))},
       [](DiagramDatabase& db) { db.setEditorFilename(repeat('e', 60)); }},
      {"memory type after an empty entry", nullptr, {typeIn(L::kFirstMemoryType + 7, "far")},
       [](DiagramDatabase& db) { db.setMemoryType(7, "far"); }},
      {"last memory, primitive and structure entries", nullptr,
       {typeIn(L::kFirstMemoryType + 14, repeat('m', 50)), typeIn(L::kFirstPrimitiveType + 14, "U64"),
        typeIn(L::kLastStructureType, "POINT")},
       [](DiagramDatabase& db) {
         db.setMemoryType(14, repeat('m', 46));
         db.setPrimitiveType(14, "U64");
         // The last structure control stands for entry 12, while the memory and primitive lists
         // above are typed into up to entry 14.
         db.setStructureType(12, "POINT");
       }},
      {"emptied and shortened entries", nullptr,
       {typeIn(L::kFirstMemoryType + 0, ""), typeIn(L::kFirstPrimitiveType + 1, "u"), typeIn(L::kFirstStructureType, "")},
       [](DiagramDatabase& db) {
         // An emptied entry stays as a gap: entry 1 and those after it must not move up, or the
         // blocks would differ.
         db.setMemoryType(0, "");
         db.setPrimitiveType(1, "u");
         db.setStructureType(0, "");
       }},
      {"function pre/postfix entries of 62 characters", nullptr,
       {typeIn(L::kFirstFunctionAffix + 7, repeat('f', 64)), typeIn(L::kFirstFunctionAffix, "small")},
       [](DiagramDatabase& db) {
         db.setFunctionAffix(7, repeat('f', 62));
         db.setFunctionAffix(0, "small");
       }},
      {"comment delimiters cannot be typed over", nullptr,
       {typeIn(L::kCommentPrefix, "//"), typeIn(L::kCommentPostfix, ""), shows(L::kCommentPrefix, "/*")}, nullptr},
      {"comment delimiters without NUL come back byte for byte",
       [](DiagramDatabase& db) {
         // The two delimiters are neighbouring fields of four bytes, at 402 and 406, and both are
         // filled to the end. The prefix must read as "(**(" without running on into the postfix,
         // and OK must not put a NUL into either.
         fillBytes(db, 402, "(**(");
         fillBytes(db, 406, "*)*)");
       },
       {shows(L::kCommentPrefix, "(**(")}, nullptr},
      {"a stored text longer than the edit's limit is cut on OK",
       [](DiagramDatabase& db) { db.setEditorFilename(repeat('z', 66)); },
       {shows(L::kEditor, repeat('z', 66))}, [](DiagramDatabase& db) { db.setEditorFilename(repeat('z', 60)); }},
      {"unshown entries stay", [](DiagramDatabase& db) {
         // Memory entry 15 and structure entries 13 and 15 have no control in the dialog. Typing
         // into the last structure control may change entry 12 and nothing beyond it.
         db.setMemoryType(15, "hidden");
         db.setStructureType(13, "S13");
         db.setStructureType(15, "S15");
       },
       {typeIn(L::kLastStructureType, "S12")}, [](DiagramDatabase& db) { db.setStructureType(12, "S12"); }},
  });
}

// The user's own editor is the user's setting: kept in the editor session and handed to the
// window to keep, never written into the diagram.
TEST(LanguageEditorDialog, TheUsersOwnEditorIsKeptOutsideTheDiagram) {
  FakeHost host;
  Editor editor(host);
  editor.userEditor = "gedit --wait";
  const std::vector<uint8_t> before = editor.db.block();
  answerNextDialog(host, {shows(L::kUserEditor, "gedit --wait"), typeIn(L::kUserEditor, "kate --block")}, true);
  showLanguageEditorConfiguration(editor);
  EXPECT_EQ(editor.userEditor, "kate --block");
  // The host records each hand-over, so the list shows both the value and that it was passed on
  // once.
  EXPECT_EQ(host.userEditors, std::vector<std::string>{"kate --block"});
  EXPECT_TRUE(sameBytes(editor.db.block(), before));
  // Unchanged, it is not handed on again.
  answerNextDialog(host, {}, true);
  showLanguageEditorConfiguration(editor);
  // Still the one entry from the first OK; a second hand-over would make it two.
  EXPECT_EQ(host.userEditors.size(), 1u);
}

using O = OperatingSystemDialog;

// The controls are numbered from 204 in the order of the calls, so 207 is call 3, 208 is call 4
// and 211 is call 7.
TEST(OperatingSystemDialog, StoresTheEightPrototypes) {
  runRoundTrips(showOperatingSystemConfiguration, {
      {"unchanged", nullptr, {shows(O::editOf(0), "")}, nullptr},
      {"sending and receiving ends", nullptr,
       {typeIn(204, "void os_send(U8)"), typeIn(207, "S2"), typeIn(208, "R0"), typeIn(211, repeat('r', 100))},
       [](DiagramDatabase& db) {
         db.setOsServiceCall(0, "void os_send(U8)");
         db.setOsServiceCall(3, "S2");
         db.setOsServiceCall(4, "R0");
         // Of the 100 characters typed, 94 are kept.
         db.setOsServiceCall(7, repeat('r', 94));
       }},
      {"shown from the header", [](DiagramDatabase& db) { db.setOsServiceCall(5, "wait_reply()"); },
       {shows(209, "wait_reply()"), typeIn(209, "")}, [](DiagramDatabase& db) { db.setOsServiceCall(5, ""); }},
  });
}

using S = SourceFileDialog;

// An indentation of 0 stands for a tab. The count is taken from the first character of its text:
// "7" gives 7, a stored 12 comes back as 1, and an empty text or a letter gives 0 and so a tab.
// With the tab chosen, the count is ignored, even if "5" was typed before.
TEST(SourceFileDialog, StoresPreludeFlagIndentationAndPrototypePlace) {
  // Shared by the typed step and the expected block. The table's lambda holds it by reference,
  // which is fine because the table is used up within the call below.
  const std::string prelude = "/* mine */\r\n#include <reg51.h>\r\n";
  // In the options byte, bit 0 puts the prototypes into the header and bit 1 the prelude. A choice
  // changes its own bit only: 0xF0 becomes 0xF1 when the prototypes move to the header, and 0x03
  // becomes 0x02 when they move back.
  runRoundTrips(showGeneratedSourceFileConfiguration, {
      {"unchanged start-up settings", nullptr,
       {shows(S::kPrelude, std::string(DiagramDatabase::defaultPrelude())), isChecked(S::kSpaces),
        shows(S::kSpaceCount, "2"), isChecked(S::kPreludeInSource), isChecked(S::kPrototypesInSource),
        shows(S::kAsyncFlag, "static bit fASYNC")},
       nullptr},
      {"prelude with CR LF lines", nullptr, {typeIn(S::kPrelude, prelude)},
       [&](DiagramDatabase& db) { db.setSourcePrelude(prelude); }},
      {"prelude cut at 2000 characters", nullptr, {typeIn(S::kPrelude, repeat('p', 2100))},
       [](DiagramDatabase& db) { db.setSourcePrelude(repeat('p', 2000)); }},
      {"fASYNC declaration of 46 characters", nullptr, {typeIn(S::kAsyncFlag, repeat('a', 50))},
       [](DiagramDatabase& db) { db.setAsyncFlagDeclaration(repeat('a', 46)); }},
      {"tab", nullptr, {check(S::kTab)}, [](DiagramDatabase& db) { db.setIndentSpaces(0); }},
      {"a digit of spaces", nullptr, {typeIn(S::kSpaceCount, "7")}, [](DiagramDatabase& db) { db.setIndentSpaces(7); }},
      {"spaces with an empty count is a tab", nullptr, {typeIn(S::kSpaceCount, "")},
       [](DiagramDatabase& db) { db.setIndentSpaces(0); }},
      {"spaces with a letter is a tab", nullptr, {typeIn(S::kSpaceCount, "x")},
       [](DiagramDatabase& db) { db.setIndentSpaces(0); }},
      {"tab shows 0 and choosing spaces keeps it a tab", [](DiagramDatabase& db) { db.setIndentSpaces(0); },
       {isChecked(S::kTab), shows(S::kSpaceCount, "0"), check(S::kSpaces)}, nullptr},
      {"a stored two-digit count reads back its first digit", [](DiagramDatabase& db) { db.setIndentSpaces(12); },
       {shows(S::kSpaceCount, "12")}, [](DiagramDatabase& db) { db.setIndentSpaces(1); }},
      {"tab wins over the count", nullptr, {typeIn(S::kSpaceCount, "5"), check(S::kTab)},
       [](DiagramDatabase& db) { db.setIndentSpaces(0); }},
      {"prototypes to the header, other bits kept", [](DiagramDatabase& db) { db.setSourceFileOptions(0xF0); },
       {check(S::kPrototypesInHeader)}, [](DiagramDatabase& db) { db.setSourceFileOptions(0xF1); }},
      {"prototypes back into the .C file", [](DiagramDatabase& db) { db.setSourceFileOptions(0x03); },
       {isChecked(S::kPrototypesInHeader), check(S::kPrototypesInSource)},
       [](DiagramDatabase& db) { db.setSourceFileOptions(0x02); }},
      {"the disabled header choice for the prelude cannot be picked", nullptr, {click(S::kPreludeInHeader)}, nullptr},
      {"a prelude already in the header file can be moved back", [](DiagramDatabase& db) { db.setSourceFileOptions(0x02); },
       {isChecked(S::kPreludeInHeader), click(S::kPreludeInSource)},
       [](DiagramDatabase& db) { db.setSourceFileOptions(0x00); }},
  });
}

using P = PreferencesDialog;

// In the scroll byte, 0x02 means jumping a window and its absence means incremental. Going back to
// incremental therefore turns 0xF3 into 0xF1: bit 1 is cleared, while bit 0 and the upper bits
// stay. The two check boxes for mouse scroll and intelligent redraw together take 0x0C.
TEST(PreferencesDialog, WritesEachBitAndKeepsTheOthers) {
  // In the display byte, colour rings are 0x01 and white space 0x02, and the layout takes the two
  // bits above: 0x00 concentric, 0x04 grow-up, 0x08 grow-down. Start-up is 0x08, so checking both
  // options gives 0x0B. The fourth layout value, 0x0C, matches no radio button and must survive
  // OK: 0x0D with the rings unchecked becomes 0x0C, and only choosing a layout replaces it.
  runRoundTrips(showPreferences, {
      {"unchanged start-up settings", nullptr,
       {isChecked(P::kIncremental), isUnchecked(P::kColorRings), isChecked(P::kGrowDown), isUnchecked(P::kNoMouseScroll)},
       nullptr},
      {"jump a window", nullptr, {check(P::kJumpWindow)}, [](DiagramDatabase& db) { db.setScrollPrefs(0x02); }},
      {"back to incremental, unknown bits kept", [](DiagramDatabase& db) { db.setScrollPrefs(0xF3); },
       {isChecked(P::kJumpWindow), check(P::kIncremental)}, [](DiagramDatabase& db) { db.setScrollPrefs(0xF1); }},
      {"emergency fixes", nullptr, {check(P::kNoMouseScroll), check(P::kNoIntelligentRedraw)},
       [](DiagramDatabase& db) { db.setScrollPrefs(0x0C); }},
      {"emergency fixes off", [](DiagramDatabase& db) { db.setScrollPrefs(0x0C); },
       {isChecked(P::kNoMouseScroll), click(P::kNoMouseScroll), click(P::kNoIntelligentRedraw)},
       [](DiagramDatabase& db) { db.setScrollPrefs(0x00); }},
      {"display options", nullptr, {check(P::kColorRings), check(P::kWhiteSpace)},
       [](DiagramDatabase& db) { db.setDisplayPrefs(0x0B); }},
      {"concentric", nullptr, {check(P::kConcentric)}, [](DiagramDatabase& db) { db.setDisplayPrefs(0x00); }},
      {"grow-up, upper bits kept", [](DiagramDatabase& db) { db.setDisplayPrefs(0xF3); }, {check(P::kGrowUp)},
       [](DiagramDatabase& db) { db.setDisplayPrefs(0xF7); }},
      {"layout 0x0C shows no radio and stays", [](DiagramDatabase& db) { db.setDisplayPrefs(0x0D); },
       {isUnchecked(P::kConcentric), isUnchecked(P::kGrowUp), isUnchecked(P::kGrowDown), uncheck(P::kColorRings)},
       [](DiagramDatabase& db) { db.setDisplayPrefs(0x0C); }},
      {"layout 0x0C replaced when one is chosen", [](DiagramDatabase& db) { db.setDisplayPrefs(0x0C); },
       {check(P::kConcentric)}, [](DiagramDatabase& db) { db.setDisplayPrefs(0x00); }},
  });
}

// Every dialog, after every control has been changed, leaves the whole block and
// diagramChanged as they were when cancelled.
TEST(ConfigurationDialogs, CancelChangesNothing) {
  const std::vector<std::pair<const char*, Command>> commands = {
      {"language", showLanguageEditorConfiguration},
      {"operating system", showOperatingSystemConfiguration},
      {"source file", showGeneratedSourceFileConfiguration},
      {"preferences", showPreferences},
  };
  for (const auto& [name, command] : commands) {
    SCOPED_TRACE(name);
    FakeHost host;
    Editor editor(host);
    // Starts from the layout value that no radio button shows, so a dialog that rebuilt the byte
    // from its buttons on Cancel would be noticed.
    editor.db.setDisplayPrefs(0x0C);
    const std::vector<uint8_t> before = editor.db.block();
    // Without this flag a command that opened no dialog would pass, since the block would be
    // unchanged then too.
    bool opened = false;
    host.dialogs.push_back([&](DialogModel& d) {
      opened = true;
      // The numbers are collected first, so that the loop below does not walk the control list
      // while the dialog is being changed.
      std::vector<int> ids;
      for (const DialogControl& c : d.controls()) ids.push_back(c.id);
      for (int id : ids) {
        // A digit, so that the count of spaces would accept it as well as the free texts.
        d.setText(id, "9");
        d.click(id);
      }
      d.cancel();
      return false;
    });
    command(editor);
    EXPECT_TRUE(opened);
    EXPECT_FALSE(editor.diagramChanged);
    EXPECT_TRUE(sameBytes(editor.db.block(), before));
  }
}

}  // namespace
}  // namespace zuv::test
