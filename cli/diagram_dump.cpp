// SPDX-License-Identifier: MIT
// The text listing of a diagram, one "name: value" per line (written by files/diagram_text).
#include "cli/diagram_dump.h"

#include "files/record_fields.h"
#include "files/zuv_format.h"

namespace zuv::cli {

// Turns texts, links and type counts into listing strings, while dumpDiagram hands the whole
// listing to writeDiagramText.
std::string quoteText(std::string_view text) {
  // Sized for the worst case, two quotes and four characters (\xNN) per byte: 3 bytes reserve 14.
  // The resize then cuts it to what was written.
  std::string out(2 + 4 * text.size(), '\0');
  out.resize(size_t(text_form::appendQuotedAt(out.data(), text) - out.data()));
  return out;
}

std::string describeLink(DiagramDatabase& db, uint32_t link) {
  if (link == 0) return "none";
  if (Record r = db.resolveLink(link)) return "element " + std::to_string(r.index());
  return "invalid (" + std::to_string(link) + ")";
}

std::map<std::string, uint32_t> countElementsByType(DiagramDatabase& db) {
  std::map<std::string, uint32_t> counts;
  db.forEachInUse([&](Record r) {
    std::string name(elementTypeName(r.elementType()));
    // The number keeps different unknown types in separate counts.
    if (name == "unknown") name += " (" + std::to_string(r.elementType()) + ")";
    ++counts[name];
  });
  return counts;
}

void dumpDiagram(DiagramDatabase& db, std::ostream& out, std::optional<uint32_t> computedChecksum, int threads,
                 TextForm form) {
  // The checksum is computed only when the caller passed none.
  writeDiagramText(db, out, form, computedChecksum ? *computedChecksum : computeChecksum(db), threads);
}

}  // namespace zuv::cli
