// SPDX-License-Identifier: MIT
// The diagram templates installed with the program (share/talvex/templates/): each one's
// file name and the file image of its settings, for "zuv new --template" and Import template.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zuv::examples {

struct TemplateDiagram {
  std::string_view fileName;  // inside templates/
  std::string_view prelude;
  std::string_view asyncFlag;  // the fASYNC declaration
};

std::span<const TemplateDiagram> templateDiagrams();

// The file image of a template: the start-up diagram with the template's settings, saved
// with the start-up view and no project number, without elements.
std::vector<uint8_t> buildTemplateImage(const TemplateDiagram& diagram);

}  // namespace zuv::examples
