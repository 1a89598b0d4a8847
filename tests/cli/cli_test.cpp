// SPDX-License-Identifier: MIT
// The zuv commands new, info, check and dump, run as a user runs them, on files the tests
// write: valid ones, truncated ones and corrupted ones.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "cli/diagram_loader.h"
#include "cli/exit_status.h"
#include "editing/element_commands.h"
#include "file_names/save_names.h"
#include "files/zuv_format.h"
#include "platform/file_io.h"
#include "session/editor.h"
#include "support/fake_host.h"
#include "zuv_runner.h"

namespace zuv {
namespace {

namespace fsys = std::filesystem;


// A small diagram as the editor would save it: two nodes, a data element on the first, a
// comment with awkward characters and an execution-flow wire between the nodes.
std::vector<uint8_t> sampleDiagram() {
  // The commands are tested against what the editor itself produces, so the elements go through
  // the editor's own creation path with a fake host in place of a window.
  test::FakeHost host;
  Editor e(host);
  auto create = [&](NewElement kind) {
    Record r = createNewElement(e, kind);
    // Creating an element is an interactive step in the editor, so the mode is set back to idle by
    // hand and each creation starts from the same state.
    e.edit.editMode = EM_IDLE;
    return r;
  };
  e.db.setProjectNumber(42);
  e.db.setSubProjectNumber(7);
  e.db.setZoomLevel(-1);
  // The trailing numbers on the create calls are record indexes. Indexes 0, 1, 10, 11 and 12 are
  // taken and 2 to 9 stay free, which gives the 13 records, 5 in use, that the tests below expect.
  Record main = create(NewElement::Node);  // 10
  main.setLabel("main");
  main.setX(100), main.setY(50);
  main.setPassedParams("void");
  Record helper = create(NewElement::Node);  // 11
  helper.setLabel("helper");
  // The kind is read from the edit state during creation, so it must be set before the call. The
  // wire type below works the same way.
  e.edit.newDataKind = DK_SIMPLE;
  Record count = create(NewElement::Data);  // 0
  count.setOwnerLink(main.link());
  count.setRootLink(main.link());
  count.setLabel("count");
  count.setInitialValue("0");
  Record comment = create(NewElement::Comment);  // 1
  // Each part of this text needs different treatment in the listing: a CR LF pair, quotes, a tab,
  // a backslash, a control byte and a byte above 0x7F. DumpListsEveryElementInUseWithItsFields
  // compares the escaped result.
  comment.setElementText("line 1\r\nsays \"hi\"\t\\ \x01\xE9");
  e.edit.newWireType = ET_SYNC_WIRE;
  Record wire = create(NewElement::Wire);  // 12
  // A wire keeps its start node in the owner link and its end node in the target link; dump prints
  // them as start and end instead of owner.
  wire.setOwnerLink(main.link());
  wire.setTargetLink(helper.link());
  wire.setWirePassedParams("a, b");
  // This has to come last: it leaves the view origin at 4, 4 and a stored checksum that matches
  // the content, so a change made after it would turn up as a mismatch in check.
  prepareForSave(e.db, 4, 4);
  return e.db.block();
}

// Gives each test a folder of its own and runs zuv inside it, so the messages under test show bare
// file names such as d.zuv and not temporary paths.
class ZuvCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep tests that run at the same time in separate
    // processes out of each other's folders.
    dir_ = fsys::temp_directory_path() / ("zuv-cli-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fsys::remove_all(dir_);
    fsys::create_directories(dir_);
  }
  void TearDown() override { fsys::remove_all(dir_); }

  test::RunResult run(const std::string& args) { return test::runZuv(args, dir_); }
  // Writes the bytes as they are, damaged or not. The assertion only leaves this helper when it
  // fails, not the calling test, which goes on with its next statement.
  void write(const std::string& name, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(saveDiagramImage((dir_ / name).string(), bytes));
  }
  // A file that cannot be read comes back as an empty vector, so a comparison with an expected
  // block fails normally and the test needs no error branch.
  std::vector<uint8_t> read(const std::string& name) {
    auto r = readWholeFile((dir_ / name).string());
    return r ? r.value() : std::vector<uint8_t>{};
  }

