// SPDX-License-Identifier: MIT
// Checking files side by side and writing what was found as text, JSON or SARIF.
#include "cli/file_findings.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <new>

#include "cli/diagram_dump.h"
#include "cli/diagram_loader.h"
#include "cli/exit_status.h"
#include "platform/side_by_side.h"
#include "platform/version.h"

namespace zuv::cli {
namespace {

// The length of the UTF-8 sequence at s[i], or 0 when the bytes there are not one.
size_t utf8Length(std::string_view s, size_t i) {
  // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes. A continuation byte
  // such as 0xA9 matches no pattern and gives 0.
  const unsigned char c = static_cast<unsigned char>(s[i]);
  const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  // Tested before the loop below, so a sequence cut off by the end of the string is refused
  // without reading past it.
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  return n;
}

// A JSON string. File names pass as UTF-8; a byte that starts no UTF-8 sequence (the labels'
// single-byte characters) is read as Latin-1.
std::string jsonString(std::string_view s) {
  std::string out = "\"";
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // Judged afresh at each position, so one string may mix UTF-8 and single-byte characters.
    const size_t n = utf8Length(s, i);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 0x20 || n == 0) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      // A whole sequence is copied at once and skipped by its length. The continue avoids the
      // single step at the loop's end, which would drop a byte.
      out.append(s.substr(i, n));
      i += n;
      continue;
    }
    ++i;
  }
  return out + '"';
}

// A relative URI reference for a file name: unreserved characters and '/' as they are, every
// other byte percent-encoded.
std::string uriOf(std::string_view file) {
  std::string out;
  for (const char ch : file) {
    // isalnum is undefined for negative values, which a plain char above 0x7F can have, hence the
    // unsigned copy.
    const unsigned char c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      out += ch;
    } else {
      // Holds '%', two hex digits and the null: a blank becomes %20. A colon is encoded too, so a
      // name like "a:b" is not read as a URI with a scheme.
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", c);
      out += escape;
    }
  }
  return out;
}

// Dereferences the optional unchecked, so callers test f.element first.
std::string elementName(const Finding& f) { return "element " + std::to_string(*f.element); }

void writeText(const std::vector<FileReport>& reports, std::ostream& out) {
  for (const FileReport& report : reports) {
    // A report that is neither clean nor has findings prints nothing; lintFile leaves clean false,
    // so a file without violations stays silent.
    if (report.clean) out << report.file << ": ok\n";
    for (const Finding& f : report.findings) {
      out << report.file << ": ";
      if (f.element) out << elementName(f) << " (" << f.kind << ' ' << quoteText(f.label) << "): ";
      out << f.message << '\n';
    }
  }
}

void writeJson(const std::vector<FileReport>& reports, std::ostream& out) {
  out << '[';
  // Doubles as the record of whether anything was written: it turns into ",\n" after the first
  // finding, and the closing line looks at its first character. Without findings the output is
  // "[]".
  const char* separator = "\n";
  for (const FileReport& report : reports) {
    for (const Finding& f : report.findings) {
      out << separator << "  {\"file\": " << jsonString(report.file) << ", \"element\": ";
      if (f.element)
        out << *f.element << ", \"kind\": " << jsonString(f.kind) << ", \"label\": " << jsonString(f.label);
      else
        out << "null, \"kind\": null, \"label\": null";
      out << ", \"rule\": " << jsonString(f.rule) << ", \"message\": " << jsonString(f.message)
          << ", \"severity\": \"error\"}";
      separator = ",\n";
    }
  }
  out << (*separator == ',' ? "\n]\n" : "]\n");
}

