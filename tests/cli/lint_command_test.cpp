// SPDX-License-Identifier: MIT
// zuv lint and zuv check as CI runs them: several files at once (clean, with findings,
// unreadable) reported in argument order as text, JSON and SARIF; every rule a placement or
// release checks, each finding naming its rule; standard input.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/version.h"
#include "support/diagram_builder.h"
#include "zuv_runner.h"

namespace zuv {
namespace {

namespace fsys = std::filesystem;
using nlohmann::json;

// Drives the command-line tool over a small directory of diagram files and compares what it
// prints, and the status it exits with, against one shared list of findings. The fixture writes
// the files and fills that list before a test starts; the three lint tests then walk it by index
// in text, JSON and SARIF, so its order must be the order of the output. An entry without an
// element stands for a file that could not be opened, and its empty kind and label are expected as
// null in JSON.
struct Expected {
  std::optional<uint32_t> element;
  std::string kind, label, rule, message;
};

class ZuvReports : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's files,
    // which matters because TearDown deletes the whole directory.
    dir_ = fsys::temp_directory_path() / ("zuv-reports-" + std::to_string(::getpid()));
    fsys::create_directories(dir_);
    fsys::copy_file(fsys::path(ZUV_SOURCE_DIR) / "examples/worked-example.zuv", dir_ / "clean.zuv");
    // An ASSERT that fails in this helper returns only from the helper, but it counts as a fatal
    // failure of SetUp, so GoogleTest skips the test body and no test runs with an empty
    // expected_.
    writeBadDiagram();
  }
  void TearDown() override { fsys::remove_all(dir_); }
  // Commands run against dir_, so the tests can pass bare names such as bad.zuv and find the same
  // bare names in the output.
  test::RunResult run(const std::string& args) { return test::runZuv(args, dir_); }

  // One violation of each rule: a wire from ring 1 of a node that is a call, a data element on
  // a comment, a data element without an owner, a 1-way wire from a node into a data element.
  void writeBadDiagram() {
    DiagramDatabase db;
    test::DiagramBuilder b(db);
    Record a = b.node(0, 0, 2, test::Layout::Concentric, "main"), c = b.node(200, 0, 2);
    call_ = b.wire(ET_SYNC_WIRE_2WAY, a, 1, 16, 0, c, 1, 216, 0);
    Record comment = b.element(ET_COMMENT, ROW_COMMENT, 0, 100, 40, 20);
    onComment_ = b.element(ET_DATA, ROW_DATA, 0, 140, 16, 16);
    onComment_.setOwnerLink(comment.link());
    alone_ = b.element(ET_DATA, ROW_DATA, 300, 300, 16, 16);
    alone_.setLabel("lonely");
    // This element has a node as its owner, so it adds no finding itself and the wire ending on it
    // breaks only the destination rule.
    Record owned = b.element(ET_DATA, ROW_DATA, 40, 40, 16, 16);
    owned.setOwnerLink(c.link());
    intoData_ = b.wire(ET_SYNC_WIRE, a, 2, 20, 20, owned, 1, 40, 40);
    ASSERT_TRUE(test::writeDiagramFile(db, (dir_ / "bad.zuv").string()));
    // Listed in the order the elements were created, with the file error last because missing.zuv
    // is the last argument. clean.zuv has no entry, as lint prints nothing for it.
    expected_ = {
        {call_.index(), "exec-wire-2way", "", "wire-syntax",
         "ZUV syntax error! You are not allowed to start a 2-way execution-flow (synchronous) or signal "
         "(asynchronous) wire from ring 1 of a node."},
        {onComment_.index(), "data", "", "ownership",
         "A new data element can only be owned by a node or a reference-type data element (pointer, structure, "
         "array)."},
        {alone_.index(), "data", "lonely", "free-placement",
         "The only elements that are allowed to be placed \"free\" on the diagram are the Node, the Comment, and "
         "the \"icons\"."},
        {intoData_.index(), "exec-wire-1way", "", "wire-destination",
         "The destination-end of a wire must be on a node (ALL types of wires must end on a node)."},
        {std::nullopt, "", "", "file",
         "E001: Error opening file. Probably it doesn't exist. (cannot open missing.zuv: No such file or "
         "directory)"},
    };
  }
  // The file each expected finding is about.
  static std::string fileOf(const Expected& e) { return e.element ? "bad.zuv" : "missing.zuv"; }

