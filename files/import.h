// SPDX-License-Identifier: MIT
// "Import template..." (the settings of another diagram) and "Import diagram..." (its
// elements merged behind the current ones, relocated and highlighted).
#pragma once

namespace zuv {

struct Editor;

void importTemplate(Editor& editor);
void importDiagram(Editor& editor);

}  // namespace zuv
