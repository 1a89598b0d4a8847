// SPDX-License-Identifier: MIT
// The keyboard's way into the menus: the standard shortcuts of the commands that have one,
// and the mnemonic letter of each menu title and item.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zuv {

// The shortcuts of a command in portable key-sequence text ("Ctrl+O"; several separated by
// "; ", the first one shown in the menu), or empty. None of them is a key the view gives a
// meaning (arrows, Ctrl+arrows, Delete, Ctrl+Delete).
std::string_view standardShortcut(uint16_t command);

// The position of the mnemonic letter in each text of one menu level (kNoMnemonic when none
// is left), no letter used twice whatever its case. The first letter of the first word is
// preferred, then the first letter of another word, then any other letter or digit; in each
// round the enabled entries choose before the grayed ones.
inline constexpr size_t kNoMnemonic = size_t(-1);
std::vector<size_t> mnemonicPositions(const std::vector<std::string_view>& texts,
                                      const std::vector<bool>& disabled = {});

}  // namespace zuv