  fsys::path dir_;
};

// The expected file is built independently of the command: a default database, the two numbers,
// the origin 4, 4 of a first save, and the checksum last because it covers the fields set before
// it. 513 is 0x0201, so losing its upper byte would show as 1.
TEST_F(ZuvCommand, NewWritesTheStartUpDiagramAsAFirstSaveWould) {
  auto r = run("new fresh.zuv --project 513 --subproject 2");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  DiagramDatabase expected;
  expected.setProjectNumber(513);
  expected.setSubProjectNumber(2);
  expected.setViewOriginX(4);
  expected.setViewOriginY(4);
  expected.setChecksum(computeChecksum(expected));
  EXPECT_EQ(read("fresh.zuv"), expected.block());
  EXPECT_EQ(run("check fresh.zuv").exitCode, 0);

  // Never overwrites, and a diagram needs a project number.
  r = run("new fresh.zuv --project 1");
  EXPECT_EQ(r.exitCode, 1);
  // A result of 0 from rfind with start position 0 means the text begins with the given prefix.
  // The system's reason in the parentheses is checked separately, by one phrase.
  EXPECT_EQ(r.err.rfind("zuv new: fresh.zuv: TALVEX was unable to save the diagram. (", 0), 0u) << r.err;
  EXPECT_NE(r.err.find("exists already"), std::string::npos);
  // The refused second run used another project number, so equal bytes prove that the first file
  // was left alone and not rewritten.
  EXPECT_EQ(read("fresh.zuv"), expected.block());
  EXPECT_NE(run("new other.zuv --project 0").exitCode, 0);
  EXPECT_NE(run("new other.zuv").exitCode, 0);
  EXPECT_FALSE(fsys::exists(dir_ / "other.zuv"));
}

// Each damaged file gets the editor's own message after the file's name; a checksum mismatch
// is a finding (1), a file Open refuses is unreadable input (2).
TEST_F(ZuvCommand, CheckReportsWhatOpeningWouldReport) {
  const std::vector<uint8_t> good = sampleDiagram();
  // The field out holds only the beginning of the expected output. That lets the mismatch cases
  // stop at "0x" and leave the checksum digits open.
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
    int exitCode;
    std::string out;
  };
  const std::string mismatch = "d.zuv: the stored checksum 0x";
  const std::string e005 = "d.zuv: E005: The file you have tried to open is damaged or is not a TALVEX diagram: ";
  // With a header of 11961 bytes and 13 records of 1284, the records end at 11961 + 16692 = 28653.
  // An extra byte after that is outside the checksum, while a length of 28652 is one short. The
  // label case hits byte 11961 + 12840 + 132 = 24933, the "m" of "main". The stride is
  // little-endian: 1284 is 0x0504, and clearing the low byte at offset 8 leaves 0x0500, or 1280.
  const std::vector<Case> cases = {
      {"valid", [](auto&) {}, 0, "d.zuv: ok\n"},
      {"trailing bytes changed", [](auto& b) { b.push_back(1); }, 0, "d.zuv: ok\n"},
      {"label changed", [](auto& b) { b[kHeaderSize + 10 * kRecordSize + 132] = 'M'; }, 1, mismatch},
      {"project changed", [](auto& b) { b[35] ^= 1; }, 1, mismatch},
      {"version 9", [](auto& b) { b[4] = 9; }, 2,
       "d.zuv: E003: The file you have tried to open is for an earlier version of BRINDO Diagrammer. "
       "Cannot convert.\n"},
      {"version 11", [](auto& b) { b[4] = 11; }, 2,
       "d.zuv: E004: The file you have tried to open is for a later version of TALVEX. Cannot open.\n"},
      {"five bytes", [](auto& b) { b.resize(5); }, 2,
       e005 + "it is 5 bytes long, too short to hold a version number.\n"},
      {"header only", [](auto& b) { b.resize(kHeaderSize); }, 2,
       e005 + "it is 11961 bytes long, but its 13 records need 28653 bytes.\n"},
      {"record cut", [](auto& b) { b.resize(28652); }, 2,
       e005 + "it is 28652 bytes long, but its 13 records need 28653 bytes.\n"},
      {"stride", [](auto& b) { b[8] = 0; }, 2, e005 + "its record size is 1280 bytes instead of 1284.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> b = good;
    c.damage(b);
    // A failed write does not stop this loop. Removing the old file first makes sure such a case
    // meets a missing file and not the one left by the case before.
    fsys::remove(dir_ / "d.zuv");
    write("d.zuv", b);
    auto r = run("check d.zuv");
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.err, "");
    // Check reports on standard output even when the file is refused, unlike dump and info, whose
    // messages carry the command's name and go to standard error.
    EXPECT_EQ(r.out.substr(0, c.out.size()), c.out);
  }
  auto missing = run("check missing.zuv");
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.out, "missing.zuv: E001: Error opening file. Probably it doesn't exist. (cannot open missing.zuv: No "
                         "such file or directory)\n");
}

