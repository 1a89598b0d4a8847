// SPDX-License-Identifier: MIT
// The menus' keys: mnemonics unique in every menu level of the real menu bar (every
// enabled item has one), the order in
// which they are chosen, the standard shortcuts, and the recent-diagrams list.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "shell/command_ids.h"
#include "shell/menu_keys.h"
#include "shell/menu_layout.h"
#include "shell/recent_diagrams.h"

namespace zuv {
namespace {

// The texts with the mnemonic marked: "&Open...".
std::vector<std::string> marked(const std::vector<std::string_view>& texts, const std::vector<bool>& disabled = {}) {
  // mnemonicPositions answers with one index per text, in the order of the texts, or kNoMnemonic,
  // which leaves that text unmarked. Inserting at the index puts the mark before the chosen
  // character: index 5 in "Save as..." gives "Save &as...".
  const std::vector<size_t> at = mnemonicPositions(texts, disabled);
  std::vector<std::string> out;
  for (size_t i = 0; i < texts.size(); ++i) {
    std::string t(texts[i]);
    if (at[i] != kNoMnemonic) t.insert(at[i], "&");
    out.push_back(t);
  }
  return out;
}

// Checks one level and then calls itself for each submenu. The set of letters is local to the
// call, so a submenu may reuse a letter of its parent. A failed ASSERT_NE leaves only this call,
// so the submenus below that level go unchecked while the caller carries on.
void expectUniqueMnemonics(const std::vector<MenuEntry>& entries, const std::string& where) {
  std::vector<std::string_view> texts;
  std::vector<bool> disabled;
  for (const MenuEntry& e : entries)
    if (e.kind != MenuEntry::Kind::Separator) {
      // Both lists are filled together and skip separators, so index i means the same item in
      // each, though not the same index in entries.
      texts.push_back(e.text);
      disabled.push_back(e.disabled);
    }
  const std::vector<size_t> at = mnemonicPositions(texts, disabled);
  std::set<char> letters;
  for (size_t i = 0; i < texts.size(); ++i) {
    // A grayed item may be left without one when its letters are taken.
    if (disabled[i] && at[i] == kNoMnemonic) continue;
    ASSERT_NE(at[i], kNoMnemonic) << where << ": " << texts[i];
    // Letters are compared in lower case, and insert reports false for one already taken. A grayed
    // item that did get a mnemonic must be unique too.
    EXPECT_TRUE(letters.insert(char(std::tolower(texts[i][at[i]]))).second) << where << ": " << texts[i];
  }
  for (const MenuEntry& e : entries)
    if (e.kind == MenuEntry::Kind::Submenu) expectUniqueMnemonics(e.children, where + " > " + std::string(e.text));
}

TEST(MenuKeysTest, EveryMenuLevelOfTheMenuBarHasUniqueMnemonics) {
  std::vector<std::string_view> titles;
  for (const Menu& m : mainMenuBar()) {
    titles.push_back(m.title);
    expectUniqueMnemonics(m.entries, std::string(m.title));
  }
  // The titles form a level of their own: "Edit" takes E first, so "Elements" has to move on to
  // its l.
  EXPECT_EQ(marked(titles), (std::vector<std::string>{"&File", "&Edit", "E&lements", "&Control", "&Help"}));
}

TEST(MenuKeysTest, MnemonicsPreferFirstLettersAndLetEnabledEntriesChooseFirst) {
  struct Case {
    const char* what;
    std::vector<std::string_view> texts;
    std::vector<bool> disabled;
    std::vector<std::string> expected;
  } cases[] = {
      {"first letters", {"Open...", "Save", "Save as..."}, {}, {"&Open...", "&Save", "Save &as..."}},
      {"a later word before any letter", {"Zoom out", "Zoom in"}, {}, {"&Zoom out", "Zoom &in"}},
      {"any letter last, case ignored", {"Print", "print"}, {}, {"&Print", "p&rint"}},
      {"first words win over later words", {"Delete all", "About"}, {}, {"&Delete all", "&About"}},
      {"grayed entries choose after enabled ones", {"Printer setup...", "Print"}, {true, false},
       {"Printer &setup...", "&Print"}},
      {"punctuation and digits", {"Element# find...", "1-way", "#"}, {}, {"&Element# find...", "&1-way", "#"}},
  };
  // An empty disabled list means that no entry is grayed. In the grayed case "Print" takes P
  // although it comes second, and "Printer setup..." falls back to the s of its later word. A lone
  // "#" offers no letter or digit and stays unmarked.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(marked(c.texts, c.disabled), c.expected);
  }
}

TEST(MenuKeysTest, StandardShortcutsLeaveTheViewsKeysAlone) {
  EXPECT_EQ(standardShortcut(IDM_OPEN), "Ctrl+O");
  EXPECT_EQ(standardShortcut(IDM_SAVE_AS), "Ctrl+Shift+S");
  EXPECT_EQ(standardShortcut(IDM_ZOOM_IN), "Ctrl++; Ctrl+=");
  EXPECT_EQ(standardShortcut(IDM_NODE), "");
  // The counter is an int because a uint16_t would wrap from 0xFFFF to 0 and the loop would never
  // end. The substring search also rejects combinations such as "Ctrl+Left".
  for (int id = 0; id <= 0xFFFF; ++id) {
    const std::string keys(standardShortcut(uint16_t(id)));
    for (const char* taken : {"Left", "Right", "Up", "Down", "Del"})
      EXPECT_EQ(keys.find(taken), std::string::npos) << id << ": " << keys;
  }
}

TEST(RecentDiagramsTest, NewestFirstEachOnceAtMostEight) {
  RecentDiagrams recent;
  for (int i = 1; i <= 10; ++i) recent.add("/d/" + std::to_string(i) + ".zuv");
  // Ten adds leave 10 down to 3. Adding 5 again moves it to the front instead of listing it twice,
  // and the empty path is ignored, so eight remain.
  recent.add("/d/5.zuv");
  recent.add("");
  EXPECT_EQ(recent.paths(), (std::vector<std::string>{"/d/5.zuv", "/d/10.zuv", "/d/9.zuv", "/d/8.zuv", "/d/7.zuv",
                                                      "/d/6.zuv", "/d/4.zuv", "/d/3.zuv"}));
  EXPECT_TRUE(recent.remove("/d/9.zuv"));
  EXPECT_FALSE(recent.remove("/d/9.zuv"));
  EXPECT_EQ(recent.paths().size(), 7u);

  // A stored list keeps its order: the empty path and the second "/a.zuv" drop out first, and only
  // then does the limit of eight cut off "/i".
  const RecentDiagrams stored({"/a.zuv", "", "/b.zuv", "/a.zuv", "/c", "/d", "/e", "/f", "/g", "/h", "/i"});
  EXPECT_EQ(stored.paths(), (std::vector<std::string>{"/a.zuv", "/b.zuv", "/c", "/d", "/e", "/f", "/g", "/h"}));
}

}  // namespace
}  // namespace zuv
