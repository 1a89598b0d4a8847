// SPDX-License-Identifier: MIT
// The property dialog the right button opens for each element (the kinds and the opener hook
// are in session/element_dialog.h).
#pragma once

#include <string_view>

#include "database/diagram_database.h"
#include "session/element_dialog.h"

namespace zuv {

// Which dialog the right button opens for the element.
ElementDialog elementDialogFor(Record element);
// The dialog's title; empty for None.
std::string_view elementDialogTitle(ElementDialog kind);

}  // namespace zuv
