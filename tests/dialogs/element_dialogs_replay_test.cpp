// SPDX-License-Identifier: MIT
// The element dialogs answered by a replay script, the controls named by their texts, as
// `zuv replay` answers them once a right-click opens them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "database/element_handlers.h"
#include "dialogs/element_dialogs.h"
#include "shell/replay_driver.h"
#include "support/diagram_builder.h"
#include "support/fixture_records.h"

namespace zuv::test {
namespace {

namespace fs = std::filesystem;

// What a single dialog left behind: the text the driver printed and the script errors its host
// collected. replayDialog empties the stream beforehand and the error list afterwards, so one
// driver can serve several dialogs in a row.
struct Replayed {
  std::string printed;
  std::vector<std::string> errors;
};

// Queues the script's dialog actions and runs the dialog of the kind on the element.
Replayed replayDialog(ReplayDriver& d, Record element, ElementDialog kind, std::string_view script) {
  // The cast requires that the driver was built on a std::ostringstream, as in each test that
  // calls this helper.
  std::ostringstream& out = static_cast<std::ostringstream&>(d.out());
  // Drops what start or an earlier dialog printed.
  out.str("");
  ReplayScript s = parseReplayScript(script);
  // errors.front() is evaluated only when the check fails, that is, when the list has an entry.
  EXPECT_TRUE(s.errors.empty()) << s.errors.front();
  // The actions must be queued before the opener is called, because that call runs the dialog to
  // its end and leaves no later chance to feed it.
  EXPECT_TRUE(d.run(s));
  d.editor().edit.dialogElement = element;
  EXPECT_TRUE(d.editor().openElementDialog) << "the shell installs the opener";
  EXPECT_TRUE(d.editor().openElementDialog(d.editor(), kind));
  Replayed r{out.str(), std::move(d.host().errors)};
  // A moved-from vector has unspecified contents, so it is cleared explicitly before the next
  // replay.
  d.host().errors.clear();
  return r;
}

// Four dialogs share one driver and one database. Each is opened directly by its kind, without a
// click on the diagram.
TEST(ElementDialogsReplay, ControlsNamedByTheirTexts) {
  std::ostringstream out;
  ReplayDriver d(out);
  d.start("-");
  DiagramDatabase& db = d.editor().db;
  Record node = putElement(db, 0, ET_NODE);
  node.setRingCount(2);
  node.setFunctionKind(1);
  Replayed r = replayDialog(d, node, ElementDialog::Node, R"S(
dialog set "Enter a label for the node:" main
dialog click "Library function"
dialog check "Insert a ring (after)"
dialog uncheck "Insert a ring (after)"
dialog set "Filespec:" lib.zuv
dialog ok
dialog cancel
)S");
  // OK is refused with a message and the dialog stays open, which is why the script needs its
  // final cancel. Line breaks in the message are printed as the characters \r\n, so a message
  // takes one line of output.
  EXPECT_EQ(r.printed,
            "message [] For \"execute command\" and \"open child diagram\" double-click action, the node must have only "
            "one ring.\\r\\nFor \"auto-filename\" and \"custom-filename\" double-click action, the node may have more "
            "than one ring.\n"
            "default answer ok\n"
            "dialog [Node configuration] cancel\n");
  // A refused OK is an answer of the dialog, not an error of the script.
  EXPECT_TRUE(r.errors.empty());
  EXPECT_EQ(node.label(), "main");  // stored before the refusal

  // From ring 2 of the node to ring 1 of another: a 2-way wire the syntax rules accept.
  Record callee = putElement(db, 4, ET_NODE);
  // The record starts as a signal wire but is opened in the synchronous wire dialog, so the type
  // checked below can only come from the dialog's OK. The return parameter is set before and after
  // the 2-way choice, and the later value, x, is the one stored.
  Record w = putElement(db, 1, ET_SIGNAL_WIRE);
  w.setOwnerLink(node.link());
  w.setRingNumber(2);
  w.setTargetLink(callee.link());
  r = replayDialog(d, w, ElementDialog::SyncWire, R"S(
dialog set "Return parameter:" ignored
dialog click "Execution 2-way"
dialog set "Return parameter:" x
dialog check "Display params"
dialog ok
)S");
  EXPECT_EQ(r.printed, "dialog [Synchronous execution-flow wire configuration] ok\n");
  EXPECT_EQ(w.elementType(), ET_SYNC_WIRE_2WAY);
  EXPECT_EQ(w.wireReturnParam(), "x");

  // The condition belongs to the node with two rings, so ring 2 in the script exists.
  Record cond = putElement(db, 2, ET_CONDITION);
  cond.setOwnerLink(node.link());
  r = replayDialog(d, cond, ElementDialog::Condition, R"S(
dialog set "Enter condition expression to exit ring:" "x > 0"
dialog set "Ring#:" 2
dialog click "while TRUE, exit ring"
dialog click "Font x2"
dialog ok
)S");
  EXPECT_EQ(cond.elementText(), "x > 0");
  // The masks limit these checks to the bits of interest; the rest of each byte is not tested.
  EXPECT_EQ(cond.markFlags() & 3, 2);
  EXPECT_EQ(cond.status() & 0x18, 0x10);

  // A name no control has stops the replay with the dialog cancelled.
  Record act = putElement(db, 3, ET_ACTION);
  // The script has neither ok nor cancel: the failing line itself ends the dialog as cancelled.
  r = replayDialog(d, act, ElementDialog::Action, "dialog click \"No such button\"\n");
  EXPECT_EQ(r.printed, "dialog [Action wire] cancel\n");
  EXPECT_EQ(r.errors, std::vector<std::string>{"line 1: the dialog \"Action wire\" has no control \"No such button\""});
}

// A list takes its entry by text, the empty first one too; an entry it lacks stops the replay.
TEST(ElementDialogsReplay, ListsTakeTheirEntriesByText) {
  std::ostringstream out;
  ReplayDriver d(out);
  d.start("-");
  DiagramDatabase& db = d.editor().db;
  Record node = putElement(db, 0, ET_NODE);
  Record array = putElement(db, 1, ET_DATA);
  array.setKindFlags(DK_ARRAY);
  array.setOwnerLink(node.link());
  // Both indexes start away from the expected results, so a dialog that stored nothing would fail:
  // the data type must go from 3 to 0, the empty first entry, and the memory type from 2 to 4, the
  // entry xdata.
  array.setDataTypeIndex(3);
  array.setPointerMemoryTypeIndex(2);
  Replayed r = replayDialog(d, array, ElementDialog::DataArray, R"S(
dialog set "Data type:" ""
dialog set "Memory type:" xdata
dialog click 334
dialog ok
)S");
  EXPECT_EQ(r.printed, "dialog [Data configuration: array] ok\n");
  EXPECT_EQ(array.dataTypeIndex(), 0);
  EXPECT_EQ(array.pointerMemoryTypeIndex(), 4);
  EXPECT_EQ(array.styleFlags() & 0x60, 0x20);
  // The same driver goes on after the OK above; the unknown entry cancels only this second dialog.
  r = replayDialog(d, array, ElementDialog::DataArray, "dialog set \"Memory type:\" far\n");
  EXPECT_EQ(r.printed, "dialog [Data configuration: array] cancel\n");
  EXPECT_EQ(r.errors, std::vector<std::string>{"line 1: the list \"Memory type:\" has no entry \"far\""});
}

// A hardware interface made shareable and accessed by interrupt in its dialog: a data wire
// drawn from it afterwards is a hardware wire; the one drawn before keeps its type.
TEST(ElementDialogsReplay, InterruptAccessMakesNewWiresHardwareWires) {
  std::ostringstream out;
  ReplayDriver d(out);
  d.start("-");
  DiagramBuilder b(d.editor().db);
  // Starts the builder at the current record count, so that its elements follow the records
  // already counted.
  b.skipTo(d.editor().db.recordCount());
  Record owner = b.node("isr", 2), user = b.node("reader");
  Record hw = b.data(owner, DK_SIMPLE, "P1");
  // The builder makes an ordinary data element, so type and handler row are both changed to turn
  // it into hardware. The row is stored as row number times stride, not as the bare number.
  hw.setElementType(ET_SHARED_HARDWARE);
  hw.setHandlerRow(ROW_HARDWARE * kHandlerRowStride);
  // Drawn before the dialog runs; it serves as the comparison for the wire the script draws.
  Record before = b.dataWire(hw, user);
  // Gives a record's centre as "x y", the form the mouse commands of the script take.
  auto at = [](Record r) { return std::to_string(r.centerX()) + " " + std::to_string(r.centerY()); };
  // The dialog lines come first because they are queued for the dialog that rpress opens. The
  // remaining commands then draw a wire from the hardware to the reader node.
  ReplayScript s = parseReplayScript("dialog click \"Interrupt\"\ndialog click \"Shareable\"\ndialog ok\nrpress " +
                                     at(hw) + "\ncommand 126\nmove " + at(hw) + "\npress " + at(hw) + "\ndrag " +
                                     at(user) + "\nrelease " + at(user) + "\n");
  ASSERT_TRUE(s.errors.empty()) << s.errors.front();
  EXPECT_TRUE(d.run(s));
  EXPECT_EQ(out.str(), "dialog [Data configuration: hardware interface] ok\n");
  // Fetched again by index, so the checks read the database as the script left it.
  hw = d.editor().db.recordAt(hw.index());
  EXPECT_EQ(hw.functionKind(), 1);
  EXPECT_EQ(hw.styleFlags() & 0xE0, 0);
  EXPECT_EQ(d.editor().db.recordAt(before.index()).elementType(), ET_DATA_WIRE);
  int hardwareWires = 0;
  d.editor().db.forEachInUse([&](Record r) {
    // The earlier wire has the same owner but is still a plain data wire, so a count of 1 means
    // exactly the new one.
    if (r.elementType() == ET_HARDWARE_WIRE && r.ownerLink() == hw.link()) ++hardwareWires;
  });
  EXPECT_EQ(hardwareWires, 1);
}

// Binary mode keeps the bytes of a diagram unchanged. A file that cannot be opened gives an empty
// string, which then shows up as a failed comparison.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The dialogs opened by the right button, as `zuv replay` runs a script.
TEST(ElementDialogsReplay, RightClickOpensTheElementsDialog) {
  const fs::path source = ZUV_SOURCE_DIR, work = fs::path(ZUV_BINARY_DIR) / "tests/dialogs-replay";
  fs::create_directories(work);
  const fs::path previous = fs::current_path();
  // The example's path is relative to the source tree, so the replay runs from there, while its
  // result is saved under the build folder.
  fs::current_path(source);
  std::ostringstream out, err;
  const int rc = runReplay("examples/worked-example.zuv", readFile("tests/fixtures/dialogs/right_click.replay"),
                           (work / "right_click.zuv").string(), out, err);
  fs::current_path(previous);
  EXPECT_EQ(rc, 0) << err.str();
  std::string printed = out.str();
  // The build folder differs between machines, so its prefix is cut before the comparison. If the
  // output did not contain it, replace would throw std::out_of_range.
  printed.replace(printed.find(work.string() + "/"), work.string().size() + 1, "");
  EXPECT_EQ(printed, readFile(source / "tests/fixtures/dialogs/right_click.out"));

  // Loads the saved file into a fresh database, so the checks cover what was written to disk and
  // not just the state in memory.
  const std::string bytes = readFile(work / "right_click.zuv");
  DiagramDatabase db;
  db.replaceBlock(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  EXPECT_EQ(db.recordAt(3).ringCount(), 3);
  EXPECT_EQ(db.recordAt(6).ringNumber(), 2);
  EXPECT_EQ(db.recordAt(5).elementText(), "x > 1");
  EXPECT_EQ(db.recordAt(7).elementType(), ET_SYNC_WIRE);
  EXPECT_EQ(db.recordAt(1).label(), "make");
}

// The word "edited" is put only into in.txt, so finding it in the comment at the end shows that
// the program ran and that its result was read back.
TEST(ElementDialogsReplay, TheExternalEditorRunsTheConfiguredProgram) {
  const fs::path previous = fs::current_path();
  const fs::path dir = fs::path(ZUV_BINARY_DIR) / "tests/external-editor/replay";
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The file names below and in the editor setting are relative, so the folder is changed before
  // the files are created.
  fs::current_path(dir);
  std::ofstream("temp.txt");
  std::ofstream("in.txt") << "edited";
  std::ostringstream out;
  ReplayDriver d(out);
  d.start("-");
  d.editor().db.setEditorFilename(ZUV_SOURCE_DIR "/tests/fixtures/dialogs/fake_editor.sh in.txt");
  Record comment = putElement(d.editor().db, 0, ET_COMMENT);
  // The setting is the diagram's: the editor runs once the question is answered yes.
  Replayed r = replayDialog(d, comment, ElementDialog::Comment, "answer yes\ndialog click \"External editor\"\n");
  fs::current_path(previous);
  // The order matters: question, program, then the end of the dialog. The setting names only
  // in.txt; temp.txt is appended when the program is run. The dialog closes by itself after the
  // editor, without ok or cancel in the script.
  EXPECT_EQ(r.printed, "message [TALVEX] This diagram asks TALVEX to run " ZUV_SOURCE_DIR
                       "/tests/fixtures/dialogs/fake_editor.sh in.txt temp.txt. Run programs named by this diagram?\n"
                       "program [" ZUV_SOURCE_DIR "/tests/fixtures/dialogs/fake_editor.sh] [in.txt] [temp.txt] ended\n"
                       "dialog [Comment wire] closed\n");
  EXPECT_EQ(comment.elementText(), "edited");
}

}  // namespace
}  // namespace zuv::test