// One run holds the findings of all files. The rule list is written first, in the order of the
// vector, because the results refer to it by position.
void writeSarif(const std::vector<FileReport>& reports, const std::vector<RuleDescription>& rules,
                std::ostream& out) {
  out << "{\n  \"$schema\": \"https://json.schemastore.org/sarif-2.1.0.json\",\n  \"version\": \"2.1.0\",\n"
      << "  \"runs\": [{\n    \"tool\": {\"driver\": {\"name\": \"zuv\", \"version\": " << jsonString(kVersion)
      << ", \"informationUri\": " << jsonString(kHomepage) << ", \"rules\": [";
  for (size_t i = 0; i < rules.size(); ++i)
    out << (i ? "," : "") << "\n      {\"id\": " << jsonString(rules[i].id)
        << ", \"shortDescription\": {\"text\": " << jsonString(rules[i].description) << "}}";
  out << "\n    ]}},\n    \"results\": [";
  const char* separator = "\n";
  for (const FileReport& report : reports) {
    for (const Finding& f : report.findings) {
      // The distance from begin() is the rule's index in the list written above: "file" comes
      // first in lint's rules, so it gets 0. A rule that is not listed is still reported by its
      // id, only without ruleIndex.
      const auto rule = std::find_if(rules.begin(), rules.end(), [&](const RuleDescription& r) { return r.id == f.rule; });
      out << separator << "      {\"ruleId\": " << jsonString(f.rule);
      if (rule != rules.end()) out << ", \"ruleIndex\": " << rule - rules.begin();
      out << ", \"level\": \"error\", \"message\": {\"text\": " << jsonString(f.message) << "},\n"
          << "       \"locations\": [{\"physicalLocation\": {\"artifactLocation\": {\"uri\": "
          << jsonString(uriOf(report.file)) << "}}";
      // A finding about the whole file has only the physical location; one about an element also
      // names the element, as a .zuv file has no line to point to.
      if (f.element)
        out << ", \"logicalLocations\": [{\"name\": " << jsonString(elementName(f))
            << ", \"fullyQualifiedName\": " << jsonString(elementName(f) + " (" + f.kind + " " + quoteText(f.label) + ")")
            << ", \"kind\": \"element\"}]";
      out << "}]}";
      separator = ",\n";
    }
  }
  out << (*separator == ',' ? "\n    ]\n  }]\n}\n" : "]\n  }]\n}\n");
}

}  // namespace

// Type name and label are copied into strings, since the finding outlives the database r belongs
// to: lintFile's is gone when the reports are written.
Finding elementFinding(Record r, std::string rule, std::string message) {
  return {r.index(), std::string(elementTypeName(r.elementType())), std::string(r.label()), std::move(rule),
          std::move(message)};
}

// The finding has no element, so the writers treat it as one about the whole file.
FileReport unreadableFile(const std::string& file, const LoadResult& failure) {
  return {file, kUnreadableInput, {{std::nullopt, "", "", "file", describeFailure(failure)}}, false};
}

// CLI11 keeps references to the fields of options, so the object must live until parsing is over;
// lint holds it in a shared_ptr that its callback captures.
void addFileCommandOptions(CLI::App& cmd, FileCommandOptions& options) {
  cmd.add_option("FILE", options.files, "Diagram files (- for standard input)")->required();
  // The transform replaces what was typed by the listed spelling, "JSON" by "json", so checkFiles
  // can compare exactly.
  cmd.add_option("--format", options.format, "Report as text (default), json or sarif (SARIF 2.1.0)")
      ->transform(CLI::IsMember({"text", "json", "sarif"}, CLI::ignore_case).description(""))
      ->type_name("text|json|sarif");
}

int checkFiles(const FileCommandOptions& options, const std::function<FileReport(const std::string&)>& check,
               const std::vector<RuleDescription>& rules, std::ostream& out) {
  const std::vector<std::string>& files = options.files;
  // Thrown from within the command's callback, this reaches main's handler for parse errors and
  // ends as a usage error, before any file is checked.
  if (std::count(files.begin(), files.end(), std::string(kStandardStream)) > 1)
    throw CLI::ValidationError("FILE", "standard input (-) can be read only once");
  // Sized before the threads start and never resized while they run: each thread writes only the
  // slots it drew, which needs no lock and keeps the order of the arguments.
  std::vector<FileReport> reports(files.size());
  std::atomic<size_t> next{0};
  runSideBySide(threadsFor(files.size(), 1), [&](int) {
    // The atomic increment hands out each index once; a thread that finishes a small file simply
    // draws the next one.
    for (size_t i = next++; i < files.size(); i = next++) {
      try {
        reports[i] = check(files[i]);
      } catch (const std::bad_alloc&) {
        reports[i] = {files[i], kFindingsOrFailure, {{std::nullopt, "", "", "memory", "out of memory while checking it"}}, false};
      }
    }
  });
  if (options.format == "json")
    writeJson(reports, out);
  else if (options.format == "sarif")
    writeSarif(reports, rules, out);
  else
    writeText(reports, out);
  int worst = kSuccess;
  // The statuses rise with severity, so the maximum is the worst: 0, 2 and 1 give 2.
  for (const FileReport& report : reports) worst = std::max(worst, report.status);
  return worst;
}

}  // namespace zuv::cli