// Devices, pipes and directories are refused by name at once; a FIFO never blocks.
TEST_F(ZuvCommand, CheckRefusesWhatIsNotARegularFile) {
  // Opening a FIFO for reading normally waits for a writer, and there is none here. Reading
  // /dev/zero would never reach an end. The command therefore has to look at the file type before
  // it reads, or this test hangs.
  ASSERT_EQ(::mkfifo((dir_ / "pipe.zuv").c_str(), 0600), 0);
  for (const std::string name : {"/dev/zero", "pipe.zuv", "."}) {
    SCOPED_TRACE(name);
    auto r = run("check " + name);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, name + ": The file \"" + name +
                         "\" is not a regular file (it is a device, a pipe or a directory), so it cannot be read as a "
                         "diagram.\n");
  }
}

TEST_F(ZuvCommand, CheckGoesOnAfterABadFileAndReportsTheWorst) {
  std::vector<uint8_t> b = sampleDiagram();
  write("good.zuv", b);
  // The byte is changed after the checksum was stored, so the file still opens but no longer
  // matches: a finding with status 1, not unreadable input.
  b[40] ^= 1;
  write("warn.zuv", b);
  auto r = run("check good.zuv warn.zuv good.zuv");
  EXPECT_EQ(r.exitCode, 1);
  // 42 is the 13 characters of the first line, with its newline, plus the 29 of "warn.zuv: the
  // stored checksum". The digits after it are not compared.
  EXPECT_EQ(r.out.substr(0, 42), "good.zuv: ok\nwarn.zuv: the stored checksum");
  EXPECT_EQ(r.out.substr(r.out.size() - 13), "good.zuv: ok\n");
  r = run("check missing.zuv warn.zuv good.zuv");
  // The unreadable file comes first and the mismatch after it, so a command that kept the last
  // status instead of the highest would return 0 here.
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.out.rfind("missing.zuv: E001:", 0), 0u);
}

TEST_F(ZuvCommand, InfoSummarisesTheDiagram) {
  std::vector<uint8_t> b = sampleDiagram();
  write("s.zuv", b);
  auto r = run("info s.zuv");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The database is loaded only to learn the stored checksum. The sample is intact, so the same
  // text is expected for both the stored and the computed value.
  DiagramDatabase db;
  db.replaceBlock(b);
  char checksum[16];
  std::snprintf(checksum, sizeof checksum, "0x%08X", db.checksum());
  EXPECT_EQ(r.out, std::string("file: s.zuv\n"
                               "version: 10\n"
                               "record stride: 1284\n"
                               "records: 13 (5 in use, 8 free)\n"
                               "  comment: 1\n"
                               "  data: 1\n"
                               "  exec-wire-1way: 1\n"
                               "  node: 2\n"
                               "project number: 42\n"
                               "sub-project number: 7\n"
                               "view origin: 4, 4\n"
                               "zoom level: -1\n"
                               "size: 28653 bytes (0 beyond the records)\n"
                               "checksum: stored ") +
                       checksum + ", computed " + checksum + " (match)\n");
  // Offset 5 is the upper byte of the first record's type, so the content changes but the layout
  // stays valid. Info only describes the file and still exits 0, where check would exit 1.
  b[kHeaderSize + 5] ^= 1;
  write("s.zuv", b);
  r = run("info s.zuv");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("(MISMATCH)"), std::string::npos);
  EXPECT_EQ(r.err, "");
}

