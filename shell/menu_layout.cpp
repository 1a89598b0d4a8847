// SPDX-License-Identifier: MIT
// The main window's menu bar.
#include "shell/menu_layout.h"

#include "platform/translation.h"
#include "shell/command_ids.h"

namespace zuv {
namespace {

// Builds the whole menu bar once as a constant tree of plain data. Small helpers each fill one
// kind of entry, buildMenuBar() nests them into menus in display order, and mainMenuBar() hands
// out the single finished copy. The helpers name no fields: they list the values in the order
// MenuEntry declares them, so reordering or inserting a field there means changing them all. Key
// shortcuts are not stored in the entries; standardShortcut() finds them by command.
MenuEntry item(std::string_view text, uint16_t command) { return {MenuEntry::Kind::Item, text, command, false, {}}; }
// Differs from item() only in the disabled flag. The entry still carries its command, so turning
// it into a working one takes no more here than calling item() instead.
MenuEntry grayed(std::string_view text, uint16_t command) { return {MenuEntry::Kind::Item, text, command, true, {}}; }
// Empty text and command 0 are fillers: code that walks the entries has to look at the kind before
// it uses either of them.
MenuEntry separator() { return {MenuEntry::Kind::Separator, {}, 0, false, {}}; }
// The children are taken by value and moved into the entry, so a braced list at the call ends up
// owned by the parent. Command 0 is a filler, since the submenu itself sends nothing.
MenuEntry submenu(std::string_view text, std::vector<MenuEntry> children) {
  return {MenuEntry::Kind::Submenu, text, 0, false, std::move(children)};
}

// A command does not identify one entry: IDM_ABOUT is sent both by "About..." under Control and by
// "About TALVEX" under Help, so a search by command can meet two entries. The texts are held as
// string views, which means that whatever they point at must live as long as the table; a string
// put together in a temporary here would dangle. The recent-diagrams entry is written out in full
// because no helper makes its kind, and its children stay empty.
std::vector<Menu> buildMenuBar() {
  // A vector built from a braced list copies its elements out of that list, nested entries
  // included. That cost is paid once, because mainMenuBar() keeps the result.
  return {
      {ZUV_TRANSLATE_NOOP("zuv", "File"),
       {item(ZUV_TRANSLATE_NOOP("zuv", "Open..."), IDM_OPEN),
        {MenuEntry::Kind::RecentDiagrams, ZUV_TRANSLATE_NOOP("zuv", "Recent diagrams"), 0, false, {}},
        item(ZUV_TRANSLATE_NOOP("zuv", "Import template..."), IDM_IMPORT_TEMPLATE),
        item(ZUV_TRANSLATE_NOOP("zuv", "Import diagram..."), IDM_IMPORT_DIAGRAM),
        item(ZUV_TRANSLATE_NOOP("zuv", "Save"), IDM_SAVE),
        item(ZUV_TRANSLATE_NOOP("zuv", "Save as..."), IDM_SAVE_AS),
        grayed(ZUV_TRANSLATE_NOOP("zuv", "Selected elements save as..."), IDM_SELECTED_ELEMENTS_SAVE_AS),
        grayed(ZUV_TRANSLATE_NOOP("zuv", "Printer setup..."), IDM_PRINTER_SETUP),
        item(ZUV_TRANSLATE_NOOP("zuv", "Print"), IDM_PRINT),
        item(ZUV_TRANSLATE_NOOP("zuv", "Export..."), IDM_EXPORT),
        item(ZUV_TRANSLATE_NOOP("zuv", "Exit"), IDM_EXIT),
        separator(),
        item(ZUV_TRANSLATE_NOOP("zuv", "Generate code for selected node[s]"), IDM_GENERATE_CODE)}},
      {ZUV_TRANSLATE_NOOP("zuv", "Edit"),
       {item(ZUV_TRANSLATE_NOOP("zuv", "Undo"), IDM_UNDO), item(ZUV_TRANSLATE_NOOP("zuv", "Redo"), IDM_REDO),
        separator(), item(ZUV_TRANSLATE_NOOP("zuv", "Copy"), IDM_COPY_ELEMENTS),
        item(ZUV_TRANSLATE_NOOP("zuv", "Paste"), IDM_PASTE_ELEMENTS),
        item(ZUV_TRANSLATE_NOOP("zuv", "Select all"), IDM_SELECT_ALL)}},
      {ZUV_TRANSLATE_NOOP("zuv", "Elements"),
       {item(ZUV_TRANSLATE_NOOP("zuv", "Node"), IDM_NODE),
        item(ZUV_TRANSLATE_NOOP("zuv", "Condition"), IDM_CONDITION),
        item(ZUV_TRANSLATE_NOOP("zuv", "Action"), IDM_ACTION),
        item(ZUV_TRANSLATE_NOOP("zuv", "Comment"), IDM_COMMENT),
        separator(),
        item(ZUV_TRANSLATE_NOOP("zuv", "Simple variable"), IDM_SIMPLE_VARIABLE),
        item(ZUV_TRANSLATE_NOOP("zuv", "Pointer"), IDM_POINTER),
        item(ZUV_TRANSLATE_NOOP("zuv", "Structure"), IDM_STRUCTURE),
        item(ZUV_TRANSLATE_NOOP("zuv", "Array"), IDM_ARRAY),
        item(ZUV_TRANSLATE_NOOP("zuv", "Generic data"), IDM_GENERIC_DATA),
        grayed(ZUV_TRANSLATE_NOOP("zuv", "Hardware interface"), IDM_HARDWARE_INTERFACE),
        separator(),
        item(ZUV_TRANSLATE_NOOP("zuv", "Execution-flow, 1-way"), IDM_EXEC_FLOW_1WAY),
        item(ZUV_TRANSLATE_NOOP("zuv", "Execution-flow, 2-way"), IDM_EXEC_FLOW_2WAY),
        item(ZUV_TRANSLATE_NOOP("zuv", "Async-signal wire"), IDM_ASYNC_SIGNAL_WIRE),
        grayed(ZUV_TRANSLATE_NOOP("zuv", "Signal wire, 2-way+timeout"), IDM_SIGNAL_WIRE_2WAY_TIMEOUT),
        item(ZUV_TRANSLATE_NOOP("zuv", "Data/hardware wire"), IDM_DATA_HARDWARE_WIRE),
        grayed(ZUV_TRANSLATE_NOOP("zuv", "Mutual-exclusion wire"), IDM_MUTUAL_EXCLUSION_WIRE),
        separator(),
        item(ZUV_TRANSLATE_NOOP("zuv", "Execution icon"), IDM_EXECUTION_ICON),
        item(ZUV_TRANSLATE_NOOP("zuv", "Text-file icon"), IDM_TEXT_FILE_ICON),
        item(ZUV_TRANSLATE_NOOP("zuv", "Make icon"), IDM_MAKE_ICON)}},
      {ZUV_TRANSLATE_NOOP("zuv", "Control"),
       {item(ZUV_TRANSLATE_NOOP("zuv", "Normal size"), IDM_NORMAL_SIZE),
        item(ZUV_TRANSLATE_NOOP("zuv", "Zoom out"), IDM_ZOOM_OUT),
        item(ZUV_TRANSLATE_NOOP("zuv", "Zoom in"), IDM_ZOOM_IN),
        item(ZUV_TRANSLATE_NOOP("zuv", "Go to origin"), IDM_GO_TO_ORIGIN), separator(),
        item(ZUV_TRANSLATE_NOOP("zuv", "Text find..."), IDM_TEXT_FIND),
        item(ZUV_TRANSLATE_NOOP("zuv", "Element# find..."), IDM_ELEMENT_FIND), separator(),
        item(ZUV_TRANSLATE_NOOP("zuv", "Selection rectangle"), IDM_SELECTION_RECTANGLE),
        item(ZUV_TRANSLATE_NOOP("zuv", "Duplicate selected elements"), IDM_DUPLICATE_SELECTED),
        item(ZUV_TRANSLATE_NOOP("zuv", "Move selected elements"), IDM_MOVE_SELECTED),
        grayed(ZUV_TRANSLATE_NOOP("zuv", "Delete selected elements"), IDM_DELETE_SELECTED),
        item(ZUV_TRANSLATE_NOOP("zuv", "Delete entire diagram"), IDM_DELETE_ENTIRE_DIAGRAM),
        item(ZUV_TRANSLATE_NOOP("zuv", "Copy to clipboard"), IDM_COPY_TO_CLIPBOARD), separator(),
        item(ZUV_TRANSLATE_NOOP("zuv", "Database integrity check"), IDM_INTEGRITY_CHECK),
        submenu(ZUV_TRANSLATE_NOOP("zuv", "Configuration..."),
                {item(ZUV_TRANSLATE_NOOP("zuv", "Project management..."), IDM_PROJECT_MANAGEMENT),
                 item(ZUV_TRANSLATE_NOOP("zuv", "Language and editor..."), IDM_LANGUAGE_AND_EDITOR),
                 item(ZUV_TRANSLATE_NOOP("zuv", "Generated source file..."), IDM_GENERATED_SOURCE_FILE),
                 grayed(ZUV_TRANSLATE_NOOP("zuv", "Operating System..."), IDM_OPERATING_SYSTEM),
                 item(ZUV_TRANSLATE_NOOP("zuv", "TALVEX preferences..."), IDM_PREFERENCES)}),
        item(ZUV_TRANSLATE_NOOP("zuv", "About..."), IDM_ABOUT)}},
      {ZUV_TRANSLATE_NOOP("zuv", "Help"),
       {item(ZUV_TRANSLATE_NOOP("zuv", "ZUV editor manual"), IDM_MANUAL),
        item(ZUV_TRANSLATE_NOOP("zuv", "About TALVEX"), IDM_ABOUT),
        item(ZUV_TRANSLATE_NOOP("zuv", "About Qt"), IDM_ABOUT_QT)}},
  };
}

}  // namespace

const std::vector<Menu>& mainMenuBar() {
  // Built on the first call and kept until the program ends, so references into the menus stay
  // valid between calls. The language guarantees that this initialization runs once even if
  // several threads arrive together.
  static const std::vector<Menu> menus = buildMenuBar();
  return menus;
}

}  // namespace zuv
