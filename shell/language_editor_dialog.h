// SPDX-License-Identifier: MIT
// "Language & Editor configuration": source extension, comment delimiters (shown only),
// editor command (the diagram's, and the user's own for every diagram), and the memory-type, primitive-type,
// structure-type and function pre/postfix tables of the settings area.
#pragma once

#include "platform/translation.h"
#include "session/editor_dialog.h"

namespace zuv {

class LanguageEditorDialog : public EditorDialog {
 public:
  // Control identifiers.
  static constexpr int kExtension = 204, kCommentPrefix = 205, kCommentPostfix = 296, kEditor = 206;
  // The user's own editor for every diagram (kept with the user's settings, not in the
  // diagram): it runs in place of the diagram's, without a question.
  static constexpr int kUserEditor = 207;
  static constexpr size_t kUserEditorLimit = 255;
  static constexpr int kFirstMemoryType = 350;     // entries 0 to 14: 350 to 364
  static constexpr int kFirstPrimitiveType = 311;  // entries 0 to 14: 311 to 325
  static constexpr int kFirstStructureType = 338;  // entries 0 to 11: 338 to 349
  static constexpr int kLastStructureType = 295;   // entry 12
  static constexpr int kFirstFunctionAffix = 170;  // entries 0 to 7: 170 to 177
  static constexpr int kMemoryTypeCount = 15, kPrimitiveTypeCount = 15, kStructureTypeCount = 13;
  static constexpr int kFunctionAffixCount = 8;

  explicit LanguageEditorDialog(Editor& editor);

  std::string caption() const override { return ZUV_TRANSLATE_NOOP("zuv", "Language & Editor configuration"); }
  void open() override;
  DialogOutcome ok() override;

  static int structureTypeId(int entry) { return entry < 12 ? kFirstStructureType + entry : kLastStructureType; }
};

}  // namespace zuv
