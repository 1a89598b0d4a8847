// SPDX-License-Identifier: MIT
// The replay driver: scripts of the file commands compared line by line with their expected
// output, every event kind, script errors and the written diagram.
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

#include "platform/version.h"
#include "shell/replay_driver.h"
#include "support/shell_fixtures.h"

namespace zuv::test {
namespace {

// Feeds scripts to runReplay and checks its exit code, its transcript, its error text and the
// files it leaves. Code 0 means the replay went through, 1 that an expectation, a dialog step or
// the output file failed, and 2 that the script did not parse. ReplayRun makes a scratch directory
// with the fixture diagrams the current directory, so scripts can use bare file names. The fixture
// scripts are read after that change of directory, so this path has to be absolute.
const std::string kFixtures = std::string(ZUV_SOURCE_DIR) + "/tests/fixtures/shell/replay/";

// Reads the bytes as they are, without translating line ends. A missing file gives empty text and
// no error, so a missing .expected file shows up as a failed comparison.
std::string readText(const std::string& path) {
  std::vector<uint8_t> b = readBytes(path);
  return {b.begin(), b.end()};
}

// The diagrams the scripts open, import and save over, written into the current directory.
void writeFixtureDiagrams(const ScratchDir& dir) {
  // The digits in these names are the project number and the second argument is the record count.
  // Number 0 is the one for which Save has to ask.
  writeBytes(dir.file("project12.zuv"), diagramImage(12, 12));
  writeBytes(dir.file("project0.zuv"), diagramImage(0, 3));
  writeBytes(dir.file("other13.zuv"), diagramImage(13, 2));
  writeBytes(dir.file("big12.zuv"), diagramImage(12, 130));
  // Valid content under a wrong extension, so only the name can be the reason for a refusal.
  writeBytes(dir.file("notes.txt"), diagramImage(1));
  std::vector<uint8_t> settings = diagramImage(12, 1);
  settings[265] = 3;
  bytes::setText(settings.data() + 410, 67, "vi");
  writeBytes(dir.file("settings.zuv"), settings);
  std::vector<uint8_t> image = diagramImage(5);
  // Version 10 is the accepted one, so 9 and 11 lie just below and above it. The later cases start
  // from a new image, so defects do not add up.
  put32(image, 4, 9);
  writeBytes(dir.file("older.zuv"), image);
  put32(image, 4, 11);
  writeBytes(dir.file("newer.zuv"), image);
  image = diagramImage(5);
  image.resize(5000);
  writeBytes(dir.file("truncated.zuv"), image);
  image = diagramImage(5);
  put16(image, 8, 1280);
  writeBytes(dir.file("stride.zuv"), image);
  image = diagramImage(5);
  // One flipped bit without a new checksum: the structure stays valid and only the sum is wrong.
  image[15000] ^= 1;
  writeBytes(dir.file("badsum.zuv"), image);
}

// Runs a script in a scratch directory holding the fixture diagrams.
class ReplayRun {
 public:
  ReplayRun() {
    writeFixtureDiagrams(dir);
    char cwd[4096];
    // If the current directory cannot be found out, the destructor still gets a directory to go
    // to.
    previous_ = getcwd(cwd, sizeof cwd) ? cwd : "/";
    EXPECT_EQ(chdir(dir.path().c_str()), 0);
  }
  // The body runs before the members are destroyed, so the process has left the scratch directory
  // when ScratchDir deletes it. The cast and the negation only silence the unused-result warning.
  ~ReplayRun() { (void)!chdir(previous_.c_str()); }
  // Empties both streams first, so they hold the text of the latest run only. The directory is not
  // reset: files written by one run are there for the next.
  int run(const std::string& diagram, std::string_view script, std::optional<std::string> output = std::nullopt) {
    out.str({});
    err.str({});
    return runReplay(diagram, script, output, out, err);
  }

  ScratchDir dir;
  std::ostringstream out, err;

