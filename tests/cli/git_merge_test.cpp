// SPDX-License-Identifier: MIT
// zuv merge as git's merge driver and zuv dump --no-view as its textconv, configured as the
// README says, in a repository the test creates: unrelated edits merge cleanly with every link
// right; a field changed differently on both sides is a conflict git reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "database/element_handlers.h"
#include "files/zuv_format.h"
#include "tests/cli/zuv_runner.h"
#include "tests/support/diagram_builder.h"

namespace zuv {
namespace {

namespace fs = std::filesystem;
using test::runZuv;

struct Repository {
  fs::path dir;
  Repository() : dir(fs::temp_directory_path() / ("zuv-git-" + std::to_string(::getpid()))) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string zuv = test::zuvBinary();
    run("git init -q -b main . && git config user.email t@example.com && git config user.name Tester");
    run("git config merge.zuv.name 'ZUV diagram merge' && git config merge.zuv.driver '" + zuv +
        " merge %O %A %B' && git config diff.zuv.textconv '" + zuv + " dump --no-view'");
    std::ofstream(dir / ".gitattributes") << "*.zuv diff=zuv merge=zuv\n*.ZUV diff=zuv merge=zuv\n";
  }
  ~Repository() { fs::remove_all(dir); }
  // Runs a shell command in the repository; its exit status, with its output in *output.
  int run(const std::string& command, std::string* output = nullptr) const {
    const fs::path log = dir.parent_path() / (dir.filename().string() + ".log");
    const int status = std::system(("cd '" + dir.string() + "' && (" + command + ") >'" + log.string() + "' 2>&1").c_str());
    if (output) *output = test::readText(log);
    fs::remove(log);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void write(DiagramDatabase& db) const {
    db.setChecksum(computeChecksum(db));
    std::ofstream(dir / "plant.zuv", std::ios::binary)
        .write(reinterpret_cast<const char*>(db.data()), std::streamsize(db.databaseSize()));
  }
  void commit(DiagramDatabase& db, const std::string& message) const {
    write(db);
    ASSERT_EQ(run("git add -A && git commit -qm '" + message + "'"), 0);
  }
};

// main calls show; a comment beside them; exactly these four records.
void buildBase(DiagramDatabase& db) {
  test::DiagramBuilder b(db);
  Record main = b.node("main", 1, 2);
  Record show = b.node("show");
  b.wire(ET_SYNC_WIRE, main, 1, show, 1);
  b.element(ET_COMMENT, test::DiagramBuilder::handlerRowFor(ET_COMMENT), 300, 20, 60, 20).setElementText("plant controller");
  db.setProjectNumber(7);
  db.setRecordCount(4);
  ASSERT_TRUE(db.resize(kHeaderSize + 4 * kRecordSize));
}

DiagramDatabase load(const fs::path& p) {
  DiagramDatabase db;
  const std::string bytes = test::readText(p);
  db.replaceBlock(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  return db;
}

TEST(GitMergeDriver, UnrelatedEditsMergeWithEveryLinkRight) {
  Repository repo;
  DiagramDatabase base;
  buildBase(base);
  repo.commit(base, "base");
  ASSERT_EQ(repo.run("git checkout -qb theirs"), 0);
  {  // theirs: the comment deleted; a new node with a data element
    DiagramDatabase db = load(repo.dir / "plant.zuv");
    db.recordAt(3).setStatus(db.recordAt(3).status() & ~1u);
    test::DiagramBuilder b(db);
    b.skipTo(4);
    Record logger = b.node("logger");
    b.data(logger, DK_SIMPLE, "count");
    repo.commit(db, "theirs");
  }
  ASSERT_EQ(repo.run("git checkout -q main"), 0);
  {  // ours: main moved; a new wire from ring 2 of main with two conditions on main
    DiagramDatabase db = load(repo.dir / "plant.zuv");
    Record main = db.recordAt(0);
    main.setX(main.x() + 100);
    main.setCenterX(main.centerX() + 100);
    test::DiagramBuilder b(db);
    b.skipTo(4);
    b.wire(ET_SYNC_WIRE, main, 2, db.recordAt(1), 1);
    b.condition(main, 2, "ready");
    b.condition(main, 2, "!stopped");
    repo.commit(db, "ours");
  }
  std::string out;
  ASSERT_EQ(repo.run("git merge -q --no-edit theirs", &out), 0) << out;

  const test::RunResult check = runZuv("check plant.zuv", repo.dir);
  EXPECT_EQ(check.exitCode, 0) << check.err;
  const std::string dump = runZuv("dump plant.zuv", repo.dir).out;
  EXPECT_NE(dump.find("recordCount: 9\n"), std::string::npos);
  DiagramDatabase merged = load(repo.dir / "plant.zuv");
  ASSERT_EQ(merged.recordCount(), 9);
  EXPECT_EQ(merged.recordAt(0).x(), base.recordAt(0).x() + 100);  // ours: moved
  EXPECT_FALSE(merged.recordAt(3).isInUse());                     // theirs: deleted
  // Ours' wire and conditions keep their numbers and links.
  EXPECT_EQ(merged.recordAt(4).ownerLink(), merged.recordAt(0).link());
  EXPECT_EQ(merged.recordAt(4).targetLink(), merged.recordAt(1).link());
  for (uint32_t i : {5u, 6u}) EXPECT_EQ(merged.recordAt(i).ownerLink(), merged.recordAt(0).link()) << i;
  // Theirs' node and its data come behind them, renumbered, the data still on the node.
  EXPECT_EQ(merged.recordAt(7).label(), "logger");
  EXPECT_EQ(merged.recordAt(7).elementNumber(), 7);
  EXPECT_EQ(merged.recordAt(8).label(), "count");
  EXPECT_EQ(merged.recordAt(8).elementNumber(), 8);
  EXPECT_NE(dump.find("element 8: data\n"), std::string::npos);
  const size_t data = dump.find("element 8: data\n");
  EXPECT_NE(dump.find("  owner: element 7\n  root: element 7\n", data), std::string::npos) << dump.substr(data, 400);

  // The textconv leaves the view state out of git's diffs.
  ASSERT_EQ(repo.run("git diff HEAD~1 HEAD -- plant.zuv", &out), 0);
  EXPECT_NE(out.find("element 8: data"), std::string::npos) << out;
  EXPECT_EQ(out.find("checksum"), std::string::npos) << out;
}

TEST(GitMergeDriver, FieldChangedDifferentlyOnBothSidesIsAConflict) {
  Repository repo;
  DiagramDatabase base;
  buildBase(base);
  repo.commit(base, "base");
  ASSERT_EQ(repo.run("git checkout -qb theirs"), 0);
  DiagramDatabase theirs = load(repo.dir / "plant.zuv");
  theirs.recordAt(1).setLabel("display");
  theirs.setIndentSpaces(4);  // and a change of theirs alone, which merges
  repo.commit(theirs, "theirs");
  ASSERT_EQ(repo.run("git checkout -q main"), 0);
  DiagramDatabase ours = load(repo.dir / "plant.zuv");
  ours.recordAt(1).setLabel("print");
  repo.commit(ours, "ours");

  std::string out;
  EXPECT_NE(repo.run("git merge --no-edit theirs", &out), 0);
  EXPECT_NE(out.find("element 1 label: base \"show\", ours \"print\", theirs \"display\""), std::string::npos) << out;
  EXPECT_NE(out.find("CONFLICT (content): Merge conflict in plant.zuv"), std::string::npos) << out;
  // Ours is kept for the conflicting field, the rest merged: the file opens in the editor.
  DiagramDatabase merged = load(repo.dir / "plant.zuv");
  EXPECT_EQ(merged.recordAt(1).label(), "print");
  EXPECT_EQ(merged.indentSpaces(), 4);
  EXPECT_EQ(runZuv("check plant.zuv", repo.dir).exitCode, 0);
}

}  // namespace
}  // namespace zuv
