// SPDX-License-Identifier: MIT
// The transaction of one user operation: messages inside it join it, what it changed is one
// step that marks the diagram changed whatever the operation said, a paint's write-backs
// fold into the state, and an operation under way spans its messages.
#include "session/transaction.h"

#include <gtest/gtest.h>

#include "session/editor.h"
#include "support/diagram_builder.h"
#include "support/fake_host.h"

namespace zuv {
namespace {

class TransactionTest : public ::testing::Test {
 protected:
  TransactionTest() {
    editor.db.resetToStartup();
    node = test::DiagramBuilder(editor.db).node(100, 100);
    editor.history.restart(editor.db);
  }
  test::FakeHost host;
  Editor editor{host};
  Record node;
};

TEST_F(TransactionTest, AnOperationIsOneStepAndMarksTheDiagramChanged) {
  {
    Transaction command(editor, MessageRole::Operation, "Edit");
    node.setX(node.x() + 10);
    {
      // A paint and a nested command inside it belong to it.
      Transaction paint(editor, MessageRole::Paint);
      Transaction nested(editor, MessageRole::Operation, "Nested");
      node.setY(node.y() + 10);
    }
    EXPECT_EQ(editor.history.undoCount(), 0u) << "nothing is committed before the message returns";
  }
  EXPECT_EQ(editor.history.undoCount(), 1u);
  EXPECT_EQ(editor.history.undoName(), "Edit");
  EXPECT_TRUE(editor.diagramChanged) << "no operation code set it";
  EXPECT_EQ(editor.transaction, nullptr);
}

TEST_F(TransactionTest, PassiveMessagesAndPaintsTakeNoStep) {
  {
    Transaction move(editor, MessageRole::Passive);
    node.setX(node.x() + 1);  // a passive message takes no step of its own
  }
  {
    Transaction paint(editor, MessageRole::Paint);
    node.setY(node.y() + 1);  // what a paint derives
  }
  EXPECT_EQ(editor.history.undoCount(), 0u);
  EXPECT_FALSE(editor.diagramChanged);
}

TEST_F(TransactionTest, AnOperationUnderWaySpansItsMessagesAndASaveDuringItIsForgotten) {
  {
    Transaction press(editor, MessageRole::Operation);
    editor.edit.editMode = EM_DRAGGING;
    editor.edit.pendingElement = node;
  }
  for (int i = 0; i < 3; ++i) {
    Transaction move(editor, MessageRole::Passive);
    node.setX(node.x() + 5);
    editor.diagramSaved();
  }
  EXPECT_EQ(editor.history.undoCount(), 0u);
  EXPECT_TRUE(editor.history.operationPending());
  {
    Transaction release(editor, MessageRole::Operation);
    editor.edit.editMode = EM_IDLE;
  }
  EXPECT_EQ(editor.history.undoCount(), 1u);
  EXPECT_EQ(editor.history.undoName(), "Drag");
  EXPECT_FALSE(editor.history.atSavedState()) << "the file holds a state half-way through the drag";
  // A save in a transaction of its own moves the saved mark when it commits.
  {
    Transaction save(editor, MessageRole::Operation, "Save");
    editor.diagramSaved();
    EXPECT_FALSE(editor.history.atSavedState());
  }
  EXPECT_TRUE(editor.history.atSavedState());
  EXPECT_FALSE(editor.diagramChanged);
}

}  // namespace
}  // namespace zuv
