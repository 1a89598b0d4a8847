// SPDX-License-Identifier: MIT
// "Comment wire": the text and display options of a free comment.
#pragma once

#include "dialogs/text_element_dialog.h"
#include "platform/translation.h"

namespace zuv {

class CommentDialog : public TextElementDialog {
 public:
  explicit CommentDialog(Editor& editor);
  std::string caption() const override { return ZUV_TRANSLATE_NOOP("zuv", "Comment wire"); }
};

}  // namespace zuv