TEST_F(ZuvCommand, DumpListsEveryElementInUseWithItsFields) {
  write("s.zuv", sampleDiagram());
  auto r = run("dump s.zuv");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The header fields come before the first element line. Cutting there allows an exact comparison
  // of the elements, while the header is only sampled by the two searches at the end.
  const size_t elements = r.out.find("element ");
  ASSERT_NE(elements, std::string::npos);
  // Elements appear by record index and not in the order they were created, and the free records 2
  // to 9 are left out. Status 0x21 is 0x01 for in-use plus 0x20 for display-name. Node 11 was
  // given no passed parameters and so has no such line, while node 10 has one. The comment's text
  // is split after its line break, each piece quoted on its own.
  EXPECT_EQ(r.out.substr(elements),
            "element 0: data\n"
            "  status: 0x21 in-use display-name\n"
            "  styleFlags: 0x00\n"
            "  markFlags: 0x00\n"
            "  elementNumber: 0\n"
            "  fileNumber: 1\n"
            "  handlerRow: 1\n"
            "  owner: element 10\n"
            "  root: element 10\n"
            "  position: 0 0\n"
            "  size: 26 14\n"
            "  center: 0 0\n"
            "  labelOffset: 0 0\n"
            "  color: 0\n"
            "  label: \"count\"\n"
            "  kind: simple\n"
            "  memoryTypeIndex: 0\n"
            "  pointerMemoryTypeIndex: 0\n"
            "  dataTypeIndex: 5\n"
            "  referenceKind: 1\n"
            "  childDataCount: 0\n"
            "  initialValue: \"0\"\n"
            "element 1: comment\n"
            "  status: 0x21 in-use display-name\n"
            "  styleFlags: 0x00\n"
            "  markFlags: 0x00\n"
            "  elementNumber: 1\n"
            "  fileNumber: 1\n"
            "  handlerRow: 3\n"
            "  owner: none\n"
            "  root: none\n"
            "  position: 0 0\n"
            "  size: 4 4\n"
            "  center: 0 0\n"
            "  labelOffset: 0 0\n"
            "  color: 0\n"
            "  label: \"\"\n"
            "  text:\n"
            "    \"line 1\\r\\n\"\n"
            "    \"says \\\"hi\\\"\\t\\\\ \\x01\\xE9\"\n"
            "element 10: node\n"
            "  status: 0x21 in-use display-name\n"
            "  styleFlags: 0x00\n"
            "  markFlags: 0x00\n"
            "  elementNumber: 10\n"
            "  fileNumber: 1\n"
            "  handlerRow: 0\n"
            "  owner: none\n"
            "  root: none\n"
            "  position: 100 50\n"
            "  size: 32 32\n"
            "  center: 0 0\n"
            "  labelOffset: 0 0\n"
            "  color: 0\n"
            "  label: \"main\"\n"
            "  kindFlags: 0x00\n"
            "  functionKind: 0\n"
            "  ringCount: 1\n"
            "  layoutFlags: 0x0C\n"
            "  ringStep: 0 42\n"
            "  ringRadiusStep: 0\n"
            "  childNodeCount: 0\n"
            "  childDataCount: 0\n"
            "  flowLevel: 0\n"
            "  threadDepth: 0\n"
            "  passedParams: \"void\"\n"
            "element 11: node\n"
            "  status: 0x21 in-use display-name\n"
            "  styleFlags: 0x00\n"
            "  markFlags: 0x00\n"
            "  elementNumber: 11\n"
            "  fileNumber: 1\n"
            "  handlerRow: 0\n"
            "  owner: none\n"
            "  root: none\n"
            "  position: 0 0\n"
            "  size: 32 32\n"
            "  center: 0 0\n"
            "  labelOffset: 0 0\n"
            "  color: 0\n"
            "  label: \"helper\"\n"
            "  kindFlags: 0x00\n"
            "  functionKind: 0\n"
            "  ringCount: 1\n"
            "  layoutFlags: 0x0C\n"
            "  ringStep: 0 42\n"
            "  ringRadiusStep: 0\n"
            "  childNodeCount: 0\n"
            "  childDataCount: 0\n"
            "  flowLevel: 0\n"
            "  threadDepth: 0\n"
            "element 12: exec-wire-1way\n"
            "  status: 0x21 in-use display-name\n"
            "  styleFlags: 0x01 wire\n"
            "  markFlags: 0x00\n"
            "  elementNumber: 12\n"
            "  fileNumber: 1\n"
            "  handlerRow: 6\n"
            "  start: element 10\n"
            "  end: element 11\n"
            "  root: none\n"
            "  startRing: 1\n"
            "  endRing: 1\n"
            "  startPoint: 0 0\n"
            "  bend1: 10 -10\n"
            "  middle: 20 -20\n"
            "  bend3: 30 -30\n"
            "  endPoint: 40 -40\n"
            "  curve: 0 0 0 0 0 0 0 0\n"
            "  flowLevel: 0\n"
            "  passedParams: \"a, b\"\n");
  EXPECT_NE(r.out.find("  projectNumber: 42\n  subProjectNumber: 7\n"), std::string::npos);
  EXPECT_NE(r.out.find("  recordCount: 13\n  recordsInUse: 5\n"), std::string::npos);
}