 private:
  std::string previous_;
};

// Each script's output must equal its .expected file, where the About box's version reads
// @VERSION@. ZUV_UPDATE_EXPECTED=1 rewrites them.
TEST(ReplayScripts, OutputMatchesTheExpectedTranscript) {
  struct Case {
    std::string script, diagram;
    std::optional<std::string> output;
  };
  const std::vector<Case> cases = {
      {"save_new", "-", std::nullopt},      {"open_questions", "-", std::nullopt},
      {"open_refused", "-", std::nullopt},  {"imports", "project12.zuv", std::nullopt},
      {"exit_save", "-", std::nullopt},     {"every_event", "-", "out.zuv"},
  };
  const bool update = std::getenv("ZUV_UPDATE_EXPECTED") != nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ReplayRun replay;
    const int code = replay.run(c.diagram, readText(kFixtures + c.script + ".script"), c.output);
    EXPECT_EQ(code, 0) << replay.out.str() << replay.err.str();
    const std::string expectedPath = kFixtures + c.script + ".expected";
    std::string transcript = replay.out.str();
    const std::string version = "version " + std::string(kVersion) + ".";
    if (const size_t at = transcript.find(version); at != std::string::npos)
      transcript.replace(at, version.size(), "version @VERSION@.");
    if (update) writeBytes(expectedPath, std::vector<uint8_t>(transcript.begin(), transcript.end()));
    EXPECT_EQ(transcript, readText(expectedPath));
  }
}

TEST(ReplayScripts, FileCommandsLeaveTheFilesTheScriptsDescribe) {
  ReplayRun replay;
  ASSERT_EQ(replay.run("-", readText(kFixtures + "save_new.script")), 0);
  std::vector<uint8_t> first = readBytes(replay.dir.file("first.zuv"));
  // ASSERT, because the reads below would run past the end of a short or missing file.
  ASSERT_EQ(first.size(), kStartupSize);
  EXPECT_EQ(bytes::get<uint16_t>(first.data() + 35), 12);
  EXPECT_EQ(bytes::get<uint16_t>(first.data() + 37), 3);
  EXPECT_EQ(bytes::get<uint32_t>(first.data()), computeChecksum(first.data(), first.size()));

  ASSERT_EQ(replay.run("-", readText(kFixtures + "exit_save.script")), 0);
  std::vector<uint8_t> closing = readBytes(replay.dir.file("closing.zuv"));
  ASSERT_EQ(closing.size(), kStartupSize);
  EXPECT_EQ(bytes::get<uint16_t>(closing.data() + 35), 21);
}

TEST(ReplayScripts, EveryEventWritesTheDiagramAsSaveWould) {
  ReplayRun replay;
  ASSERT_EQ(replay.run("-", readText(kFixtures + "every_event.script"), "out.zuv"), 0);
  std::vector<uint8_t> out = readBytes(replay.dir.file("out.zuv"));
  ASSERT_EQ(out.size(), kStartupSize);
  EXPECT_EQ(bytes::get<uint32_t>(out.data()), computeChecksum(out.data(), out.size()));
  // The view origin after two ticks of a Right-arrow scroll (3, then 4 pixels) and a
  // Ctrl+Down page step: without a printer, an A4 page at 600 dots per inch on a 96 dots per
  // inch screen.
  EXPECT_EQ(bytes::get<int32_t>(out.data() + 14), 11);
  // 600 / 96 is 25 / 4, hence the factor 4 / 25. Multiplying first matters in integers: 7016 * 4 /
  // 25 = 1122, and 4 + 1122 - 10 gives 1116.
  EXPECT_EQ(bytes::get<int32_t>(out.data() + 18), 4 + 7016 * 4 / 25 - 10);
  EXPECT_EQ(bytes::get<uint16_t>(out.data() + 35), 34);
  // The masks confine the checks to the bits the script sets; the other settings in these bytes
  // may have any value.
  EXPECT_EQ(out[264] & 0x02, 0x02);   // "Jump a window"
  EXPECT_EQ(out[267] & 0x0F, 0x05);   // colour-coded rings, grow-up layout
}

// -o goes through Save's own file code: it refuses a read-only file with E013, writes
// through a symbolic link, and keeps the tail of a longer file.
TEST(ReplayScripts, OutputIsWrittenAsSaveWritesTheOpenFile) {
  ReplayRun replay;
  // Not a diagram at all: the old content of the output file does not have to be valid, since it
  // is only written over.
  std::vector<uint8_t> longer(kStartupSize + 5000, 0xAB);
  writeBytes(replay.dir.file("ro.zuv"), longer);
  ASSERT_EQ(::chmod(replay.dir.file("ro.zuv").c_str(), 0444), 0);
  EXPECT_EQ(replay.run("-", "tick\n", "ro.zuv"), 1);
  EXPECT_NE(replay.out.str().find("message [PROGRAM OR USER ERROR] E013: Cannot save datafile. Aborting Save.\n"),
            std::string::npos)
      << replay.out.str();
  EXPECT_EQ(readBytes(replay.dir.file("ro.zuv")), longer);
  struct stat st {};
  ASSERT_EQ(::stat(replay.dir.file("ro.zuv").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);

  writeBytes(replay.dir.file("long.zuv"), longer);
  // The link's target is relative and is resolved from the directory of the link itself.
  ASSERT_EQ(::symlink("long.zuv", replay.dir.file("link.zuv").c_str()), 0);
  ASSERT_EQ(replay.run("-", "tick\n", "link.zuv"), 0) << replay.out.str();
  struct stat link {};
  // lstat looks at the link, where stat would follow it. Moving a new file over the name would
  // have turned the link into a regular file.
  ASSERT_EQ(::lstat(replay.dir.file("link.zuv").c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode));
  std::vector<uint8_t> written = readBytes(replay.dir.file("long.zuv"));
  ASSERT_EQ(written.size(), longer.size());
  // The filler would read 0xABABABAB here, so a version of 10 shows that the head was really
  // replaced.
  EXPECT_EQ(bytes::get<uint32_t>(written.data() + 4), 10u);
  EXPECT_EQ(std::vector<uint8_t>(written.begin() + kStartupSize, written.end()),
            std::vector<uint8_t>(longer.begin() + kStartupSize, longer.end()));

  // 251 + 4 characters make 255, the usual limit for a file name, so a temporary name formed by
  // lengthening this one could not be created.
  const std::string longName(251, 'n');
  ASSERT_EQ(replay.run("-", "tick\n", longName + ".zuv"), 0) << replay.out.str();
  EXPECT_EQ(readBytes(replay.dir.file(longName + ".zuv")).size(), kStartupSize);
}

// A diagram that could not be opened leaves the empty template, which -o must not write over
// it (or anywhere): the replay fails and every file stays byte for byte.
TEST(ReplayScripts, OutputIsNotWrittenWhenTheDiagramCouldNotBeOpened) {
  ReplayRun replay;
  ASSERT_EQ(::mkdir(replay.dir.file("folder.zuv").c_str(), 0755), 0);
  auto contents = [&](const char* name) {
    return std::filesystem::is_regular_file(replay.dir.file(name)) ? readBytes(replay.dir.file(name))
                                                                   : std::vector<uint8_t>();
  };
  for (const char* name : {"newer.zuv", "older.zuv", "truncated.zuv", "stride.zuv", "folder.zuv", "missing.zuv"}) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> before = contents(name);
    const std::vector<uint8_t> other = readBytes(replay.dir.file("other13.zuv"));
    for (const std::string& output : {std::string(name), std::string("other13.zuv")}) {
      EXPECT_EQ(replay.run(name, "tick\n", output), 1);
      const std::string out = replay.out.str();
      EXPECT_EQ(out.find("wrote "), std::string::npos) << out;
      EXPECT_NE(out.find("failed: not writing " + output + ": the diagram could not be opened\n"), std::string::npos)
          << out;
      EXPECT_NE(out.find("outcome failed:"), std::string::npos) << out;
      EXPECT_EQ(contents(name), before);
      EXPECT_EQ(readBytes(replay.dir.file("other13.zuv")), other);
    }
  }
  EXPECT_FALSE(std::filesystem::exists(replay.dir.file("missing.zuv")));
  // A write that fails says so in the outcome too.
  ASSERT_EQ(::chmod(replay.dir.file("other13.zuv").c_str(), 0444), 0);
  EXPECT_EQ(replay.run("project12.zuv", "tick\n", "other13.zuv"), 1);
  EXPECT_NE(replay.out.str().find("outcome failed:"), std::string::npos) << replay.out.str();
}

TEST(ReplayScripts, ScriptErrorsAreReportedWithTheirLinesBeforeAnythingRuns) {
  ReplayRun replay;
  const std::string script =
      "command 108\n"
      "bogus 1\n"
      "command 70000\n"
      "press 1\n"
      "key Home\n"
      "answer maybe\n"
      "dialog set 204 \"open\n"
      "size 10 10 10\n"
      "   # an indented comment\n"
      "\n"
      "file\n";
  EXPECT_EQ(replay.run("-", script), 2);
  EXPECT_EQ(replay.out.str(), "");
  const std::string err = replay.err.str();
  for (const char* line : {"line 2: unknown event \"bogus\"", "line 3: command: 70000 is out of range",
                           "line 4: press: a number is missing", "line 5: key: \"Home\" is not allowed",
                           "line 6: answer:", "line 7: dialog: the quoted text is not closed",
                           "line 8: size: unexpected words", "line 11: file: a path or cancel is missing"})
    EXPECT_NE(err.find(line), std::string::npos) << line << "\n" << err;
  EXPECT_EQ(err.find("line 1:"), std::string::npos);
  EXPECT_EQ(err.find("line 9:"), std::string::npos);
}

TEST(ReplayScripts, AFailedExpectationStopsTheReplay) {
  ReplayRun replay;
  EXPECT_EQ(replay.run("-", "expect anything\ncommand 101\n", "never.zuv"), 1);
  EXPECT_NE(replay.out.str().find("failed: line 1: expected a message containing \"anything\", but no message"),
            std::string::npos);
  EXPECT_EQ(replay.out.str().find("message [About TALVEX]"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(replay.dir.file("never.zuv")));

  // The other way round: the command runs first, so the failure can quote the message that did
  // appear.
  EXPECT_EQ(replay.run("-", "command 101\nexpect E013\n"), 1);
  EXPECT_NE(replay.out.str().find("the last message was \"TALVEX: the ZUV"), std::string::npos);
}

TEST(ReplayScripts, ADialogWithoutTheNamedControlFailsTheReplay) {
  ReplayRun replay;
  // The control is looked for only when command 161 opens the dialog, so this is a failed replay
  // with code 1 and not a script error with code 2.
  EXPECT_EQ(replay.run("-", "dialog check 999\ncommand 161\n"), 1);
  EXPECT_NE(replay.out.str().find("the dialog \"Project management\" has no control 999"), std::string::npos);
}

TEST(ReplayScripts, PaintRequestsAreServedBetweenEventsWithTheirErase) {
  ReplayRun replay;
  std::vector<bool> paints;
  auto painter = [&](Editor& e, bool erase) {
    paints.push_back(erase);
    // This painter takes the place of the real one, so it has to mark the redraw as done itself.
    e.redraw.redrawState = REDRAW_NONE;
  };
  std::ostringstream out, err;
  // Start-up asks for a full repaint with erase; "Project management" closed with OK does
  // not invalidate; "Zoom in" repaints with erase again.
  ASSERT_EQ(runReplay("-", "dialog ok\ncommand 161\ncommand 115\n", std::nullopt, out, err, painter), 0);
  EXPECT_EQ(paints, (std::vector<bool>{true, true}));
}

TEST(ReplayScripts, TheStartDiagramOpensAsOpenWould) {
  ReplayRun replay;
  // A refused start diagram is an outcome to report, not a failure of the replay, hence code 0.
  EXPECT_EQ(replay.run("missing.zuv", ""), 0);
  EXPECT_EQ(replay.out.str(),
            "open dialog missing.zuv\n"
            "message [PROGRAM OR USER ERROR] E001: Error opening file. Probably it doesn't exist.\n"
            "default answer ok\n"
            "outcome ok: 0 events, 10 records, 24801 bytes, file none, unchanged\n");
}

// The image the caller already read is what Open takes for the start diagram (the file
// holds another), and only for that path: the file checks Open makes still apply.
TEST(ReplayScripts, TheStartDiagramTakesTheImageAlreadyRead) {
  ReplayRun replay;
  auto outcome = [&](const std::string& diagram, std::vector<uint8_t> image) {
    replay.out.str({});
    EXPECT_EQ(runReplay(diagram, "", std::nullopt, replay.out, replay.err, {}, false, {}, std::move(image)), 0);
    const std::string out = replay.out.str();
    return out.substr(out.rfind("outcome"));
  };
  EXPECT_EQ(outcome("project12.zuv", diagramImage(12, 3)),
            "outcome ok: 0 events, 3 records, 15813 bytes, file project12.zuv, unchanged\n");
  EXPECT_EQ(outcome("missing.zuv", diagramImage(12, 3)),
            "outcome ok: 0 events, 10 records, 24801 bytes, file none, unchanged\n");
  // A refused file does not leave the image for a later Open of it.
  std::ostringstream out;
  ReplayDriver driver(out);
  driver.editor().readAhead = Editor::ReadAhead{"notes.txt", diagramImage(12, 3)};
  driver.start("notes.txt");
  EXPECT_FALSE(driver.editor().fileOpen);
  EXPECT_FALSE(driver.editor().readAhead);
}

}  // namespace
}  // namespace zuv::test
