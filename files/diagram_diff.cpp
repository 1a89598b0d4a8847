// SPDX-License-Identifier: MIT
// Comparing two diagrams value by value, through the named values of the lossless text.
#include "files/diagram_diff.h"

#include <cstring>

#include "files/text_entries.h"

namespace zuv {

using namespace text_form;

namespace {

// Lines "PREFIX: key A -> B" for every key whose value differs; "(none)" for a missing one.
void compare(const Entries& a, const Entries& b, const std::string& prefix, DiffOptions options, DiagramDiff& out) {
  auto line = [&](const std::string& key, const std::string* va, const std::string* vb, bool view) {
    if (view && !options.withView) return;
    out.lines.push_back(prefix + ": " + key + " " + (va ? *va : "(none)") + " -> " + (vb ? *vb : "(none)"));
    if (!view) out.differ = true;
  };
  for (const Entry& e : a) {
    const std::string* vb = findEntry(b, e.key);
    if (!vb || *vb != e.value) line(e.key, &e.value, vb, e.view);
  }
  for (const Entry& e : b)
    if (!findEntry(a, e.key)) line(e.key, nullptr, &e.value, e.view);
}

// "element 7 node \"main\"": the element's number, type and label (when it has one).
std::string describe(uint32_t index, const Entries& entries) {
  std::string s = "element " + std::to_string(index) + " " + *findEntry(entries, "type");
  if (const std::string* label = findEntry(entries, "label"); label && *label != "\"\"") s += " " + *label;
  return s;
}

}  // namespace

DiagramDiff diffDiagrams(DiagramDatabase& a, DiagramDatabase& b, DiffOptions options) {
  DiagramDiff out;
  const uint32_t na = a.recordCount(), nb = b.recordCount();
  compare(headerEntries(a.data(), na), headerEntries(b.data(), nb), "header", options, out);
  compare(settingsEntries(a.data(), na), settingsEntries(b.data(), nb), "settings", options, out);
  for (uint32_t i = 0; i < std::max(na, nb); ++i) {
    // An element beyond a diagram's records counts as a free empty record there.
    const uint8_t* ra = i < na ? a.recordAt(i).data() : emptyRecord().data();
    const uint8_t* rb = i < nb ? b.recordAt(i).data() : emptyRecord().data();
    if (std::memcmp(ra, rb, kRecordSize) == 0) continue;
    const Entries ea = recordEntries(ra, na), eb = recordEntries(rb, nb);
    const bool inA = ra[0] & 0x01, inB = rb[0] & 0x01;
    if (inA && !inB) {
      out.lines.push_back("element " + std::to_string(i) + ": freed");
      out.differ = true;
    } else if (!inA && inB) {
      out.lines.push_back(describe(i, eb) + ": added");
      out.differ = true;
    } else {
      compare(ea, eb, inB ? describe(i, eb) : "element " + std::to_string(i) + " (free)", options, out);
    }
  }
  // The trailing bytes, by 32-byte pieces.
  const size_t ta = a.databaseSize() - size_t(a.recordAreaEnd()), tb = b.databaseSize() - size_t(b.recordAreaEnd());
  const uint8_t* pa = a.data() + a.recordAreaEnd();
  const uint8_t* pb = b.data() + b.recordAreaEnd();
  if (ta != tb || std::memcmp(pa, pb, ta) != 0) {
    out.lines.push_back("trailing: " + std::to_string(ta) + " bytes -> " + std::to_string(tb) + " bytes" +
                        (ta == tb ? ", contents differ" : ""));
    out.differ = true;
  }
  return out;
}

}  // namespace zuv