TEST_F(ZuvCommand, DumpShowsBrokenLinksAndRefusesBrokenFiles) {
  std::vector<uint8_t> b = sampleDiagram();
  // The wire is record 12 and starts at 11961 + 12 * 1284 = 27369; its start link lies 28 bytes
  // into the record and its end link 32.
  const uint32_t wire = kHeaderSize + 12 * kRecordSize;
  // Links are byte offsets from the start of the block. 11961 + 3 = 11964 falls inside record 0,
  // and the next value, 28653, is the first offset after the last record. Dump must print such
  // links as numbers and not follow them.
  bytes::put<uint32_t>(&b[wire + 28], kHeaderSize + 3);        // not a record start
  bytes::put<uint32_t>(&b[wire + 32], kHeaderSize + 13 * kRecordSize);  // past the records
  write("s.zuv", b);
  auto r = run("dump s.zuv");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("  start: invalid (11964)\n  end: invalid (28653)\n"), std::string::npos);
  // 20000 bytes hold the whole header but fewer than the 28653 the records need, so the file is
  // refused as a whole instead of being listed as far as it goes.
  b.resize(20000);
  write("cut.zuv", b);
  r = run("dump cut.zuv");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.rfind("zuv dump: cut.zuv: E005:", 0), 0u);
}

