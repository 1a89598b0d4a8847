// SPDX-License-Identifier: MIT
// Message, indentation and path helpers of a generation run.
#include "codegen/generator_context.h"

#include <algorithm>

#include "codegen/generator_messages.h"
#include "session/editor.h"

namespace zuv::codegen {

// The lists by record index are sized from `index`, which must therefore be initialized before the
// body runs. `options` is held by reference, so the caller's object must outlive the run.
GeneratorContext::GeneratorContext(Editor& e, const GenerateOptions& o)
    : editor(e), db(e.db), host(e.host), options(o), index(e.db), source(*e.fileSystem), header(*e.fileSystem) {
  inThreadList.assign(index.recordCount(), 0);
  pathMark.assign(index.recordCount(), 0);
  expanding.assign(index.recordCount(), 0);
}

int GeneratorContext::fail(std::string_view text, Record focus) {
  warn(text, focus);
  return kFailed;
}

void GeneratorContext::warn(std::string_view text, Record focus) {
  // A null focus leaves the earlier focus element in place.
  if (focus) editor.view.focusElement = focus;
  host.messageBox(text, "", MessageIcon::Warning, MessageButtons::Ok);
}

std::string GeneratorContext::indent(int k) const {
  // The clamp matters because a negative level would turn into a huge size_t below.
  const int level = std::max(0, indentLevel + k);
  const uint8_t spaces = db.indentSpaces();
  // Level 2 with 4 spaces gives 8 spaces; with 0 it gives two tabs.
  return spaces == 0 ? std::string(size_t(level), '\t') : std::string(size_t(level) * spaces, ' ');
}

std::string GeneratorContext::filePath(std::string_view name) const {
  if (options.outputDirectory.empty() || (!name.empty() && name.front() == '/')) return std::string(name);
  std::string path = options.outputDirectory;
  if (path.back() != '/') path += '/';
  path += name;
  return path;
}

bool GeneratorContext::isHighlighted(Record r) const {
  const auto& entries = editor.highlights.entries;
  return std::find(entries.begin(), entries.end(), r) != entries.end();
}

std::string_view GeneratorContext::memoryTypeName(Record element, uint8_t index) {
  index &= 0x0F;
  // Index 0 means no memory type, so index 3 names table entry 2.
  return index == 0 ? std::string_view() : tableName(element, {NameTable::MemoryType, index - 1u});
}

std::string_view GeneratorContext::tableName(Record element, TableEntry entry) {
  const std::string_view text = tableEntryText(db, entry);
  // Nothing here clears the kept element, so later checkTableEntries calls fail as well.
  if (text.empty() && !emptyEntryElement) {
    emptyEntryElement = element;
    emptyEntry = entry;
  }
  return text;
}

int GeneratorContext::checkTableEntries() {
  if (!emptyEntryElement) return 0;
  return fail(msg::emptyTableEntry(emptyEntryElement.label(), emptyEntryElement.index(), describeEntry(emptyEntry)),
              emptyEntryElement);
}

bool ChainGuard::step(Record r) {
  // Tested before the length, so a record met again gets the loop message even when the list is
  // full.
  if (std::find(seen_.begin(), seen_.end(), r.index()) != seen_.end()) {
    ctx_.fail(msg::kOwnerLoop, r);
    return false;
  }
  // The walk accepts 100 records and refuses the 101st.
  if (seen_.size() >= size_t(kMaxNesting)) {
    ctx_.fail(msg::kNestingTooDeep, r);
    return false;
  }
  seen_.push_back(r.index());
  return true;
}

}  // namespace zuv::codegen