  fsys::path dir_;
  Record call_, onComment_, alone_, intoData_;
  std::vector<Expected> expected_;
};

TEST_F(ZuvReports, LintOfThreeFilesAsText) {
  const std::string before = test::readText(dir_ / "bad.zuv");
  const test::RunResult r = run("lint clean.zuv bad.zuv missing.zuv");
  EXPECT_EQ(r.exitCode, 2) << "the worst of 0, 1 and 2";
  // The file that cannot be opened is reported among the findings on standard output, so standard
  // error stays empty.
  EXPECT_EQ(r.err, "");
  std::string lines;
  for (const Expected& e : expected_) {
    lines += fileOf(e) + ": ";
    // An empty label still prints its quotes: the call wire gives (exec-wire-2way ""), the
    // ownerless element (data "lonely").
    if (e.element) lines += "element " + std::to_string(*e.element) + " (" + e.kind + " \"" + e.label + "\"): ";
    lines += e.message + "\n";
  }
  EXPECT_EQ(r.out, lines);
  // The wired-OR snapping of the checks stays in memory.
  EXPECT_EQ(test::readText(dir_ / "bad.zuv"), before);
  EXPECT_EQ(run("lint clean.zuv bad.zuv").exitCode, 1);
  // The opening quote is here and the closing one follows the file name, so a source path with
  // spaces stays one shell argument.
  const std::string examples = std::string(" '") + ZUV_SOURCE_DIR + "/examples/";
  const test::RunResult bundled = run("lint" + examples + "worked-example.zuv'" + examples + "blinker.zuv'");
  EXPECT_EQ(bundled.exitCode, 0) << bundled.out;
  EXPECT_EQ(bundled.out, "");
}

TEST_F(ZuvReports, LintOfThreeFilesAsJson) {
  const test::RunResult r = run("lint --format json clean.zuv bad.zuv missing.zuv");
  EXPECT_EQ(r.exitCode, 2);
  const json found = json::parse(r.out);
  ASSERT_TRUE(found.is_array());
  // The size must stop the test when it differs, since the loop indexes expected_ by the position
  // in the output.
  ASSERT_EQ(found.size(), expected_.size()) << r.out;
  for (size_t i = 0; i < found.size(); ++i) {
    const json& f = found[i];
    const Expected& e = expected_[i];
    EXPECT_EQ(f["file"], fileOf(e));
    EXPECT_EQ(f["element"], e.element ? json(*e.element) : json(nullptr));
    EXPECT_EQ(f["kind"], e.element ? json(e.kind) : json(nullptr));
    // An element without a label gives an empty string; null is kept for findings about a whole
    // file.
    EXPECT_EQ(f["label"], e.element ? json(e.label) : json(nullptr));
    EXPECT_EQ(f["rule"], e.rule);
    EXPECT_EQ(f["message"], e.message);
    EXPECT_EQ(f["severity"], "error");
  }
  // Without findings the output is still a JSON document, an empty array, so a reader can parse it
  // unconditionally.
  EXPECT_EQ(json::parse(run("lint --format json clean.zuv").out), json::array());
}