// dump and check read a named file in place and standard input as it comes: the same
// listing either way, from a redirected file or a pipe; an empty file gets the damaged-file
// message, a pipe named as the file is refused.
TEST_F(ZuvCommand, DumpAndCheckReadFilesInPlaceAndStreamsAsTheyCome) {
  write("s.zuv", sampleDiagram());
  write("empty.zuv", {});
  const std::string listing = run("dump s.zuv").out;
  // This listing is the reference for the runs below. Finding the last element in it rules out
  // that two equally cut listings pass as equal.
  ASSERT_NE(listing.find("element 12: exec-wire-1way\n"), std::string::npos) << listing;
  const std::string zuv = "'" + test::zuvBinary() + "'";
  // The shell returns the status of the last command in a pipeline, here zuv. A pipe has no size
  // to ask for in advance, so this covers reading until the end of the stream.
  EXPECT_EQ(std::system(("cd '" + dir_.string() + "' && cat s.zuv | " + zuv + " dump - >piped.txt").c_str()), 0);
  EXPECT_EQ(test::readText(dir_ / "piped.txt"), listing);
  ASSERT_EQ(::mkfifo((dir_ / "pipe.zuv").c_str(), 0600), 0);
  const std::string empty =
      "empty.zuv: E005: The file you have tried to open is damaged or is not a TALVEX diagram: "
      "it is 0 bytes long, too short to hold a version number.\n";
  const std::string pipe =
      "pipe.zuv: The file \"pipe.zuv\" is not a regular file (it is a device, a pipe or a "
      "directory), so it cannot be read as a diagram.\n";
  // The arguments may contain redirections. A redirected file is standard input and is named "-"
  // in messages. For the same bad file, dump writes to standard error after its own name, and
  // check writes the bare message to standard output.
  struct Case {
    std::string args;
    int exitCode;
    std::string out, err;
  } cases[] = {
      {"dump - <s.zuv", 0, listing, ""},
      {"check s.zuv", 0, "s.zuv: ok\n", ""},
      {"check - <s.zuv", 0, "-: ok\n", ""},
      {"dump empty.zuv", 2, "", "zuv dump: " + empty},
      {"check empty.zuv", 2, empty, ""},
      {"dump - <empty.zuv", 2, "",
       "zuv dump: -: E005: The file you have tried to open is damaged or is not a TALVEX "
       "diagram: it is 0 bytes long, too short to hold a version number.\n"},
      {"dump pipe.zuv", 2, "", "zuv dump: " + pipe},
      {"check pipe.zuv", 2, pipe, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    auto r = run(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
}

// A file another program cuts short while it is read in place: the command ends with the
// cannot-be-read message and the unreadable-input status as soon as it reads a lost page.
TEST_F(ZuvCommand, AFileCutShortWhileReadInPlaceEndsTheCommandWithAMessage) {
  // In this style the child process starts the test program again and runs this test from the top,
  // so it has its own process id and therefore its own folder and s.zuv.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::vector<uint8_t> b = sampleDiagram();
  // The file grows to 28653 + 65536 = 94189 bytes. Cutting it to 4096 later leaves the last byte,
  // at offset 94188, many pages beyond the new end, where touching the mapping raises a signal
  // instead of returning data.
  b.resize(b.size() + 64 * 1024, 0);  // trailing bytes: pages beyond the records
  write("s.zuv", b);
  const std::string path = (dir_ / "s.zuv").string();
  // The file is opened first and cut afterwards. The child's own codes tell the failures apart: 99
  // when the setup fails, 98 or 0 when the lost byte could still be read. Only the command's own
  // handling gives the expected status, and volatile keeps the compiler from dropping the read.
  EXPECT_EXIT(
      {
        DiagramDatabase db;
        if (!cli::readDiagramFile(path, db, cli::InPlace{"dump"}) || ::truncate(path.c_str(), 4096) != 0)
          std::_Exit(99);
        volatile uint8_t last = db.data()[db.databaseSize() - 1];
        std::_Exit(last == 0 ? 0 : 98);
      },
      ::testing::ExitedWithCode(cli::kUnreadableInput),
      // (the path is the one of the process that dies, which runs this test again)
      "^zuv dump: [^ ]*/s\\.zuv: The file you have just opened cannot be read from\\. Closing file\\. \\(cannot "
      "read [^ ]*/s\\.zuv: it was cut short while being read\\)\n$");
}

// The listing as a git textconv driver: a changed label shows as one changed line.
TEST_F(ZuvCommand, DumpWorksAsAGitTextconvDriver) {
  if (std::system("git --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "git is not installed";
  std::vector<uint8_t> b = sampleDiagram();
  write("s.zuv", b);
  // The identity and the textconv are passed with -c, so the test does not depend on the user's
  // git settings. The quotes make the program and its argument one value, to which git adds the
  // file name.
  const std::string git = "git -c user.name=t -c user.email=t@t -c diff.zuv.textconv='" + test::zuvBinary() + " dump'";
  const std::string setup = "cd '" + dir_.string() + "' && git init -q && echo '*.zuv diff=zuv' > .gitattributes && " +
                            git + " add -A && " + git + " commit -qm one";
  ASSERT_EQ(std::system(setup.c_str()), 0);
  b[kHeaderSize + 11 * kRecordSize + 132] = 'H';  // "helper" -> "Helper"
  // The checksum lives in the first four bytes and is renewed as a save would do, so the diff
  // shows a changed checksum line besides the label.
  bytes::put<uint32_t>(&b[0], computeChecksum(b.data(), b.size()));
  write("s.zuv", b);
  // With -U0 there are no context lines. The pattern wants a space after the sign, which keeps the
  // indented field lines and drops the --- and +++ file headers. grep fails when nothing matches,
  // so a missing diff is caught by the assertion.
  const std::string diff = "cd '" + dir_.string() + "' && " + git + " diff -U0 s.zuv | grep '^[-+] ' > diff.txt";
  ASSERT_EQ(std::system(diff.c_str()), 0);
  const std::string lines = test::readText(dir_ / "diff.txt");
  EXPECT_NE(lines.find("-  label: \"helper\"\n+  label: \"Helper\"\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("-  checksum: 0x"), std::string::npos) << lines;
}

// Output that cannot be written (a full device) is a failure with a message, not an exit 0
// with half a listing.
TEST_F(ZuvCommand, OutputThatCannotBeWrittenFails) {
  // Every write to /dev/full fails as on a full disk, but output may be buffered, so the error can
  // surface as late as the final flush.
  if (!fsys::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  write("s.zuv", sampleDiagram());
  for (const char* command : {"dump", "info"}) {
    SCOPED_TRACE(command);
    const std::string line = "cd '" + dir_.string() + "' && '" + test::zuvBinary() + "' " + command +
                             " s.zuv >/dev/full 2>err.txt";
    // std::system returns a wait status and not the exit code, so a normal exit is confirmed
    // before the code is taken out.
    const int status = std::system(line.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(test::readText(dir_ / "err.txt").find("cannot write to standard output"), std::string::npos);
  }
}

// Every usage error exits 64 with CLI11's message, whatever CLI11's own code for it; help and
// version exit 0.
TEST_F(ZuvCommand, UsageErrorsExitWithTheUsageStatus) {
  // The file exists and is valid, so a nonzero status below comes from the arguments and not from
  // the input.
  write("s.zuv", sampleDiagram());
  // The message may appear on either stream. An unknown command close to a real one, such as "lnt"
  // for "lint", also gets a suggestion, while "frobnicate" does not.
  struct Case {
    std::string args, message;
    int exitCode;
  } cases[] = {
      {"", "zuv: A subcommand is required", 64},
      {"frobnicate s.zuv", "zuv: unknown command \"frobnicate\"", 64},
      {"lnt s.zuv", "zuv: unknown command \"lnt\"; the closest is \"lint\"", 64},
      {"info --nope s.zuv", "zuv info: The following argument was not expected: --nope", 64},
      {"check", "zuv check: FILE is required", 64},
      {"check --format xml s.zuv", "zuv check: --format", 64},
      {"new n.zuv --project x", "zuv new: --project", 64},
      {"generate s.zuv", "zuv generate: NODE", 64},
      {"--help", "", 0},
      {"dump --help", "", 0},
      {"--version", "", 0},
  };
  for (const Case& c : cases) {
    const test::RunResult r = run(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args;
    EXPECT_NE((r.err + r.out).find(c.message), std::string::npos) << c.args << ": " << r.err;
    // Every line of a usage error names the command it belongs to.
    std::istringstream lines(r.err);
    for (std::string line; std::getline(lines, line);) EXPECT_EQ(line.rfind("zuv", 0), 0u) << line;
  }
  // The bad project number must be rejected before the new command creates its file.
  EXPECT_FALSE(fsys::exists(dir_ / "n.zuv"));
}

}  // namespace
}  // namespace zuv
