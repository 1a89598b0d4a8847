// SPDX-License-Identifier: MIT
// A scratch copy of an editor session: the diagram and the editing, view, highlight and
// file state, with every element reference naming the copy's records.
#pragma once

namespace zuv {

struct Editor;

// Gives `to` (an editor on another host) a copy of `from`'s diagram and state; its history
// starts afresh and its redraw lists are empty.
void copyEditorInto(const Editor& from, Editor& to);

}  // namespace zuv