// The members SARIF 2.1.0 requires (sarifLog: version, runs; run: tool.driver.name; result:
// message.text) and those CI systems place findings by: the rule, the file, the element.
TEST_F(ZuvReports, LintOfThreeFilesAsSarif) {
  const test::RunResult r = run("lint --format sarif clean.zuv bad.zuv missing.zuv");
  EXPECT_EQ(r.exitCode, 2);
  const json log = json::parse(r.out);
  EXPECT_EQ(log["version"], "2.1.0");
  ASSERT_EQ(log["runs"].size(), 1u);
  const json& run = log["runs"][0];
  EXPECT_EQ(run["tool"]["driver"]["name"], "zuv");
  EXPECT_EQ(run["tool"]["driver"]["version"], std::string(kVersion));
  const json& rules = run["tool"]["driver"]["rules"];
  const json& results = run["results"];
  ASSERT_EQ(results.size(), expected_.size());
  for (size_t i = 0; i < results.size(); ++i) {
    const json& result = results[i];
    const Expected& e = expected_[i];
    EXPECT_EQ(result["ruleId"], e.rule);
    // ruleIndex must point at the descriptor with the same id; a reordered rules array would break
    // this even with ruleId right.
    EXPECT_EQ(rules[result["ruleIndex"].get<size_t>()]["id"], e.rule);
    EXPECT_EQ(result["level"], "error");
    EXPECT_EQ(result["message"]["text"], e.message);
    ASSERT_EQ(result["locations"].size(), 1u);
    const json& location = result["locations"][0];
    EXPECT_EQ(location["physicalLocation"]["artifactLocation"]["uri"], fileOf(e));
    if (e.element) {
      EXPECT_EQ(location["logicalLocations"][0]["name"], "element " + std::to_string(*e.element));
      EXPECT_EQ(location["logicalLocations"][0]["kind"], "element");
    } else {
      EXPECT_FALSE(location.contains("logicalLocations"));
    }
  }
  // The local variable run hides the fixture's method, hence this->. A clean file still yields a
  // run, with an empty results array.
  EXPECT_TRUE(json::parse(this->run("lint --format sarif clean.zuv").out)["runs"][0]["results"].empty());
}

// check: a clean file, a checksum mismatch (a finding) and an unreadable file, in every form.
TEST_F(ZuvReports, CheckOfThreeFilesInEveryForm) {
  std::string bytes = test::readText(dir_ / "clean.zuv");
  // Flipping one bit keeps the length, so the file can still be read and only the checksum
  // disagrees.
  bytes[40] ^= 1;
  // The temporary stream closes at the end of this statement, so the bytes are on file before the
  // command reads them.
  std::ofstream(dir_ / "changed.zuv", std::ios::binary) << bytes;
  const std::string files = " clean.zuv changed.zuv missing.zuv";
  test::RunResult r = run("check" + files);
  EXPECT_EQ(r.exitCode, 2);
  // rfind from position 0 tests for a prefix, which leaves the checksum values open.
  EXPECT_EQ(r.out.rfind("clean.zuv: ok\nchanged.zuv: the stored checksum 0x", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("\nmissing.zuv: E001: Error opening file."), std::string::npos);

  r = run("check --format json" + files);
  const json found = json::parse(r.out);
  // Two, not three: the "ok" for the clean file appears only in the text form.
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0]["file"], "changed.zuv");
  EXPECT_EQ(found[0]["rule"], "checksum");
  EXPECT_EQ(found[0]["element"], nullptr);
  EXPECT_EQ(found[1]["rule"], "file");

  r = run("check --format sarif" + files);
  const json results = json::parse(r.out)["runs"][0]["results"];
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0]["locations"][0]["physicalLocation"]["artifactLocation"]["uri"], "changed.zuv");
  EXPECT_EQ(results[1]["ruleId"], "file");
  // The clean file comes last, so a status taken from the last file alone would be 0 here.
  EXPECT_EQ(run("check changed.zuv clean.zuv").exitCode, 1);
}

// "-" reads standard input, once; it is reported under that name.
TEST_F(ZuvReports, StandardInput) {
  test::RunResult r = run("lint - < bad.zuv");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out.rfind("-: element " + std::to_string(call_.index()) + " (exec-wire-2way", 0), 0u) << r.out;
  EXPECT_EQ(run("check - < clean.zuv").out, "-: ok\n");
  EXPECT_EQ(run("dump - < bad.zuv").out, run("dump bad.zuv").out);
  EXPECT_EQ(run("text - < bad.zuv").out, run("text bad.zuv").out);
  // 14 is the length of "file: bad.zuv" and its newline (6 + 7 + 1); the rest must not depend on
  // where the bytes came from.
  EXPECT_EQ(run("info - < bad.zuv").out, "file: -\n" + run("info bad.zuv").out.substr(14));
  r = run("check - - < clean.zuv");
  // Naming standard input twice is a usage error, with its message on standard error rather than
  // among the findings.
  EXPECT_EQ(r.exitCode, 64);
  EXPECT_NE(r.err.find("zuv check: FILE: standard input (-) can be read only once"), std::string::npos);
  r = run("lint - < /dev/null");
  // Empty input counts as an unreadable file (2), not as a diagram with findings (1).
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.out.rfind("-: E005:", 0), 0u) << r.out;
}

}  // namespace
}  // namespace zuv
