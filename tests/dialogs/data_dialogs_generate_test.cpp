// SPDX-License-Identifier: MIT
// Each data dialog, opened by a replayed right-click, configures its element on a diagram,
// and `zuv generate` then writes the declaration of the form the dialog shows; the file
// passes the C compiler.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/zuv_runner.h"
#include "editing/element_dialog_kind.h"
#include "shell/replay_driver.h"
#include "database/element_handlers.h"
#include "support/diagram_builder.h"

namespace zuv::test {
namespace {

namespace fs = std::filesystem;

struct Dialog {
  uint8_t kind;  // DK_*, or kHardware
  ElementDialog dialog;  // the one the right-click opens
  const char* script;
};

// Not a kind that reaches a record: such an element is built as DK_SIMPLE and then turned into
// ET_HARDWARE.
constexpr uint8_t kHardware = 0xFF;

struct Case {
  const char* name;
  std::vector<Dialog> dialogs;  // on the element, then on its child when there are two
  const char* declaration;      // the line written, or nullptr for none
};

// Each declaration is searched for as an exact substring, with its double blanks and its line end.
// In the pointer case both dialogs feed one line: "data" and "p" come from the pointer, "U8" and
// "xdata" from the child it owns.
const Case kCases[] = {
    {"simple",
     {{DK_SIMPLE, ElementDialog::DataSimple,
       "dialog set \"Enter a name for data:\" tick\ndialog set 305 U16\ndialog set \"Memory type:\" xdata\n"
       "dialog set \"Initial value:\" 0\ndialog click 328\ndialog ok\n"}},
     "static U16 xdata  tick=0;\r\n"},
    {"pointer",
     {{DK_POINTER, ElementDialog::DataPointer,
       "dialog set \"Name of pointer:\" p\ndialog set \"Memory type:\" data\ndialog click \"File\"\ndialog ok\n"},
      {DK_SIMPLE, ElementDialog::DataSimple,
       "dialog set \"Data type:\" U8\ndialog set \"Memory type:\" xdata\ndialog click \"Private\"\ndialog ok\n"}},
     "static U8 xdata * data p;\r\n"},
    {"structure",
     {{DK_STRUCTURE, ElementDialog::DataStructure,
       "dialog set \"Name of structure:\" rc\ndialog set \"Structure type:\" RECT\ndialog set \"Memory type:\" xdata\n"
       "dialog set \"Initialization (comma-delimited):\" 0,0,10,10\ndialog click \"File\"\ndialog ok\n"}},
     "static struct RECT xdata rc={0,0,10,10};\r\n"},
    {"array",
     {{DK_ARRAY, ElementDialog::DataArray,
       "dialog set \"Name of array:\" tab\ndialog set \"Data type:\" U8\ndialog set \"# elements in array:\" 8\n"
       "dialog set \"Initialization of elements, comma-delimited, double-quotes for strings:\" 1,2,3\n"
       "dialog click \"File\"\ndialog ok\n"}},
     "static U8   tab[8]={1,2,3};\r\n"},
    {"generic",
     {{DK_GENERIC, ElementDialog::DataGeneric,
       "dialog set \"Label:\" decl\ndialog set \"Data declaration:\" \"static U8 counter;\\r\\n\"\n"
       "dialog click \"Compose before all functions\"\ndialog ok\n"}},
     "static U8 counter;\r\n"},
    {"hardware",
     {{kHardware, ElementDialog::Hardware,
       "dialog set \"Enter a name for data:\" P1\ndialog set \"Data type:\" U8\ndialog click \"Interrupt\"\n"
       "dialog set \"Description:\" \"port 1\"\ndialog click \"Public\"\ndialog ok\n"}},
     nullptr},
};

// Returns an empty string when gcc accepts the file, otherwise its whole output from the log
// beside the source. "-x c" is needed because gcc takes the extension .C for C++.
std::string compileErrors(const fs::path& source) {
  const fs::path log = source.string() + ".gcc";
  const std::string command =
      "gcc -std=c99 -pedantic-errors -fsyntax-only -x c '" + source.string() + "' >'" + log.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  return status == 0 ? std::string() : "gcc: " + readText(log);
}

TEST(DataDialogsGenerate, TheReplayedDialogGivesTheDeclarationAndItCompiles) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = fs::path(ZUV_BINARY_DIR) / "tests/data-dialogs" / c.name;
    // Emptied first, because the source is later found by its extension and a .C file left by an
    // earlier run could be picked instead.
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ostringstream out;
    ReplayDriver d(out);
    d.start("-");
    Editor& e = d.editor();
    e.db.setProjectNumber(1);
    DiagramBuilder b(e.db);
    // Moves the builder behind the records the diagram already holds, so the new elements are
    // appended.
    b.skipTo(e.db.recordCount());
    Record node = b.node("run");
    node.setKindFlags(0x02);
    std::vector<Record> elements;
    for (const Dialog& step : c.dialogs) {
      // The first element belongs to the node and a second one to the element before it, which
      // makes the pointer case a pointer that owns its target type.
      const Record owner = elements.empty() ? node : elements.back();
      Record r = b.data(owner, step.kind == kHardware ? DK_SIMPLE : step.kind, "");
      if (step.kind == kHardware) {
        r.setElementType(ET_HARDWARE);
        // The record stores an offset, the row number times the stride, not the row number. It is
        // changed together with the type so that the two agree.
        r.setHandlerRow(ROW_HARDWARE * kHandlerRowStride);
      }
      elements.push_back(r);
    }
    // The memory types and the structure type are the compiler's through a text-file icon.
    Record icon = b.element(ET_TEXTFILE_ICON, DiagramBuilder::handlerRowFor(ET_TEXTFILE_ICON), node.x() + 200,
                            node.y(), 40, 40);
    icon.setOwnerLink(node.link());
    // The dialog's actions are queued before the right-click that opens it.
    auto rightClick = [&](Record element, const std::string& actions) {
      // The press goes to the middle of the element: a centre of 120, 80 appends "rpress 120 80"
      // after the dialog actions.
      const std::string script =
          actions + "rpress " + std::to_string(element.centerX()) + " " + std::to_string(element.centerY()) + "\n";
      ReplayScript s = parseReplayScript(script);
      ASSERT_TRUE(s.errors.empty()) << s.errors.front();
      ASSERT_TRUE(d.run(s));
    };
    // Must run before the data dialogs, which pick xdata, data and RECT from lists this text
    // supplies. The empty defines also let gcc read "static U8 xdata * data p;" as "static U8 *
    // p;".
    rightClick(icon,
               "dialog click \"This text:\"\n"
               "dialog set 514 \"#define xdata\\r\\n#define data\\r\\nstruct RECT { int l, t, r, b; };\\r\\n\"\n"
               "dialog ok\n");
    // Parent first, then child, the order in which the elements were built.
    for (size_t i = 0; i < c.dialogs.size(); ++i) rightClick(elements[i], c.dialogs[i].script);
    // Three things must hold in the replay output: no dialog was cancelled, the last dialog closed
    // with ok under its own title, and no message box appeared.
    EXPECT_EQ(out.str().find("cancel"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("dialog [" + std::string(elementDialogTitle(c.dialogs.back().dialog)) + "] ok"),
              std::string::npos)
        << out.str();
    EXPECT_TRUE(d.host().errors.empty()) << d.host().errors.front();
    EXPECT_EQ(out.str().find("message"), std::string::npos) << out.str();
    const fs::path diagram = dir / "d.zuv";
    ASSERT_TRUE(d.writeDiagram(diagram.string()));

    // The diagram is named relative to the case directory, where the command runs and where "-C ."
    // puts the source.
    const RunResult r = runZuv("generate d.zuv " + std::to_string(node.index()) + " -C .", dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    fs::path source;
    // The name of the generated file is not assumed; it is found by its extension.
    for (const auto& f : fs::directory_iterator(dir))
      if (f.path().extension() == ".C") source = f.path();
    ASSERT_FALSE(source.empty());
    const std::string text = readText(source);
    // A hardware interface gives no declaration, so its name must not occur anywhere in the
    // source.
    if (c.declaration) EXPECT_NE(text.find(c.declaration), std::string::npos) << text;
    else EXPECT_EQ(text.find("P1"), std::string::npos) << text;
    EXPECT_EQ(compileErrors(source), "");
  }
}

}  // namespace
}  // namespace zuv::test
