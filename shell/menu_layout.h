// SPDX-License-Identifier: MIT
// The main window's menu bar as data: menus, items, separators and the one submenu, with
// the command each item sends and whether it is grayed, and the recent-diagrams submenu. The Qt window builds its menu
// bar from this table.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace zuv {

struct MenuEntry {
  // RecentDiagrams: the "Recent diagrams" submenu, which the window fills with its list.
  enum class Kind { Item, Separator, Submenu, RecentDiagrams };
  Kind kind = Kind::Item;
  std::string_view text;
  uint16_t command = 0;               // items only
  bool disabled = false;              // grayed in the menu and never enabled
  std::vector<MenuEntry> children;    // submenus only
};

struct Menu {
  std::string_view title;
  std::vector<MenuEntry> entries;
};

// The menu bar, left to right.
const std::vector<Menu>& mainMenuBar();

}  // namespace zuv
