// SPDX-License-Identifier: MIT
// The working state of one generation run, handed to every step of the generator.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "codegen/code_generator.h"
#include "codegen/diagram_index.h"
#include "codegen/output_file.h"
#include "database/diagram_database.h"
#include "database/settings_entries.h"

namespace zuv {
struct Editor;
class Host;
}  // namespace zuv

namespace zuv::codegen {

// Every step returns this after reporting a failure; callers pass it straight up.
inline constexpr int kFailed = -1;
// Inline expansions and data chains deeper than this are refused (they would only come
// from a malformed diagram, and would otherwise exhaust the stack).
inline constexpr int kMaxNesting = 100;
inline constexpr size_t kMaxFunctionsPerThread = 1000;
inline constexpr size_t kMaxFunctionsPerRun = 2000;
inline constexpr size_t kMaxCallLength = 4000;

struct GeneratorContext {
  GeneratorContext(Editor& editor, const GenerateOptions& options);

  Editor& editor;
  DiagramDatabase& db;
  Host& host;
  const GenerateOptions& options;
  const DiagramIndex index;

  OutputFile source;
  OutputFile header;
  Record firstNode;

  std::string sourceFileName;          // as the diagram names it, before the run's directory
  int functionsWritten = 0;
  std::vector<Record> threadList;      // sections, in output order
  std::vector<uint8_t> inThreadList;   // by record index
  std::vector<Record> functionList;    // the thread being collected
  int indentLevel = 1;
  Record ringInputWire;
  std::string callBuffer;

  // Path walks: a node seen twice on one path closes a loop.
  std::vector<uint32_t> pathMark;
  uint32_t pathStamp = 0;
  // Inline-code nodes whose expansion is being written, and how deep expansions nest.
  std::vector<uint8_t> expanding;
  int expansionDepth = 0;

  // Shows a warning box, sets the focus element when one is given, and returns kFailed.
  int fail(std::string_view text, Record focus = {});
  // The same box for the checks that let the run continue.
  void warn(std::string_view text, Record focus = {});

  // writeIndentation(indentLevel + k): tabs when indentSpaces is 0, else spaces.
  std::string indent(int k = 0) const;
  // Joins a file name of the diagram with the run's directory (absolute names stay).
  std::string filePath(std::string_view name) const;

  bool isInThreadList(Record r) const { return r && r.index() < inThreadList.size() && inThreadList[r.index()]; }
  bool isHighlighted(Record r) const;
  Record resolve(uint32_t link) { return db.resolveLink(link); }
  Record recordAt(uint32_t index) { return db.recordAt(index); }
  // The memory-type name for a 1-based index (bits 0-3) that `element` names; empty for 0.
  std::string_view memoryTypeName(Record element, uint8_t index);
  // The text of a table entry that `element` names. The first element found naming an empty
  // entry is kept, and checkTableEntries refuses the declaration being composed.
  std::string_view tableName(Record element, TableEntry entry);
  // kFailed, after the message naming the element, when an empty entry was named.
  int checkTableEntries();
  Record emptyEntryElement;
  TableEntry emptyEntry{};

  // Masters of called clones whose missing section was already reported.
  std::vector<uint32_t> reportedMasters;
};

// Guards a walk along owner links: refuses a record seen before on the walk (a loop) and
// walks longer than kMaxNesting, each with its message and the record as focus.
class ChainGuard {
 public:
  explicit ChainGuard(GeneratorContext& ctx) : ctx_(ctx) {}
  // False (after the message) when `r` closes a loop or the walk is too long.
  bool step(Record r);

 private:
  GeneratorContext& ctx_;
  std::vector<uint32_t> seen_;
};

}  // namespace zuv::codegen
