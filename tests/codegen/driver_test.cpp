// SPDX-License-Identifier: MIT
// The driver: entry paths, file names, the file's fixed pieces and text-file icons.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "generator_harness.h"
#include "support/test_file_system.h"

namespace zuv::test {
namespace {

// Runs the whole code generator on small diagrams in a scratch directory and checks what a run
// leaves: file names and contents, messages, and the editor's state. Most tests build nodes
// through h.build, set database options and pass the top nodes to h.generate. Tests of the
// editor's own rules fill the highlights or the selected element and call the generator directly.
// A result of 0 means the run got through, -1 that it stopped. Messages pile up in the host, so a
// test that counts them over several runs clears them in between, and answers are queued before
// the run that asks.
TEST(FileNames, AutomaticAndCustomNamesWithTheirHeaders) {
  struct Case {
    // 0x00 asks for an automatic name, 0x08 takes the name from filespec. The extension setting
    // belongs to automatic names only: "prog" with extension "C" stays "prog".
    uint8_t action;
    const char* filespec;
    uint16_t subProject;
    const char* extension;
    const char* source;
    const char* header;
  } cases[] = {
      {0x00, "", 0, "C", "S0E3.C", "S0E3.h"},
      {0x00, "", 1234, "cpp", "S1234E3.cpp", "S1234E3.h"},
      {0x08, "out.c", 0, "C", "out.c", "out.h"},
      {0x08, "prog", 0, "C", "prog", "prog.h"},
      {0x08, "..\\src\\prog.c", 0, "C", "..\\src\\prog.c", "..\\src\\prog.h"},
      {0x08, "v1.2\\prog", 0, "C", "v1.2\\prog", "v1.2\\prog.h"},
  };
  for (const Case& c : cases) {
    GeneratorHarness h;
    // Bit 0x01 asks for a header beside the source, which is why each case ends with two files.
    h.editor.db.setSourceFileOptions(0x01);
    h.editor.db.setSubProjectNumber(c.subProject);
    h.editor.db.setSourceExtension(c.extension);
    // Makes the next node number 3, the part after the E in an automatic name: sub-project 1234,
    // node 3 and extension "cpp" give S1234E3.cpp.
    h.build.skipTo(3);
    Record f = h.build.node("f");
    f.setStyleFlags(c.action);
    f.setFilespec(c.filespec);
    ASSERT_EQ(h.generate({f}), 0) << h.host.lastText();
    EXPECT_TRUE(h.exists(c.source)) << c.source;
    // The header name swaps the source's extension for .h, or appends .h when there is none. Only
    // a dot after the last separator counts, so "v1.2\\prog" becomes "v1.2\\prog.h" and not
    // "v1.h".
    EXPECT_TRUE(h.exists(c.header)) << c.header;
    EXPECT_EQ(h.fileCount(), 2u);
  }
}

TEST(FilePieces, BannerPathPreludeAndAsyncFlag) {
  struct Case {
    const char* diagramPath;
    const char* prelude;
    // A missing semicolon is added ("static bit fASYNC" comes out with one), a present one is not
    // doubled, and an empty text leaves the whole line out.
    const char* asyncFlag;
    std::vector<std::string> head;  // the lines up to the first prototype
    std::vector<std::string> afterPrototype;
  } cases[] = {
      {"", "", "static bit fASYNC",
       {"/* C code generated for node labeled \"f\"*/", "/* by TALVEX, https://talvex.example.org */", "",
        "/* TALVEX diagram filename: *.zuv */", "", "", ""},
       {"", "static bit fASYNC;", "", ""}},
      {"/home/u/pump.zuv", "#define X 1\r\n", "int fASYNC;",
       {"/* C code generated for node labeled \"f\"*/", "/* by TALVEX, https://talvex.example.org */", "",
        "/* TALVEX diagram filename: /home/u/pump.zuv */", "", "#define X 1", "", ""},
       {"", "int fASYNC;", "", ""}},
      {"*.zuv", "", "", {}, {"", "", ""}},
  };
  for (const Case& c : cases) {
    GeneratorHarness h;
    // An empty path shows up in the banner as "*.zuv", a named diagram with its full path.
    h.editor.currentFileName = c.diagramPath;
    h.editor.db.setSourcePrelude(c.prelude);
    h.editor.db.setAsyncFlagDeclaration(c.asyncFlag);
    Record f = h.build.node("f");
    ASSERT_EQ(h.generate({f}), 0) << h.host.lastText();
    const std::vector<std::string> lines = h.lines("S0E0.C");
    // The prototype line is the anchor that splits the file into the two compared parts. It has to
    // be found before the iterators next to it are used, hence the ASSERT below.
    const auto prototype = std::find(lines.begin(), lines.end(), "       void  f(void) ;");
    ASSERT_NE(prototype, lines.end());
    // An empty head means the case looks only at the lines after the prototype; the "*.zuv" case
    // uses this.
    if (!c.head.empty()) {
      EXPECT_EQ(std::vector<std::string>(lines.begin(), prototype), c.head);
    }
    // Compares just as many lines as the case lists, so the generated file must have at least that
    // many after the prototype.
    EXPECT_EQ(std::vector<std::string>(prototype + 1, prototype + 1 + c.afterPrototype.size()), c.afterPrototype);
  }
}

TEST(FilePieces, PreludeGoesToTheHeaderWhenAsked) {
  GeneratorHarness h;
  // Bit 0x02 moves the prelude from the source into the header.
  h.editor.db.setSourceFileOptions(0x02);
  h.editor.db.setSourcePrelude("#define X 1\r\n");
  Record f = h.build.node("f");
  ASSERT_EQ(h.generate({f}), 0);
  // Equality on the whole header, not a search: the prelude and two blank lines are all it holds,
  // so neither banner nor prototype went there.
  EXPECT_EQ(h.read("S0E0.h"), "#define X 1\r\n\r\n\r\n");
  EXPECT_EQ(h.read("S0E0.C").find("#define X 1"), std::string::npos);
  EXPECT_NE(h.read("S0E0.C").find("       void  f(void) ;\r\n"), std::string::npos) << "prototypes stay in the source";
}

TEST(TextFileIcons, EachModeAndTheIconWithoutMode) {
  GeneratorHarness h;
  {
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // generator reads them. The text has no line end; the expected output shows the generator
    // adding one.
    std::ofstream(h.path("part.txt"), std::ios::binary) << "int fromFile;";
  }
  // An existing file of zero bytes is valid input: it inserts nothing and, unlike a missing file,
  // gives no warning.
  std::ofstream(h.path("empty.txt"), std::ios::binary).close();
  // Five rings leave rings 5 to 2 free for the four calls wired below.
  Record f = h.build.node("f", 1, 5);
  // This icon sits on the top node itself, and its #include line is expected above the prototypes.
  h.build.textFileIcon(f, 0x10, "defs.h");
  struct Member {
    // 0x20 inserts the contents of the named file, 0x40 the icon's own text, and 0x10 writes an
    // #include of the name. 0x00 is an icon where no mode was chosen.
    uint8_t mode;
    const char* filespec;
    const char* text;
    const char* expected;
  } members[] = {
      {0x20, "part.txt", "", "int fromFile;\r\n\r\n/*--------------m0----------------*/"},
      {0x20, "empty.txt", "", "\r\n\r\n/*--------------m1----------------*/"},
      {0x40, "", "int own;", "int own;\r\n\r\n/*--------------m2----------------*/"},
      {0x00, "other.h", "", "#include \"other.h\"\r\n\r\n/*--------------m3----------------*/"},
  };
  std::vector<Record> icons;
  for (int i = 0; i < 4; ++i) {
    Record m = h.build.node("m" + std::to_string(i));
    m.setStyleFlags(0x80);
    // One ring for each call: m0 hangs on ring 5, m1 on 4, m2 on 3 and m3 on 2. Two exit wires on
    // the same ring would stop the run.
    h.build.wire(ET_SYNC_WIRE_2WAY, f, 5 - i, m, 1);
    icons.push_back(h.build.textFileIcon(m, members[i].mode, members[i].filespec, members[i].text));
  }
  ASSERT_EQ(h.generate({f}), 0) << h.host.lastText();
  const std::string text = h.read("S0E0.C");
  EXPECT_NE(text.find("#include \"defs.h\"\r\n\r\n       void  f(void) ;"), std::string::npos) << text;
  // Each expected text runs on into the separator line with its own node's label, so a match also
  // proves that the text landed directly above the right node.
  for (const Member& m : members) EXPECT_NE(text.find(m.expected), std::string::npos) << m.expected;
  // The mask 0x70 covers the three mode bits. The run writes its choice back into the record, so
  // 0x00 has turned into 0x10 here.
  EXPECT_EQ(icons[3].markFlags() & 0x70, 0x10) << "an icon without a mode becomes #include";
  EXPECT_TRUE(h.host.messages.empty());
}

TEST(TextFileIcons, AMissingTextFileWarnsAndTheRunCompletes) {
  GeneratorHarness h;
  Record f = h.build.node("f");
  // Nothing creates this file. A missing file is only a warning, so the run still returns 0, while
  // a refused read outside the diagram's folder returns -1.
  Record icon = h.build.textFileIcon(f, 0x20, "no-such-file.txt");
  ASSERT_EQ(h.generate({f}), 0);
  ASSERT_EQ(h.host.messages.size(), 1u);
  EXPECT_EQ(h.host.messages[0].text,
            "The \"Filespec\" editbox of a text-file icon does not specify a text-file that exists or maybe the path "
            "is wrong.Code generation will continue, but you will need to fix the offending text-file icon to avoid "
            "this error message.");
  // The icon is brought into view although the run went on, so the user can find which one the
  // message means.
  EXPECT_EQ(h.editor.view.focusElement, icon);
  EXPECT_GT(h.host.beeps, 0);
}

// Devices, pipes and files over the limit are refused by name before a byte is read: no
// hang, no exhausted memory, and the run completes.
TEST(TextFileIcons, FilesThatCannotBeInsertedAreRefusedByName) {
  GeneratorHarness h;
  // Opening a pipe for reading blocks until someone writes to it. The kind of file must therefore
  // be known before the open, or this test would hang.
  ASSERT_EQ(::mkfifo(h.path("fifo.txt").c_str(), 0600), 0);
  std::ofstream(h.path("big.txt")).close();
  std::filesystem::resize_file(h.path("big.txt"), 100u * 1024 * 1024);  // sparse: no disk used
  struct Case {
    std::string filespec, reason;
  };
  for (const Case& c : {Case{"/dev/zero", "which is not a regular file (a device, a pipe or a directory)"},
                        Case{"fifo.txt", "which is not a regular file (a device, a pipe or a directory)"},
                        Case{"big.txt", "which is larger than 16 MB, the most a text-file icon inserts"}}) {
    SCOPED_TRACE(c.filespec);
    // The harness is shared by all three cases, so old messages have to go before exactly one is
    // expected.
    h.host.messages.clear();
    // Each round adds another node to the same diagram. The output name therefore changes per
    // round and is built from f.index() below.
    Record f = h.build.node("f");
    Record icon = h.build.textFileIcon(f, 0x20, c.filespec);
    ASSERT_EQ(h.generate({f}), 0) << h.host.lastText();
    ASSERT_EQ(h.host.messages.size(), 1u);
    // The message gives the full path: an absolute name as it stands, a relative one joined to the
    // scratch directory.
    const std::string path = c.filespec[0] == '/' ? c.filespec : h.path(c.filespec).string();
    EXPECT_EQ(h.host.messages[0].text, "The \"Filespec\" editbox of a text-file icon names \"" + path + "\", " +
                                           c.reason + ", so it is not inserted. Code generation will continue, but "
                                           "you will need to fix the offending text-file icon to avoid this error "
                                           "message.");
    EXPECT_EQ(h.editor.view.focusElement, icon);
    // Source text for one small node stays below 1000 bytes, so anything inserted from the endless
    // device or the 100 MB file would show here.
    EXPECT_LT(h.read("S0E" + std::to_string(f.index()) + ".C").size(), 1000u);
    icon.setStatus(0);
  }
}

// The editor asks before inserting a file outside the diagram's folder; "Read always" is
// kept for the diagram and that file, and a refusal stops the run with nothing written.
TEST(TextFileIcons, TheEditorAsksBeforeReadingOutsideTheDiagramsFolder) {
  GeneratorHarness h;
  std::filesystem::create_directory(h.path("diagrams"));
  std::ofstream(h.path("diagrams/d.zuv")) << "diagram";
  std::ofstream(h.path("secret.txt")) << "int secret;";
  std::ofstream(h.path("diagrams/part.txt")) << "int part;";
  // Gives an editor the same diagram path and the same trust file. Using it for both editors lets
  // the second one find what the first one stored.
  auto session = [&h](Editor& e) {
    e.currentFileName = h.path("diagrams/d.zuv").string();
    e.fileOpen = true;
    e.trust = TrustStore(h.path("config/trusted-diagrams").string());
  };
  session(h.editor);
  Record f = h.build.node("f");
  // Relative names start from the scratch root, which is the output directory here, and not from
  // diagrams/. So this one lies inside the diagram's folder and plain "secret.txt" outside it.
  Record icon = h.build.textFileIcon(f, 0x20, "diagrams/part.txt");
  GenerateOptions options;
  options.outputDirectory = h.path("").string();
  auto run = [&](Editor& e) {
    e.highlights.clear();
    // Looks the node up by index in the database of the editor passed in, because f itself belongs
    // to the first editor's database.
    e.highlights.add(e.db.recordAt(f.index()));
    return generateCode(e, options);
  };
  ASSERT_EQ(run(h.editor), 0) << h.host.lastText();
  EXPECT_TRUE(h.host.messages.empty());

  icon.setFilespec("secret.txt");
  const std::string question = "This diagram asks TALVEX to read \"" + h.path("secret.txt").string() +
                               "\", which is outside the diagram's folder, into the generated code. Read files named "
                               "by this diagram?";
  // Keeps the source of the first, allowed run, to show that the refused run leaves it unchanged.
  const std::string before = h.read("S0E0.C");
  h.host.answers = {MessageResult::Cancel};
  EXPECT_EQ(run(h.editor), -1);
  // A refusal shows two messages: the question, then the reason why the run stopped.
  ASSERT_EQ(h.host.messages.size(), 2u);
  EXPECT_EQ(h.host.messages[0].text, question);
  EXPECT_EQ(h.host.messages[0].buttons, MessageButtons::ReadAlwaysCancel);
  EXPECT_EQ(h.host.messages[1].text, "The text-file icon " + std::to_string(icon.index()) + " names \"secret.txt\", "
                                     "which is " + h.path("secret.txt").string() + ", outside the diagram's folder, "
                                     "so it is not read; code generation stopped and nothing was written.");
  EXPECT_EQ(h.read("S0E0.C"), before);

  h.host.messages.clear();
  h.host.answers = {MessageResult::Always};
  EXPECT_EQ(run(h.editor), 0);
  EXPECT_NE(h.read("S0E0.C").find("int secret;"), std::string::npos);
  // A second editor with its own host stands for a later session. No answer is queued for it, so a
  // silent run can only rest on the grant stored in the file.
  FakeHost laterHost;
  Editor later(laterHost);
  later.db.replaceBlock(h.editor.db.block());
  session(later);
  EXPECT_EQ(run(later), 0) << laterHost.lastText();
  EXPECT_TRUE(laterHost.messages.empty());
}

// The editor writes a file name that leads out of the diagram's folder only once the user
// agreed: "../outside.c" could as well be "~/.bashrc". A refusal writes nothing.
TEST(OutputFiles, TheEditorAsksBeforeWritingOutsideTheDiagramsFolder) {
  GeneratorHarness h;
  std::filesystem::create_directory(h.path("diagrams"));
  std::ofstream(h.path("diagrams/d.zuv")) << "diagram";
  h.editor.currentFileName = h.path("diagrams/d.zuv").string();
  h.editor.fileOpen = true;
  h.editor.trust = TrustStore(h.path("config/trusted-diagrams").string());
  Record f = h.build.node("f");
  f.setStyleFlags(0x08);
  // Taken from the output directory diagrams/, this leads to outside.c in the scratch root, one
  // level above the diagram's folder.
  f.setFilespec("../outside.c");
  GenerateOptions options;
  options.outputDirectory = h.path("diagrams").string();
  // Clears the messages so each run is counted alone, and fills the highlight list again because a
  // completed run leaves it empty.
  auto run = [&] {
    h.host.messages.clear();
    h.editor.highlights.clear();
    h.editor.highlights.add(f);
    return generateCode(h.editor, options);
  };
  h.host.answers = {MessageResult::Cancel};
  EXPECT_EQ(run(), -1);
  ASSERT_EQ(h.host.messages.size(), 2u);
  EXPECT_EQ(h.host.messages[0].text, "This diagram asks TALVEX to write the generated file \"" +
                                         h.path("outside.c").string() +
                                         "\", which is outside the diagram's folder. Write files named by this diagram?");
  EXPECT_EQ(h.host.messages[0].buttons, MessageButtons::WriteAlwaysCancel);
  EXPECT_FALSE(h.exists("outside.c"));

  h.host.answers = {MessageResult::Yes};
  EXPECT_EQ(run(), 0) << h.host.lastText();
  EXPECT_TRUE(h.exists("outside.c"));
  // A name inside the folder asks nothing.
  f.setFilespec("inside.c");
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(h.host.messages.empty());
}

// Generated code holds the diagram's own texts, so a file named by the diagram must not
// become the list of trusted diagrams (or any other settings file beside it): a grant line in
// an own-text icon would otherwise let the diagram trust its own programs.
TEST(OutputFiles, ADiagramCannotWriteTheListOfTrustedDiagrams) {
  GeneratorHarness h;
  // Only the folder is made, not the list, so the list existing later would prove that a run wrote
  // it.
  std::filesystem::create_directories(h.path("config/talvex"));
  std::ofstream(h.path("d.zuv")) << "diagram";
  const std::string store = h.path("config/talvex/trusted-diagrams").string();
  h.editor.currentFileName = h.path("d.zuv").string();
  h.editor.fileOpen = true;
  h.editor.trust = TrustStore(store);
  // The key is worked out for the diagram the editor has open, so the file name must be set first.
  const std::string key = trustedDiagramKey(h.editor);
  Record f = h.build.node("f");
  f.setStyleFlags(0x08);
  // The icon's own text has the form of a grant: kind, diagram key and command, parted by tabs.
  // The leading newline would put it on a line of its own.
  h.build.textFileIcon(f, 0x40, "", "\nrun\t" + key + "\tsh evil\n");
  GenerateOptions options;
  options.outputDirectory = h.path("").string();
  // Three ways to the same folder: an absolute path, a relative one, and one through ".." that
  // matches only after the path is resolved. The last names a neighbour of the list, since the
  // whole folder is closed to output.
  for (const std::string name :
       {store, std::string("config/talvex/trusted-diagrams"), std::string("config/talvex/../talvex/talvex.conf")}) {
    SCOPED_TRACE(name);
    f.setFilespec(name);
    h.host.messages.clear();
    h.editor.highlights.clear();
    h.editor.highlights.add(f);
    EXPECT_EQ(generateCode(h.editor, options), -1);
    EXPECT_FALSE(h.editor.trust.grants(TrustStore::Kind::Run, key, "sh evil", *h.editor.fileSystem));
    EXPECT_FALSE(std::filesystem::exists(store));
    EXPECT_FALSE(h.exists("config/talvex/talvex.conf"));
    ASSERT_FALSE(h.host.messages.empty());
    EXPECT_EQ(h.host.messages.back().text, "The file name \"" + name + "\" of element " + std::to_string(f.index()) +
                                               " leads into TALVEX's own settings folder " +
                                               h.path("config/talvex").string() + "; nothing was written.");
  }
  // A replay keeps its grants for the session, and still never writes the window's list.
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // Copied into a string because the pointer from getenv may no longer be valid after setenv.
  const std::string previous = xdg ? xdg : "";
  ::setenv("XDG_CONFIG_HOME", h.path("config").string().c_str(), 1);
  // Created without a path, and after XDG_CONFIG_HOME was pointed at the scratch directory, so the
  // settings folder is the one in the test and not the user's. f still carries the last name of
  // the loop.
  h.editor.trust = TrustStore();
  h.editor.highlights.clear();
  h.editor.highlights.add(f);
  EXPECT_EQ(generateCode(h.editor, options), -1);
  EXPECT_FALSE(std::filesystem::exists(store));
  // An unset variable is removed again instead of being set to empty, since the two are not the
  // same.
  xdg ? ::setenv("XDG_CONFIG_HOME", previous.c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
}

// Every call of the file layer failing in turn (N = 1, 2, ... until the run gets through):
// each failed run says so and leaves the older source and header byte for byte, with
// nothing beside them a later run could take for its own output.
TEST(OutputFiles, AFailureAtAnyCallOfARunLeavesTheOlderFiles) {
  GeneratorHarness h;
  Record f = h.build.node("f");
  h.editor.db.setSourceFileOptions(0x01);
  std::ofstream(h.path("S0E0.C"), std::ios::binary) << "old source\r\n";
  std::ofstream(h.path("S0E0.h"), std::ios::binary) << "old header\r\n";
  int n = 1;
  // n is the number of the call that fails. If a run makes 12 calls, rounds 1 to 12 fail and round
  // 13 gets through and ends the loop; the limit of 100 stops a run that never succeeds.
  for (;; ++n) {
    ASSERT_LT(n, 100) << "the run never got through";
    // A new file system each round, so its count of calls starts afresh.
    test::TestFileSystem fs;
    fs.failAt = n;
    h.editor.fileSystem = &fs;
    h.host.messages.clear();
    const int result = h.generate({f});
    // The editor holds a pointer to fs, which dies at the end of the round, so the real file
    // system goes back in before anything else happens.
    h.editor.fileSystem = &systemFileSystem();
    if (result == 0) break;
    SCOPED_TRACE("failing call " + std::to_string(n));
    ASSERT_FALSE(h.host.messages.empty());
    const std::string& last = h.host.messages.back().text;
    EXPECT_TRUE(last == "ERROR: Unable to open output file." || last == "ERROR: Unable to write to output file.")
        << last;
    // Still two files: a failed run has also removed whatever it prepared beside them.
    EXPECT_EQ(h.fileCount(), 2u);
    // Both files are ready before either is replaced; only a failing last rename can leave
    // a new source beside the old header.
    if (h.read("S0E0.C") != "old source\r\n") continue;
    EXPECT_EQ(h.read("S0E0.h"), "old header\r\n");
  }
  EXPECT_GE(n, 10) << "the failures reached both files' creation, writes, flushes and renames";
  EXPECT_EQ(h.read("S0E0.C").rfind("/* C code generated for node labeled \"f\"*/", 0), 0u);
  EXPECT_NE(h.read("S0E0.h"), "old header\r\n");
  EXPECT_EQ(h.fileCount(), 2u);
}

// A generated file marked read-only stays so (the run cannot open it); a device name is
// written straight to the device.
TEST(OutputFiles, ReadOnlyFilesAreRefusedAndDevicesWrittenDirectly) {
  GeneratorHarness h;
  Record f = h.build.node("f");
  std::ofstream(h.path("S0E0.C"), std::ios::binary) << "kept\r\n";
  // On POSIX, renaming over a file needs write permission on the folder, not on the file. The mode
  // is therefore respected only if the run tries the old file itself first.
  ASSERT_EQ(::chmod(h.path("S0E0.C").c_str(), 0444), 0);
  EXPECT_EQ(h.generate({f}), -1);
  EXPECT_EQ(h.host.lastText(), "ERROR: Unable to open output file.");
  EXPECT_EQ(h.read("S0E0.C"), "kept\r\n");
  // Adds the bit instead of overwriting the flags, because a run sets flags of its own on a
  // highlighted node.
  f.setStyleFlags(uint8_t(f.styleFlags() | 0x08));
  f.setFilespec("/dev/null");
  EXPECT_EQ(h.generate({f}), 0) << h.host.lastText();
  // Only the read-only source is left; writing to the device created no file.
  EXPECT_EQ(h.fileCount(), 1u);
}

TEST(EntryPaths, ASingleSelectedNodeIsGeneratedAndTheEditorCleanedUp) {
  GeneratorHarness h;
  Record f = h.build.node("f");
  // The display bits are under the mask 0x60: 0x41 has 0x40 set, and after the run 0x20 is
  // expected in its place.
  f.setStatus(0x41);
  // The highlight list stays empty, so the generator has to take the selected element as its top
  // node.
  h.editor.edit.selectedElement = f;
  h.editor.edit.editMode = EM_SELECTED;
  GenerateOptions options;
  options.outputDirectory = h.path("").string();
  ASSERT_EQ(generateCode(h.editor, options), 0) << h.host.lastText();
  EXPECT_TRUE(h.exists("S0E0.C"));
  EXPECT_EQ(f.status() & 0x60, 0x20) << "the label display switches to the name";
  EXPECT_FALSE(h.editor.edit.selectedElement);
  EXPECT_EQ(h.editor.edit.editMode, EM_IDLE);
  EXPECT_TRUE(h.editor.highlights.entries.empty());
  EXPECT_EQ(h.editor.redraw.redrawState, REDRAW_FULL);
  ASSERT_EQ(h.editor.redraw.drawList.entries().size(), 1u);
  EXPECT_EQ(h.host.invalidations, std::vector<bool>{true});
}

// The menu's generation writes beside the diagram: in a named diagram's folder, for the
// start-up diagram without a name in the folder of the last file dialog, else in the home
// folder; never in the working directory.
TEST(OutputFiles, GenerationGoesBesideTheDiagram) {
  struct Case {
    const char* name;
    const char* fileName;  // the diagram's name, relative to the scratch directory; "*.zuv": none
    const char* dialogFolder;
    const char* expected;
  };
  const Case cases[] = {
      {"a named diagram", "diagrams/d.zuv", "dialogs", "diagrams"},
      {"the start-up diagram after a file dialog", "*.zuv", "dialogs", "dialogs"},
      {"the start-up diagram before any", "*.zuv", "", "home"},
      {"a diagram without any name", "", "", "home"},
  };
  const char* savedHome = std::getenv("HOME");
  const std::string home = savedHome ? savedHome : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GeneratorHarness h;
    for (const char* folder : {"diagrams", "dialogs", "home"}) std::filesystem::create_directory(h.path(folder));
    // Points the home folder into the scratch directory, so the cases that fall back on it do not
    // write into the real one.
    setenv("HOME", h.path("home").c_str(), 1);
    const std::string fileName(c.fileName);
    h.editor.currentFileName = fileName.empty() || fileName.front() == '*' ? fileName : h.path(fileName).string();
    if (*c.dialogFolder) h.host.dialogFolder = h.path(c.dialogFolder).string();
    Record f = h.build.node("f");
    h.editor.highlights.add(f);
    const int result = generateCodeBesideDiagram(h.editor);
    // Restored before the ASSERT below, which leaves the test at once on failure and would
    // otherwise keep the changed HOME for later tests.
    if (savedHome)
      setenv("HOME", home.c_str(), 1);
    else
      unsetenv("HOME");
    ASSERT_EQ(result, 0) << h.host.lastText();
    EXPECT_TRUE(h.exists(std::string(c.expected) + "/S0E0.C"));
  }
}

TEST(EntryPaths, SelectedElementsThatCannotHeadAFile) {
  struct Case {
    uint16_t type;
    uint8_t functionKind;
    const char* messageStart;
  } cases[] = {{ET_COMMENT, 0, "You must highlight first node in 1-thread sub-diagram"},
               {ET_NODE, 3, "You have highlighted a library function node."},
               {ET_NODE, 0, "You have highlighted an inline-code node."}};
  for (const Case& c : cases) {
    GeneratorHarness h;
    // functionKind 3 builds a library function and 0 inline code. The comment case needs a node to
    // hang on, but selects the comment.
    Record e = c.type == ET_NODE ? h.build.node("e", c.functionKind) : h.build.comment(h.build.node("n"), 1, "c");
    h.editor.edit.selectedElement = e;
    EXPECT_EQ(generateCode(h.editor), -1);
    EXPECT_EQ(h.host.lastText().substr(0, std::string(c.messageStart).size()), c.messageStart);
    // The selection is dropped on a refusal too, not only after a completed run.
    EXPECT_FALSE(h.editor.edit.selectedElement);
    EXPECT_EQ(h.fileCount(), 0u);
    EXPECT_EQ(h.host.beeps, 0);
  }
}

TEST(EndOfRun, BeepsForASecondOfTheHostClock) {
  class ClockHost : public FakeHost {
   public:
    // Time moves only when a beep sounds, which makes the count exact: six beeps reach 900 ms,
    // still under 1000, and the seventh reaches 1050 and ends the loop.
    void beep() override {
      ++beeps;
      ticks += 150;
    }
  };
  ClockHost host;
  Editor editor(host);
  DiagramBuilder build(editor.db);
  // Lends only its directory. The harness comes with its own host, so the editor that needs the
  // special clock is built separately.
  GeneratorHarness scratch;
  Record f = build.node("f");
  editor.highlights.add(f);
  GenerateOptions options;
  options.outputDirectory = scratch.path("").string();
  ASSERT_EQ(generateCode(editor, options), 0);
  EXPECT_EQ(host.beeps, 7) << "1000 ms at 150 ms a beep";
}

}  // namespace
}  // namespace zuv::test
