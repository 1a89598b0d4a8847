// SPDX-License-Identifier: MIT
// The right button's dialog for each element type, with its title.
#include <gtest/gtest.h>

#include "database/element_handlers.h"
#include "support/diagram_builder.h"
#include "editing/element_dialog_kind.h"

namespace zuv {
namespace {

// Each row gives an element type with its kind and style flags and the title expected for them. An
// empty title stands for no dialog, as with the data, hardware and mutex wires, type 7 and
// ET_INVALID. For a node the style bits 0x08 and 0x10 count together: 0x10 alone gives the
// execution-icon dialog, while 0x00, 0x08 and 0x18 give the node dialog.
TEST(ElementDialogs, EveryTypeOpensItsDialog) {
  struct Case {
    uint16_t type;
    uint8_t kindFlags, styleFlags;
    std::string_view title;
  };
  const Case cases[] = {
      {ET_SYNC_WIRE, 0, 0x01, "Synchronous execution-flow wire configuration"},
      {ET_SYNC_WIRE_2WAY, 0, 0x01, "Synchronous execution-flow wire configuration"},
      {ET_SYNC_WIRE_2WAY_B, 0, 0x01, "Synchronous execution-flow wire configuration"},
      {ET_SIGNAL_WIRE, 0, 0x01, "Asynchronous signal wire configuration"},
      {ET_SIGNAL_WIRE_2WAY, 0, 0x01, "Asynchronous signal wire configuration"},
      {ET_DATA_WIRE, 0, 0x01, ""},
      {ET_HARDWARE_WIRE, 0, 0x01, ""},
      {ET_MUTEX_WIRE, 0, 0x01, ""},
      {ET_NODE, 0, 0x00, "Node configuration"},
      {ET_NODE, 0, 0x08, "Node configuration"},
      {ET_NODE, 0, 0x10, "Execution-icon configuration"},
      {ET_NODE, 0, 0x18, "Node configuration"},
      {ET_DATA, DK_SIMPLE, 0, "Data configuration: simple variable"},
      {ET_DATA, DK_POINTER, 0, "Data configuration: pointer"},
      {ET_SHARED_DATA, DK_STRUCTURE, 0x20, "Data configuration: structure"},
      {ET_DATA, DK_ARRAY, 0, "Data configuration: array"},
      {ET_SHARED_DATA, DK_GENERIC, 0, "Data configuration: generic"},
      {ET_DATA, 0xE0, 0, ""},
      {ET_HARDWARE, 0, 0, "Data configuration: hardware interface"},
      {ET_SHARED_HARDWARE, 0, 0, "Data configuration: hardware interface"},
      {ET_COMMENT, 0, 0, "Comment wire"},
      {ET_CONDITION, 0, 0, "Condition element"},
      {ET_ACTION, 0, 0, "Action wire"},
      {ET_EXEC_ICON, 0, 0, "Execution-icon configuration"},
      {ET_TEXTFILE_ICON, 0, 0, "Text-file icon configuration"},
      {ET_MAKE_ICON, 0, 0, "Make icon configuration"},
      {7, 0, 0, ""},
      {ET_INVALID, 0, 0, ""},
  };
  DiagramDatabase db;
  test::DiagramBuilder build(db);
  // One record serves all rows, so each pass sets type, kind and style anew; a field left out
  // would carry the previous row's value into the next.
  Record r = build.element(ET_NODE, ROW_NODE, 0, 0, 10, 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " kind " << int(c.kindFlags));
    r.setElementType(c.type);
    r.setKindFlags(c.kindFlags);
    r.setStyleFlags(c.styleFlags);
    const ElementDialog kind = elementDialogFor(r);
    EXPECT_EQ(elementDialogTitle(kind), c.title);
    // The title and the kind must agree in both directions: ElementDialog::None has no title, and
    // any other kind has one. A new kind without a title fails here.
    EXPECT_EQ(kind == ElementDialog::None, c.title.empty());
  }
}

}  // namespace
}  // namespace zuv
