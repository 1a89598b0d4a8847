// SPDX-License-Identifier: MIT
// Three-way merge of diagrams through the named values of the lossless text.
#include "files/diagram_merge.h"

#include <cstring>

#include "files/text_entries.h"
#include "files/zuv_format.h"

namespace zuv {

using namespace text_form;

namespace {

// Merges entries key by key: a value changed on one side only takes that side's; changed
// alike on both, taken; changed differently, ours stays and the conflict is recorded.
Entries mergeEntries(const Entries& base, const Entries& ours, const Entries& theirs, const std::string& where,
                     std::vector<MergeConflict>& conflicts) {
  Entries out;
  std::vector<std::string> keys;
  for (const Entries* side : {&ours, &theirs, &base})
    for (const Entry& e : *side)
      if (std::find(keys.begin(), keys.end(), e.key) == keys.end()) keys.push_back(e.key);
  for (const std::string& key : keys) {
    const std::string *b = findEntry(base, key), *o = findEntry(ours, key), *t = findEntry(theirs, key);
    auto same = [](const std::string* x, const std::string* y) { return x == y || (x && y && *x == *y); };
    const std::string* chosen = o;
    if (same(o, t) || same(o, b)) {
      chosen = same(o, b) ? t : o;
    } else if (!same(t, b)) {
      auto shown = [](const std::string* v) { return v ? *v : std::string("(none)"); };
      conflicts.push_back({where, key, shown(b), shown(o), shown(t)});
    }
    if (!chosen) continue;
    bool view = false;
    for (const Entries* side : {&ours, &theirs, &base})
      for (const Entry& e : *side)
        if (e.key == key) view = e.view;
    out.push_back({key, *chosen, view});
  }
  return out;
}

// The make icon's list "3,12,14": numbers at or above `from` move by `shift`.
std::string renumberList(std::string_view list, uint32_t from, uint32_t shift) {
  std::string out;
  size_t start = 0;
  while (true) {
    const size_t comma = list.find(',', start);
    std::string_view field = list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    const size_t first = field.find_first_not_of(' '), last = field.find_last_not_of(' ');
    bool digits = first != std::string_view::npos;
    for (size_t i = first; digits && i <= last; ++i) digits = field[i] >= '0' && field[i] <= '9';
    if (digits && last - first < 6) {
      const uint32_t n = uint32_t(std::stoul(std::string(field.substr(first, last - first + 1))));
      out += std::string(field.substr(0, first)) + std::to_string(n >= from ? n + shift : n) +
             std::string(field.substr(last + 1));
    } else {
      out += field;
    }
    if (comma == std::string_view::npos) break;
    out += ',';
    start = comma + 1;
  }
  return out;
}

}  // namespace

std::string describeConflict(const MergeConflict& c) {
  return c.where + " " + c.field + ": base " + c.base + ", ours " + c.ours + ", theirs " + c.theirs;
}

void relocateLinks(Record r, const std::function<uint32_t(uint32_t)>& map) {
  auto relocate = [&](uint32_t link) { return link ? map(link) : 0u; };
  r.setSpareLink(relocate(r.spareLink()));
  r.setRootLink(relocate(r.rootLink()));
  r.setOwnerLink(relocate(r.ownerLink()));
  r.setTargetLink(relocate(r.targetLink()));
}

void relocateRecord(Record r, uint32_t from, uint32_t shift, uint32_t recordCount) {
  if (shift == 0) return;
  relocateLinks(r, [&](uint32_t link) {
    if (link < kHeaderSize || (link - kHeaderSize) % kRecordSize) return link;
    const uint32_t n = (link - kHeaderSize) / kRecordSize;
    return n >= from && n < recordCount ? linkToElement(n + shift) : link;
  });
  if (!r.isInUse()) return;
  auto renumber = [&](uint16_t n) { return uint16_t(n >= from && n < recordCount ? n + shift : n); };
  r.setElementNumber(renumber(r.elementNumber()));
  // A file number names the node that began a generated file: renumbered when that is one of
  // the moved elements (the empty record's 1 in a tiny diagram names nothing).
  const uint16_t file = r.fileNumber();
  if (file >= from && file < recordCount && r.database()->recordAt(file).isInUse()) r.setFileNumber(renumber(file));
  if (r.elementType() == ET_MAKE_ICON) {
    const std::string list = renumberList(r.filespec(), from, shift);
    if (list.size() < Record::filespecSize) r.setFilespec(list);
  }
}

MergeResult mergeDiagrams(DiagramDatabase& base, DiagramDatabase& ours, DiagramDatabase& theirs) {
  MergeResult result;
  const uint32_t nb = base.recordCount(), no = ours.recordCount(), nt = theirs.recordCount();
  const uint32_t oursEnd = std::max(no, nb);
  const uint32_t appended = nt > nb ? nt - nb : 0;
  if (uint64_t(oursEnd) + appended > kMaxRecords) {
    result.error = "the merged diagram would have more than 65535 elements";
    return result;
  }
  result.theirsAppendedFrom = nb;
  result.theirsShift = oursEnd - nb;
  const uint32_t total = oursEnd + appended;

  // Theirs renumbered first, so that its records compare with ours number for number.
  DiagramDatabase moved;
  moved.replaceBlock(theirs.block());
  for (uint32_t i = 0; i < nt; ++i) relocateRecord(moved.recordAt(i), nb, result.theirsShift, nt);

  std::vector<uint8_t> header(kHeaderSize);
  {
    const Entries h = mergeEntries(headerEntries(base.data(), nb), headerEntries(ours.data(), no),
                                   headerEntries(moved.data(), nt), "header", result.conflicts);
    const Entries s = mergeEntries(settingsEntries(base.data(), nb), settingsEntries(ours.data(), no),
                                   settingsEntries(moved.data(), nt), "settings", result.conflicts);
    if (auto e = buildHeader(h, s, header.data())) {
      result.error = "the merged header cannot be built: " + *e;
      return result;
    }
    // The view is ours: it is where the user was, not part of the diagram.
    for (uint32_t offset : {14u, 18u, 30u}) std::memcpy(&header[offset], ours.data() + offset, offset == 30 ? 1 : 4);
    std::erase_if(result.conflicts, [](const MergeConflict& c) {
      return c.where == "header" && (c.field == "checksum" || c.field == "viewOrigin" || c.field == "zoomLevel");
    });
    bytes::put<uint16_t>(&header[10], uint16_t(total));
  }

  std::vector<uint8_t> records(size_t(total) * kRecordSize);
  for (uint32_t i = 0; i < total; ++i) {
    uint8_t* out = &records[size_t(i) * kRecordSize];
    auto side = [&](DiagramDatabase& db, uint32_t n) { return i < n ? db.recordAt(i).data() : emptyRecord().data(); };
    if (i >= nb) {  // appended: ours as they are, theirs behind them
      const uint8_t* from = i < oursEnd ? side(ours, no) : moved.recordAt(nb + (i - oursEnd)).data();
      std::memcpy(out, from, kRecordSize);
      continue;
    }
    const uint8_t *b = side(base, nb), *o = side(ours, no), *t = side(moved, nt);
    const bool oursChanged = std::memcmp(o, b, kRecordSize) != 0, theirsChanged = std::memcmp(t, b, kRecordSize) != 0;
    if (!theirsChanged || std::memcmp(o, t, kRecordSize) == 0) {
      std::memcpy(out, o, kRecordSize);
      continue;
    }
    if (!oursChanged) {
      std::memcpy(out, t, kRecordSize);
      continue;
    }
    const std::string where = "element " + std::to_string(i);
    const bool inBase = b[0] & 1, inOurs = o[0] & 1, inTheirs = t[0] & 1;
    std::memcpy(out, o, kRecordSize);
    if (inBase && inOurs != inTheirs) {
      result.conflicts.push_back({where, "record", "in use", inOurs ? "changed" : "freed", inTheirs ? "changed" : "freed"});
      continue;
    }
    const Entries merged =
        mergeEntries(recordEntries(b, nb), recordEntries(o, no), recordEntries(t, nt), where, result.conflicts);
    if (buildRecord(merged, out)) {
      result.conflicts.push_back({where, "record", "as it was", "changed", "changed"});
      std::memcpy(out, o, kRecordSize);
    }
  }

  // Trailing bytes: ours unless only theirs changed them.
  auto trailing = [](DiagramDatabase& db) {
    return std::vector<uint8_t>(db.data() + db.recordAreaEnd(), db.data() + db.databaseSize());
  };
  const std::vector<uint8_t> tb = trailing(base), to = trailing(ours), tt = trailing(theirs);
  const std::vector<uint8_t>& tail = to == tb ? tt : to;

  result.image = std::move(header);
  result.image.insert(result.image.end(), records.begin(), records.end());
  result.image.insert(result.image.end(), tail.begin(), tail.end());

  // Every link of an element in use must lead to an element in use.
  DiagramDatabase check;
  check.replaceBlock(result.image);
  check.forEachInUse([&](Record r) {
    const std::pair<const char*, uint32_t> links[] = {
        {"owner", r.ownerLink()}, {"root", r.rootLink()}, {"target", r.targetLink()}, {"spareLink", r.spareLink()}};
    for (const auto& [name, link] : links) {
      if (link == 0) continue;
      const Record to = check.resolveLink(link);
      if (!to || !to.isInUse())
        result.problems.push_back("element " + std::to_string(r.index()) + " " + name + ": links to " +
                                  (to ? "element " + std::to_string(to.index()) + ", which is free"
                                      : "offset " + std::to_string(link) + ", which is no element"));
    }
  });
  bytes::put<uint32_t>(result.image.data(), computeChecksum(result.image.data(), result.image.size()));
  return result;
}

}  // namespace zuv
