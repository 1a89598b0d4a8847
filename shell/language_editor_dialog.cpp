// SPDX-License-Identifier: MIT
// The language and editor settings dialog.
#include "shell/language_editor_dialog.h"
#include "platform/translation.h"

#include "session/editor.h"

namespace zuv {

namespace {
// The affix fields are wider than the type fields, as they also take longer text: 62 characters
// against 46.
constexpr int kTypeWidth = 14, kAffixWidth = 24;
}

LanguageEditorDialog::LanguageEditorDialog(Editor& editor) : EditorDialog(editor) {
  addEdit(kExtension, ZUV_TRANSLATE_NOOP("zuv", "Code source files filename extension:"), 6).width = 8;
  auto& prefix = addEdit(kCommentPrefix, ZUV_TRANSLATE_NOOP("zuv", "Code source files comment prefix [postfix]:"), 2);
  prefix.readOnly = true;
  prefix.width = 4;
  // The empty label and sameRow put this field beside the prefix, so the one label "prefix
  // [postfix]" serves both.
  auto& postfix = addEdit(kCommentPostfix, "", 2);
  postfix.readOnly = true;
  postfix.sameRow = true;
  postfix.width = 4;
  addEdit(kEditor, ZUV_TRANSLATE_NOOP("zuv", "Editor filename:"), 60).width = 40;
  addEdit(kUserEditor, ZUV_TRANSLATE_NOOP("zuv", "External editor for every diagram:"), kUserEditorLimit).width = 40;

  // Adds one table as a column of count fields, all given the same title. The identifier comes
  // from idOf and not from a first number, so a table whose identifiers are not consecutive can
  // use the same loop.
  auto addColumn = [this](const char* title, int count, int column, size_t limit, int width, auto idOf) {
    for (int i = 0; i < count; ++i) {
      auto& c = addEdit(idOf(i), "", limit, title);
      c.column = column;
      c.width = width;
    }
  };
  addColumn("Memory type:", kMemoryTypeCount, 0, 46, kTypeWidth, [](int i) { return kFirstMemoryType + i; });
  addColumn("Primitive data type:", kPrimitiveTypeCount, 1, 46, kTypeWidth,
            [](int i) { return kFirstPrimitiveType + i; });
  // Entries 0 to 11 get 338 to 349. Entry 12 gets 295, because 350 already belongs to the first
  // memory type.
  addColumn("Structure type:", kStructureTypeCount, 2, 46, kTypeWidth, structureTypeId);
  addColumn("Function pre/postfix:", kFunctionAffixCount, 3, 62, kAffixWidth,
            [](int i) { return kFirstFunctionAffix + i; });
}

// Fills each field from the database, except the user's own editor, which comes from the session.
// The identifiers must be worked out as in the constructor and in ok(), or a text would land in
// another entry.
void LanguageEditorDialog::open() {
  const DiagramDatabase& db = editor().db;
  show(kExtension, db.sourceExtension());
  show(kCommentPrefix, db.commentPrefix());
  show(kCommentPostfix, db.commentPostfix());
  show(kEditor, db.editorFilename());
  show(kUserEditor, editor().userEditor);
  for (int i = 0; i < kMemoryTypeCount; ++i) show(kFirstMemoryType + i, db.memoryType(i));
  for (int i = 0; i < kPrimitiveTypeCount; ++i) show(kFirstPrimitiveType + i, db.primitiveType(i));
  for (int i = 0; i < kStructureTypeCount; ++i) show(structureTypeId(i), db.structureType(i));
  for (int i = 0; i < kFunctionAffixCount; ++i) show(kFirstFunctionAffix + i, db.functionAffix(i));
}

DialogOutcome LanguageEditorDialog::ok() {
  // Every OK marks the diagram as changed, even when no field was edited, because the old and new
  // texts are not compared.
  editor().diagramChanged = true;
  DiagramDatabase& db = editor().db;
  db.setSourceExtension(entered(kExtension));
  // The comment delimiters are read-only: their bytes stay exactly as they are.
  db.setEditorFilename(entered(kEditor));
  // This setting belongs to the editor session and not to the diagram, so it is compared first and
  // the host is told only of a real change.
  if (std::string own(entered(kUserEditor)); own != editor().userEditor) {
    editor().userEditor = own;
    editor().host.userEditorChanged(own);
  }
  // The loops mirror those of open(): memory type 3, for example, was shown in control 353 and is
  // read back from it.
  for (int i = 0; i < kMemoryTypeCount; ++i) db.setMemoryType(i, entered(kFirstMemoryType + i));
  for (int i = 0; i < kPrimitiveTypeCount; ++i) db.setPrimitiveType(i, entered(kFirstPrimitiveType + i));
  for (int i = 0; i < kStructureTypeCount; ++i) db.setStructureType(i, entered(structureTypeId(i)));
  for (int i = 0; i < kFunctionAffixCount; ++i) db.setFunctionAffix(i, entered(kFirstFunctionAffix + i));
  return DialogOutcome::Close;
}

}  // namespace zuv
