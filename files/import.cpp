// SPDX-License-Identifier: MIT
// "Import template..." and "Import diagram...".
#include "files/import.h"

#include <cstring>
#include <string>

#include "database/element_creation.h"
#include "database/settings_entries.h"
#include "files/diagram_merge.h"
#include "files/leaving_question.h"
#include "files/open_save.h"
#include "session/editor.h"
#include "session/repaint.h"

namespace zuv {
namespace {

constexpr std::string_view kTemplateQuestion =
    "\"Import template...\" gives you the opportunity to open any .ZUV file and apply all of its settings to the "
    "current file (Note: the settings are those you choose under the \"Control/Configuration...\" menu). Do you "
    "want to continue?";
constexpr std::string_view kMergeQuestion =
    "You have chosen to merge another .ZUV diagram with the current one. The other diagram .ZUV file will still "
    "exist, and if you only want to view the merged diagrams and not permanently have the elements of the other "
    "diagram in the current one, simply remember NOT  to File/Save.\r\n"
    "Both files must have the same \"Project\" number (see menu \"Control/Configuration.../Project "
    "management...\").\r\n"
    "The elements of the imported diagram will be highlighted, and you may go to the menu \"Control\" to "
    "move/duplicate/delete the highlighted (selected) elements.\r\n"
    "Do you want to continue?";
constexpr std::string_view kEmptiedEntriesQuestion =
    "The template's settings leave empty the entries that these elements use:";
constexpr std::string_view kEmptiedEntriesChoice =
    "\r\nCode generation refuses such an element until it names another entry. Choose OK to import the "
    "settings all the same, or Cancel to keep the diagram as it is.";
constexpr std::string_view kDifferentProject =
    "The .ZUV file that you have chosen to merge with the current one has a different Project number. The "
    "operation is not allowed. See menu \"Control/Project management...\".";
constexpr std::string_view kTooManyElements =
    "The diagram that you are trying to import has too many elements: together with the current diagram it would "
    "have more than 65535. The import operation is not allowed.";
// Shown as a notice, not a refusal: mergeRecords carries on with the merge after this box.
constexpr std::string_view kTooBigToHighlight =
    "Oops! The diagram that you are trying to import is too big to move. Please look at the User Manual for the "
    "limit on number of elements that can be highlighted (selected) -- note that the limit is an arbitrary "
    "restriction designed into TALVEX and can be increased if there is a demand by users to import larger "
    "diagrams. \r\nThe import operation will go ahead, however not all of the imported diagram will be "
    "highlighted, meaning that you will not be able to move/duplicate/delete all of it. Right-click to cancel "
    "highlighting.";

// The settings as the configuration dialogs group them, for saying which an import replaced.
struct SettingsField {
  uint32_t offset;
  uint32_t entrySize;  // texts: the size of one entry
  uint32_t entries;    // 0: a byte of flags or a number
  std::string_view name;
};
constexpr SettingsField kSettingsFields[] = {
    {264, 1, 0, "arrow-key scrolling and emergency fixes"},
    {265, 1, 0, "indentation"},
    {266, 1, 0, "prelude and prototype files"},
    {267, 1, 0, "display options and the layout of new nodes"},
    {394, 8, 1, "source file extension"},
    {402, 4, 2, "comment prefix and postfix"},
    {410, 67, 1, "editor filename"},
    {477, 48, 16, "memory types"},
    {1249, 48, 16, "primitive data types"},
    {2021, 48, 16, "structure types"},
    {3557, 2001, 1, "prelude text"},
    {5561, 64, 8, "function pre/postfixes"},
    {7097, 96, 8, "operating-system service calls"},
    {7913, 48, 1, "fASYNC flag declaration"},
};
constexpr size_t kMostElementsListed = 20;

bool fieldDiffers(const uint8_t* a, const uint8_t* b, const SettingsField& f) {
  if (f.entries == 0) return a[f.offset] != b[f.offset];
  for (uint32_t i = 0; i < f.entries; ++i) {
    const uint32_t at = f.offset + i * f.entrySize;
    if (bytes::text(a + at, f.entrySize) != bytes::text(b + at, f.entrySize)) return true;
  }
  return false;
}

// "Import template replaced these settings: ...", or nothing when none of them changed.
std::string replacedSettings(const uint8_t* before, const uint8_t* after) {
  std::string names;
  for (const SettingsField& f : kSettingsFields)
    if (fieldDiffers(before, after, f)) names += (names.empty() ? "" : ", ") + std::string(f.name);
  return names.empty() ? names : "Import template replaced these settings: " + names + ".";
}

// One line per element that names an entry the template's settings leave empty while the
// diagram's own do not; empty when there is none.
std::string elementsLosingEntries(DiagramDatabase& db, const DiagramDatabase& other) {
  std::string lines;
  size_t count = 0;
  db.forEachInUse([&](Record r) {
    for (const TableEntry& entry : namedTableEntries(r)) {
      if (tableEntryText(other, entry).empty() && !tableEntryText(db, entry).empty()) {
        if (++count <= kMostElementsListed)
          lines += "\r\n  element " + std::to_string(r.index()) + " \"" + std::string(r.label()) +
                   "\": " + describeEntry(entry);
        break;
      }
    }
  });
  if (count > kMostElementsListed) lines += "\r\n  and " + std::to_string(count - kMostElementsListed) + " more";
  return lines;
}

// Any answer other than Yes, including a box closed without a choice, counts as a refusal.
bool askYes(Editor& e, std::string_view question) {
  return e.host.messageBox(question, kCaptionTalvex, MessageIcon::Question, MessageButtons::YesNo) ==
         MessageResult::Yes;
}

void warnNoCaption(Editor& e, std::string_view text) { e.host.messageBox(text, "", MessageIcon::Warning); }

// Returns the editor to idle and drops its single-element references. The highlight list, the last
// placed element and the redraw lists are left alone; importDiagram resets the last placed element
// and redraw lists itself.
void clearReferences(Editor& e) {
  e.edit.editMode = EM_IDLE;
  e.edit.pendingElement = {};
  e.edit.pressedElement = {};
  e.edit.selectedElement = {};
  e.view.focusElement = {};
}

// Dialog, open, extension and version steps of both imports. Returns the chosen file, or
// nothing after showing the message of the step that failed (or when cancelled).
std::optional<FileChoice> chooseImportFile(Editor& e, std::string_view openFailedCaption, bool offerTemplates) {
  std::optional<FileChoice> choice = offerTemplates ? e.host.templateFileDialog() : e.host.openFileDialog();
  if (!choice) return std::nullopt;
  FileSystem& fs = *e.fileSystem;
  std::string fault;
  if (!reading::canOpen(choice->path, fs)) {
    clearReferences(e);
    e.host.messageBox(kOpenFailedMessage, openFailedCaption, MessageIcon::Warning);
    return std::nullopt;
  }
  if (!reading::hasZuvExtension(*choice))
    fault = kWrongExtensionMessage;
  else
    fault = reading::checkVersion(choice->path, fs);
  if (!fault.empty()) {
    clearReferences(e);
    warnNoCaption(e, fault);
    return std::nullopt;
  }
  return choice;
}

// The whole file for an import, or nothing after its message.
std::optional<std::vector<uint8_t>> readImportFile(Editor& e, const std::string& path,
                                                   std::string_view tooLargeMessage) {
  reading::WholeFile file = reading::readDiagramFile(path, *e.fileSystem);
  if (file.ok()) return std::move(file.bytes);
  // Only the too-large case uses the caller's text: the template import says the file cannot be
  // read, the merge says memory could not be allocated. Other failures show the message that
  // readDiagramFile prepared.
  warnNoCaption(e, file.failure == reading::WholeFile::Failure::TooLarge ? tooLargeMessage
                                                                         : std::string_view(file.message));
  return std::nullopt;
}

// Appends the other diagram's records behind the current ones, relocates their links by
// the size of the current record area and highlights them. False when the window had to
// close because the block could not grow.
bool mergeRecords(Editor& e, const std::vector<uint8_t>& other) {
  DiagramDatabase& db = e.db;
  const uint32_t currentCount = db.recordCount();
  const uint32_t recordBytes = currentCount * uint32_t(db.recordStride());
  const uint32_t added = bytes::get<uint16_t>(other.data() + 10);
  if (added == 0) return true;
  if (currentCount + added > kMaxRecords) {
    warnNoCaption(e, std::string(kTooManyElements) + " " + fullDiagramMessage(db, added));
    return true;
  }
  // A block that cannot grow is left as it was, so the diagram can still be saved.
  if (!db.resize(kHeaderSize + recordBytes + added * kRecordSize)) {
    exitAfterAllocationFailure(e);
    return false;
  }
  if (added > HighlightList::kMaxEntries) warnNoCaption(e, kTooBigToHighlight);

  e.highlights.clear();
  e.edit.editMode = EM_IDLE;
  e.highlights.clearHighlightsOnPaint = false;
  e.edit.selectedElement = {};
  db.setRecordCount(static_cast<uint16_t>(currentCount + added));
  for (uint32_t i = 0; i < added; ++i) {
    Record r = db.recordAt(currentCount + i);
    std::memcpy(r.data(), other.data() + kHeaderSize + size_t(i) * kRecordSize, kRecordSize);
    e.highlights.add(r);
    r.setMarkFlags(r.markFlags() | 0x80);
    relocateLinks(r, [&](uint32_t link) { return link + recordBytes; });
  }
  // The merged elements are a change like any other: leaving asks to save them.
  e.diagramChanged = true;
  return true;
}

}  // namespace

void importTemplate(Editor& e) {
  if (!askYes(e, kTemplateQuestion)) return;
  std::optional<FileChoice> choice = chooseImportFile(e, kCaptionTalvex, true);
  if (!choice) {
    clearReferences(e);
    return;
  }
  std::optional<std::vector<uint8_t>> other = readImportFile(e, choice->path, kCannotReadMessage);
  if (!other) {
    clearReferences(e);
    return;
  }
  // Elements that would name empty entries are listed first, and Cancel keeps everything.
  DiagramDatabase template_;
  template_.replaceBlock(*other);
  const std::string losing = elementsLosingEntries(e.db, template_);
  if (!losing.empty() &&
      e.host.messageBox(std::string(kEmptiedEntriesQuestion) + losing + std::string(kEmptiedEntriesChoice), kCaptionTalvex, MessageIcon::Warning,
                        MessageButtons::OkCancel) != MessageResult::Ok) {
    clearReferences(e);
    return;
  }
  // Only the settings area: the diagram state at the start of the header and the records stay.
  uint8_t* settings = e.db.data() + DiagramDatabase::kSettingsOffset;
  const uint8_t* imported = template_.data() + DiagramDatabase::kSettingsOffset;
  if (std::memcmp(settings, imported, DiagramDatabase::kSettingsSize) != 0) {
    const std::string replaced = replacedSettings(e.db.data(), template_.data());
    std::memcpy(settings, imported, DiagramDatabase::kSettingsSize);
    // New settings are a change like a configuration dialog's OK.
    e.diagramChanged = true;
    if (!replaced.empty()) e.host.messageBox(replaced, kCaptionTalvex, MessageIcon::Information);
  }
  clearReferences(e);
  requestFullRepaint(e, true);
}

void importDiagram(Editor& e) {
  if (askYes(e, kMergeQuestion)) {
    if (std::optional<FileChoice> choice = chooseImportFile(e, "", false)) {
      if (std::optional<std::vector<uint8_t>> other = readImportFile(e, choice->path, kAllocateFailedMessage)) {
        if (bytes::get<uint16_t>(other->data() + 35) != e.db.projectNumber())
          warnNoCaption(e, kDifferentProject);
        else if (!mergeRecords(e, *other))
          return;
      }
    }
    e.edit.editMode = EM_IDLE;
    e.edit.pendingElement = {};
    e.edit.pressedElement = {};
    e.edit.selectedElement = {};
    e.view.focusElement = {};
    e.edit.lastPlacedElement = {};
    e.redraw.eraseList.clear();
    e.redraw.drawList.clear();
  }
  requestFullRepaint(e, false);
}

}  // namespace zuv
