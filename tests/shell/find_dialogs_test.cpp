// SPDX-License-Identifier: MIT
// "Element# find" and "Text find": which element each finds, the refusals and messages,
// and the editor state each leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "shell/configuration_commands.h"
#include "shell/element_find_dialog.h"
#include "shell/text_find_dialog.h"
#include "support/dialog_steps.h"
#include "support/fixture_records.h"

namespace zuv::test {
namespace {

// Runs both find dialogs without a window. A test queues a lambda in host.dialogs, which plays the
// user: it types, presses the buttons and returns true when OK closed the dialog. It then calls
// showElementFind or showTextFind, so the lambda must be queued first, and compares the editor and
// the messages the host recorded. The last two tests skip the dialog and pass raw record images to
// TextFindDialog::recordHoldsWord. Found elements are compared as record numbers, with -1 for no
// element because records count from 0.
constexpr int kNone = -1;
const char* const kSearchComplete =
    "Search complete. Enter a new text string and press \"Find\" button to perform another search.";

// An empty Record tests false, so index() is not called on it and the result is kNone.
int indexOf(Record r) { return r ? static_cast<int>(r.index()) : kNone; }

// Puts the editor in a state the finds must clear.
void dirtyEditorState(Editor& editor) {
  // These values differ from what a finished find leaves: zoom 3 against 0, one highlight against
  // none, EM_SELECTED against EM_IDLE. A reset that is forgotten therefore shows up. Callers put
  // an element in record 0 first, as it is both highlighted and selected here.
  editor.db.setZoomLevel(3);
  editor.highlights.add(editor.db.recordAt(0));
  editor.edit.selectedElement = editor.db.recordAt(0);
  editor.edit.editMode = EM_SELECTED;
}

// The same end state holds for an element find closed by OK and a text find left by Cancel. The
// zoom level is left to the callers, because a text find without a match does not change it.
void expectFindEnded(const Editor& editor, const FakeHost& host) {
  EXPECT_EQ(editor.highlights.count(), 0u);
  EXPECT_TRUE(editor.highlights.clearHighlightsOnPaint);
  EXPECT_FALSE(editor.edit.selectedElement);
  EXPECT_EQ(editor.edit.editMode, EM_IDLE);
  // Guards back() on an empty list. The assertion leaves this helper, not the calling test, so the
  // caller goes on with its remaining checks.
  ASSERT_FALSE(host.invalidations.empty());
  EXPECT_TRUE(host.invalidations.back());
  EXPECT_EQ(editor.redraw.redrawState, REDRAW_FULL);
}

TEST(ElementFind, AcceptsTheIndexOfAnElementInUse) {
  struct Case {
    const char* text;
    int found;  // kNone: refused
  };
  // Each row starts from a fresh editor with elements put in records 0, 3 and 4. Since unreadable
  // text counts as 0 and record 0 is in use, an empty field finds element 0 instead of being
  // refused.
  const Case cases[] = {
      {"3", 3}, {"0", 0}, {"0003", 3}, {"", 0}, {"abc", 0},  // text that does not parse reads as 0
      {"5", kNone},                                          // free record
      {"4", kNone},                                          // in use with the invalid type
      {"10", kNone},                                         // recordCount
      {"-1", kNone}, {"99999", kNone},                       // cut to 9999
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FakeHost host;
    Editor editor(host);
    putElement(editor.db, 0, ET_NODE);
    putElement(editor.db, 3, ET_COMMENT);
    putElement(editor.db, 4, ET_INVALID);
    dirtyEditorState(editor);
    // Starts as Close so that a refused row fails if the dialog was never shown; an accepted row
    // would then fail on focusElement.
    DialogOutcome outcome = DialogOutcome::Close;
    host.dialogs.push_back([&](DialogModel& d) {
      d.setText(ElementFindDialog::kNumber, c.text);
      outcome = d.ok();
      if (outcome == DialogOutcome::Close) return true;
      // A refusal leaves the dialog open, so the script has to cancel it to end the session.
      d.cancel();
      return false;
    });
    showElementFind(editor);

    if (c.found == kNone) {
      EXPECT_EQ(outcome, DialogOutcome::StayOpen);
      ASSERT_EQ(host.messages.size(), 1u);
      EXPECT_EQ(host.messages[0].text, "Invalid or out-of-range element number.");
      EXPECT_EQ(host.messages[0].caption, "");
      EXPECT_EQ(host.messages[0].icon, MessageIcon::Warning);
      // Cancelled after the refusal: nothing else happens.
      EXPECT_EQ(editor.db.zoomLevel(), 3);
      EXPECT_EQ(editor.highlights.count(), 1u);
      EXPECT_EQ(editor.edit.editMode, EM_SELECTED);
      EXPECT_FALSE(editor.view.focusElement);
      EXPECT_TRUE(host.invalidations.empty());
    } else {
      EXPECT_EQ(outcome, DialogOutcome::Close);
      EXPECT_TRUE(host.messages.empty());
      EXPECT_EQ(indexOf(editor.view.focusElement), c.found);
      EXPECT_EQ(editor.db.zoomLevel(), 0);
      expectFindEnded(editor, host);
    }
    // Holds for accepted numbers too, although the zoom level that a find resets from 3 to 0 is
    // stored in the diagram: a find is not an edit.
    EXPECT_FALSE(editor.diagramChanged);
  }
}

TEST(ElementFind, StaysOpenAfterARefusalUntilAValidNumber) {
  FakeHost host;
  Editor editor(host);
  putElement(editor.db, 7, ET_NODE);
  host.dialogs.push_back([](DialogModel& d) {
    // Record 6 holds no element in use, so this is refused. The same open dialog must then accept
    // 7 without a second message.
    d.setText(ElementFindDialog::kNumber, "6");
    EXPECT_EQ(d.ok(), DialogOutcome::StayOpen);
    d.setText(ElementFindDialog::kNumber, "7");
    return d.ok() == DialogOutcome::Close;
  });
  showElementFind(editor);
  EXPECT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(indexOf(editor.view.focusElement), 7);
}

// Drives one "Text find" session: each entry types a text, presses "Find" and names the
// record it must find (kNone: the search-complete message).
struct FindStep {
  // Repeating the text of the step before goes on with the same search; a different text normally
  // begins a new one.
  std::string text;
  int found;
};

// Find does not close the dialog, so all steps run inside one queued lambda and share the search
// position. Splitting them over several sessions would not test how a search continues.
void runTextFind(Editor& editor, FakeHost& host, const std::vector<FindStep>& steps) {
  host.dialogs.push_back([&](DialogModel& d) -> bool {
    // findMatch is not part of the general dialog model. The reference cast throws std::bad_cast
    // if another dialog is shown, so a wrong dialog cannot pass unnoticed.
    auto& find = dynamic_cast<TextFindDialog&>(d);
    for (const FindStep& s : steps) {
      SCOPED_TRACE("find \"" + s.text + "\"");
      // Counted anew for each step, so that one step must add exactly one message or none whatever
      // the earlier steps printed.
      const size_t messagesBefore = host.messages.size();
      find.setText(TextFindDialog::kText, s.text);
      EXPECT_EQ(find.ok(), DialogOutcome::StayOpen);
      // A completed search has no match, which indexOf turns into kNone, so one comparison serves
      // both kinds of step.
      EXPECT_EQ(indexOf(find.findMatch()), s.found);
      if (s.found == kNone) {
        EXPECT_EQ(host.messages.size(), messagesBefore + 1);
        EXPECT_EQ(host.lastText(), kSearchComplete);
        EXPECT_EQ(host.messages.back().icon, MessageIcon::None);
      } else {
        EXPECT_EQ(host.messages.size(), messagesBefore);
        EXPECT_EQ(indexOf(editor.view.focusElement), s.found);
      }
    }
    find.cancel();
    return false;
  });
  showTextFind(editor);
}

// The whole-word examples: x alone in a label and in "a = x;", but not in xy or x_1.
void putWordExamples(DiagramDatabase& db) {
  // The record numbers are the results the case table expects. Records 0 and 1 are near misses: y
  // and the underscore are word characters, so x does not end there. In record 2 a space stands
  // before x and a semicolon after it.
  putElement(db, 0, ET_NODE).setLabel("xy");
  putElement(db, 1, ET_DATA).setLabel("x_1");
  putElement(db, 2, ET_COMMENT).setElementText("a = x;");
  putElement(db, 3, ET_NODE).setLabel("x");
  db.recordAt(3).setStatus(0x20);  // free, contents left behind
  putElement(db, 4, ET_NODE).setLabel("x");
  putElement(db, 5, ET_NODE).setLabel("Main");
  // Holds a perfect match but has the invalid type, so a search for x must go from record 4 to
  // record 7.
  putElement(db, 6, ET_INVALID).setLabel("x");
  // The word stands here three times, once in the label and twice in the text, yet the record may
  // be found just once per pass.
  Record twice = putElement(db, 7, ET_ACTION);
  twice.setLabel("x");
  twice.setElementText("x = x + 1");
  // Lower case, unlike the label of record 5, so the two tell a case-sensitive search from one
  // that ignores case. The opening parenthesis ends the word.
  putElement(db, 8, ET_CONDITION).setElementText("main()");
}

TEST(TextFind, FindsWholeWordsOneRecordPerFind) {
  struct Case {
    const char* name;
    std::vector<FindStep> steps;
  };
  // A search for x gives 2, 4, 7, then the complete message, and the next press starts over at 2.
  // In the last row the empty text stopped at record 2, so x continues behind it and finds 4; a
  // restart would have given 2 again.
  const Case cases[] = {
      {"whole words, each record once, then complete and again from the start",
       {{"x", 2}, {"x", 4}, {"x", 7}, {"x", kNone}, {"x", 2}}},
      {"case-sensitive", {{"Main", 5}, {"Main", kNone}, {"main", 8}, {"MAIN", kNone}}},
      {"a changed text restarts from record 0", {{"x", 2}, {"x", 4}, {"Main", 5}, {"x", 2}}},
      {"an empty text matches every element in use, one per Find",
       {{"", 0}, {"", 1}, {"", 2}, {"", 4}, {"", 5}, {"", 7}, {"", 8}, {"", kNone}, {"", 0}}},
      {"a word that is nowhere", {{"z", kNone}, {"z", kNone}}},
      {"delimiters inside the text", {{"a = x;", 2}, {"x + 1", 7}, {"= x", 2}}},
      {"after an empty text, a new text goes on from the last match", {{"", 0}, {"", 1}, {"", 2}, {"x", 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeHost host;
    Editor editor(host);
    putWordExamples(editor.db);
    editor.history.restart(editor.db);  // as opened: the diagram as it stands is the saved state
    dirtyEditorState(editor);
    runTextFind(editor, host, c.steps);
    // The row for z never matches, so highlights and selection must be cleared whether or not
    // something is found.
    expectFindEnded(editor, host);
    EXPECT_FALSE(editor.diagramChanged);
  }
}

TEST(TextFind, AnEmptyDiagramCompletesAtOnce) {
  FakeHost host;
  Editor editor(host);
  // An empty text matches any element in use, so with no records even that search has to report
  // completion at the first press.
  editor.db.setRecordCount(0);
  runTextFind(editor, host, {{"", kNone}, {"x", kNone}});
}

TEST(TextFind, AMatchReturnsTheViewToNormalSize) {
  FakeHost host;
  Editor editor(host);
  putWordExamples(editor.db);
  // Negative here, while the other tests start from 3, so the return to 0 is checked from both
  // sides. A search that finds nothing must leave the level alone.
  editor.db.setZoomLevel(-2);
  host.dialogs.push_back([&](DialogModel& d) {
    d.setText(TextFindDialog::kText, "nothing");
    d.ok();
    EXPECT_EQ(editor.db.zoomLevel(), -2);
    d.setText(TextFindDialog::kText, "Main");
    d.ok();
    EXPECT_EQ(editor.db.zoomLevel(), 0);
    return false;
  });
  showTextFind(editor);
}

TEST(TextFind, SearchesEveryTextFieldOfEveryElementType) {
  using Setter = void (Record::*)(std::string_view) const;
  struct Field {
    uint16_t type;
    // The setters are const because a Record refers to its data in the diagram instead of holding
    // it; writing through the copy r below changes the diagram.
    Setter set;
  };
  const Field fields[] = {
      {ET_NODE, &Record::setLabel},          {ET_NODE, &Record::setFilespec},
      {ET_NODE, &Record::setReturnedType},   {ET_NODE, &Record::setPassedParams},
      {ET_NODE, &Record::setPrototypePrefix}, {ET_NODE, &Record::setPrototypePostfix},
      {ET_DATA, &Record::setLabel},          {ET_DATA, &Record::setInitialValue},
      {ET_SHARED_DATA, &Record::setInitializerText},
      {ET_SYNC_WIRE, &Record::setWirePassedParams}, {ET_SYNC_WIRE_2WAY, &Record::setWireReturnParam},
      {ET_SYNC_WIRE_2WAY_B, &Record::setWirePassedParams}, {ET_SIGNAL_WIRE, &Record::setWirePassedParams},
      {ET_SIGNAL_WIRE_2WAY, &Record::setWirePassedParams}, {ET_DATA_WIRE, &Record::setWirePassedParams},
      {ET_HARDWARE_WIRE, &Record::setWirePassedParams}, {ET_MUTEX_WIRE, &Record::setWirePassedParams},
      {ET_COMMENT, &Record::setElementText}, {ET_CONDITION, &Record::setElementText},
      {ET_ACTION, &Record::setElementText},  {ET_HARDWARE, &Record::setInitializerText},
      {ET_SHARED_HARDWARE, &Record::setLabel}, {ET_EXEC_ICON, &Record::setFilespec},
      {ET_TEXTFILE_ICON, &Record::setInitializerText}, {ET_MAKE_ICON, &Record::setFilespec},
  };
  FakeHost host;
  Editor editor(host);
  std::vector<FindStep> steps;
  // Each field uses two records: the even one holds the word, the odd one a decoy. The first field
  // takes records 0 and 1, the second 2 and 3, so the expected matches are 0, 2, 4 and so on.
  uint32_t index = 0;
  for (const Field& f : fields) {
    Record r = putElement(editor.db, index, f.type);
    (r.*f.set)("int a, needle;");
    putElement(editor.db, index + 1, f.type).setLabel("needles");  // no whole word
    steps.push_back({"needle", static_cast<int>(index)});
    index += 2;
  }
  // The last characters the longest text field holds, just before its NUL.
  putElement(editor.db, index, ET_TEXTFILE_ICON).setInitializerText(std::string(888, '.') + "needle");
  // The 888 dots and six letters make 894 characters. The last dot is the delimiter in front of
  // the word and the NUL the one behind it.
  steps.push_back({"needle", static_cast<int>(index)});
  // One more press must complete the search, which shows that no decoy and no second hit in a
  // record was waiting.
  steps.push_back({"needle", kNone});
  runTextFind(editor, host, steps);
}

TEST(TextFind, WordEndsAreExactlyTheDelimiters) {
  const std::string delimiters = std::string("\t\n\r !#$%&()*+,-./:;<=>\\^{|}~");
  const std::string wordCharacters = "aZ09\"'?@[]_`\x80\xff";
  // Puts the character on both sides of w, so the word is found only if the character counts as a
  // delimiter before and after it. Offset 132 is where the search begins, as in holdsByRule below.
  auto holds = [&](char c) {
    std::vector<uint8_t> image = emptyRecordImage();
    const std::string label = std::string(1, c) + "w" + std::string(1, c);
    std::memcpy(image.data() + 132, label.data(), label.size());
    return TextFindDialog::recordHoldsWord(image.data(), "w");
  };
  for (char c : delimiters) EXPECT_TRUE(holds(c)) << "character " << int(c);
  // The bytes 0x80 and 0xff are negative where char is signed, hence the cast for the printed
  // number. They must count as word characters like the letters.
  for (char c : wordCharacters) EXPECT_FALSE(holds(c)) << "character " << int(static_cast<unsigned char>(c));
}

// The search against the plain position-by-position reading of the rule, on random records
// drawn from a few letters and delimiters (so words, near-misses and record ends all occur).
TEST(TextFind, AgreesWithTheRuleOnRandomRecords) {
  auto holdsByRule = [](const uint8_t* record, std::string_view word) {
    // The length is given because the literal begins with NUL; without it the view would be empty.
    // It counts 29 characters: NUL, tab, newline, return and 25 printable ones, the space
    // included.
    const std::string_view d("\0\t\n\r !#$%&()*+,-./:;<=>\\^{|}~", 29);
    auto delimiter = [&](uint8_t c) { return d.find(char(c)) != std::string_view::npos; };
    // The first position looks back at byte 131. The closing delimiter at p + word.size() lies at
    // kRecordSize - 2 at the latest, so the last byte of the record is not examined. An empty word
    // matches wherever two delimiters stand side by side.
    for (size_t p = 132; p + word.size() + 1 < kRecordSize; ++p)
      if (delimiter(record[p - 1]) && std::memcmp(record + p, word.data(), word.size()) == 0 &&
          delimiter(record[p + word.size()]))
        return true;
    return false;
  };
  const std::string alphabet = std::string("ab_ ;", 5) + std::string(1, '\0');
  uint32_t seed = 12345;
  // The comma expression returns 15 bits of the new state, 0 to 32767. The fixed seed repeats the
  // same rounds on each run, so a reported round can be reproduced.
  auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> image(kRecordSize);
    const bool sparse = round % 3 == 0;  // mostly NULs, the common case
    // In a sparse round seven draws out of eight give NUL outright, and the eighth picks from the
    // alphabet, which may give NUL as well.
    for (auto& b : image) b = uint8_t(sparse && next() % 8 ? 0 : alphabet[next() % alphabet.size()]);
    std::string word;
    // The length is 0 to 3, so empty words are compared too.
    for (size_t n = next() % 4; n > 0; --n) word += "ab_"[next() % 3];
    if (round % 50 == 0) {  // as long as a match can be, or a byte or two longer
      // With S for kRecordSize, a word of S - 134 letters from offset 132 has its closing NUL at S
      // - 2 and still matches. With S - 133 the NUL falls on the last byte, and with S - 132 there
      // is no room for one, so both must fail.
      word = std::string(kRecordSize - 134 + next() % 3, 'a');
      image[131] = ' ';
      std::fill(image.begin() + 132, image.begin() + std::min<size_t>(kRecordSize, 132 + word.size()), uint8_t('a'));
      // The longest word fills the record to its end, and storing the NUL would then write past
      // the image.
      if (132 + word.size() < kRecordSize) image[132 + word.size()] = 0;
    }
    ASSERT_EQ(TextFindDialog::recordHoldsWord(image.data(), word), holdsByRule(image.data(), word))
        << "round " << round << " word '" << word << "'";
  }
}

}  // namespace
}  // namespace zuv::test
