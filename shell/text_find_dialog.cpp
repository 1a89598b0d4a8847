// SPDX-License-Identifier: MIT
// The text find dialog and its record walk.
#include "shell/text_find_dialog.h"
#include "platform/translation.h"

#include <array>
#include <cstring>

#include "session/editor.h"
#include "session/transaction.h"
#include "shell/element_find_dialog.h"

namespace zuv {

namespace {

// Characters that end a whole word. Letters, digits, quotes, '?', '@', brackets, '_' and
// '`' belong to words.
constexpr char kDelimiterSet[] = "\0\t\n\r !#$%&()*+,-./:;<=>\\^{|}~";
constexpr std::array<bool, 256> makeDelimiters() {
  std::array<bool, 256> d{};
  // The explicit length keeps the leading NUL, where a plain C string would end at once, and
  // leaves out the terminator. With NUL as a delimiter, a word right before a string's terminator
  // still matches.
  for (char c : std::string_view(kDelimiterSet, sizeof kDelimiterSet - 1)) d[static_cast<unsigned char>(c)] = true;
  return d;
}
constexpr std::array<bool, 256> kDelimiters = makeDelimiters();
constexpr uint32_t kTextFieldsOffset = 132;

}  // namespace

TextFindDialog::TextFindDialog(Editor& editor) : EditorDialog(editor) {
  addEdit(kText, ZUV_TRANSLATE_NOOP("zuv", "Text:"), kMaxText).width = 40;
  addStatic(ZUV_TRANSLATE_NOOP("zuv", "Case sensitive."));
  addStatic(
      "Whole word only -- recognises { } ( ) ~ ^ | ! = > < % / \\ # ; , : + - * && . $ cr lf tab as delimiters.");
  addStatic(ZUV_TRANSLATE_NOOP("zuv", "Note: these delimiters may also be characters within the text string."));
}

// Forgetting match and text makes the first "Find" after opening start at record 0.
void TextFindDialog::open() {
  match_ = {};
  lastFindText_.clear();
}

bool TextFindDialog::recordHoldsWord(const uint8_t* record, std::string_view word) {
  const size_t length = word.size();
  if (length + 1 + kTextFieldsOffset >= kRecordSize) return false;
  // A match at P: the byte before P and the byte at P + length are delimiters, and
  // P + length + 1 stays inside the record.
  const uint8_t* const end = record + kRecordSize - 1;  // one past the last byte a match may end on
  if (length == 0) {
    for (const uint8_t* p = record + kTextFieldsOffset; p < end; ++p)
      if (kDelimiters[p[-1]] && kDelimiters[*p]) return true;
    return false;
  }
  // Occurrences of the word found by the library's search, then tested for delimiters.
  for (const uint8_t* p = record + kTextFieldsOffset; p + length < end;) {
    const void* at = memmem(p, size_t(end - 1 - p), word.data(), length);
    if (!at) return false;
    const uint8_t* hit = static_cast<const uint8_t*>(at);
    if (kDelimiters[hit[-1]] && kDelimiters[hit[length]]) return true;
    p = hit + 1;
  }
  return false;
}

DialogOutcome TextFindDialog::ok() {
  // The dialog's buttons are messages of their own while the main window goes on: what the
  // repaint derives joins the current state.
  Transaction transaction(editor(), MessageRole::Passive);
  const std::string text(entered(kText));
  if (lastFindText_.empty()) {
    lastFindText_ = text;
  } else if (lastFindText_ != text) {
    match_ = {};
    lastFindText_ = text;
  }

  DiagramDatabase& db = editor().db;
  // Each record yields at most one match per "Find": go on after the last match.
  for (uint32_t i = match_ ? match_.index() + 1 : 0; i < db.recordCount(); ++i) {
    if (!isFindableElement(db, i)) continue;
    Record r = db.recordAt(i);
    if (!recordHoldsWord(r.data(), text)) continue;
    match_ = r;
    db.setZoomLevel(0);
    editor().view.focusElement = match_;
    repaintMainWindowNow(editor(), true);
    return DialogOutcome::StayOpen;
  }
  match_ = {};
  host().messageBox("Search complete. Enter a new text string and press \"Find\" button to perform another search.",
                    "", MessageIcon::None);
  return DialogOutcome::StayOpen;
}

void TextFindDialog::moved() {
  Transaction transaction(editor(), MessageRole::Passive);
  editor().view.focusElement = match_;
  repaintMainWindowNow(editor(), true);
}

}  // namespace zuv
