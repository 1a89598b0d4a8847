// The main window's menu bar.
#include "shell/menu_layout.h"

#include "shell/command_ids.h"

namespace zuv {
namespace {

MenuEntry item(std::string_view text, uint16_t command) { return {MenuEntry::Kind::Item, text, command, false, {}}; }
MenuEntry grayed(std::string_view text, uint16_t command) { return {MenuEntry::Kind::Item, text, command, true, {}}; }
MenuEntry separator() { return {MenuEntry::Kind::Separator, {}, 0, false, {}}; }
MenuEntry submenu(std::string_view text, std::vector<MenuEntry> children) {
  return {MenuEntry::Kind::Submenu, text, 0, false, std::move(children)};
}

std::vector<Menu> buildMenuBar() {
  return {
      {"File",
       {item("Open...", IDM_OPEN), {MenuEntry::Kind::RecentDiagrams, "Recent diagrams", 0, false, {}},
        item("Import template...", IDM_IMPORT_TEMPLATE),
        item("Import diagram...", IDM_IMPORT_DIAGRAM), item("Save", IDM_SAVE), item("Save as...", IDM_SAVE_AS),
        grayed("Selected elements save as...", IDM_SELECTED_ELEMENTS_SAVE_AS),
        grayed("Printer setup...", IDM_PRINTER_SETUP), item("Print", IDM_PRINT), item("Export...", IDM_EXPORT),
        item("Exit", IDM_EXIT), separator(),
        item("Generate code for selected node[s]", IDM_GENERATE_CODE)}},
      {"Edit",
       {item("Undo", IDM_UNDO), item("Redo", IDM_REDO), separator(), item("Copy", IDM_COPY_ELEMENTS),
        item("Paste", IDM_PASTE_ELEMENTS), item("Select all", IDM_SELECT_ALL)}},
      {"Elements",
       {item("Node", IDM_NODE), item("Condition", IDM_CONDITION), item("Action", IDM_ACTION),
        item("Comment", IDM_COMMENT), separator(), item("Simple variable", IDM_SIMPLE_VARIABLE),
        item("Pointer", IDM_POINTER), item("Structure", IDM_STRUCTURE), item("Array", IDM_ARRAY),
        item("Generic data", IDM_GENERIC_DATA), grayed("Hardware interface", IDM_HARDWARE_INTERFACE), separator(),
        item("Execution-flow, 1-way", IDM_EXEC_FLOW_1WAY), item("Execution-flow, 2-way", IDM_EXEC_FLOW_2WAY),
        item("Async-signal wire", IDM_ASYNC_SIGNAL_WIRE),
        grayed("Signal wire, 2-way+timeout", IDM_SIGNAL_WIRE_2WAY_TIMEOUT),
        item("Data/hardware wire", IDM_DATA_HARDWARE_WIRE),
        grayed("Mutual-exclusion wire", IDM_MUTUAL_EXCLUSION_WIRE), separator(),
        item("Execution icon", IDM_EXECUTION_ICON), item("Text-file icon", IDM_TEXT_FILE_ICON),
        item("Make icon", IDM_MAKE_ICON)}},
      {"Control",
       {item("Normal size", IDM_NORMAL_SIZE), item("Zoom out", IDM_ZOOM_OUT), item("Zoom in", IDM_ZOOM_IN),
        item("Go to origin", IDM_GO_TO_ORIGIN), separator(), item("Text find...", IDM_TEXT_FIND),
        item("Element# find...", IDM_ELEMENT_FIND), separator(),
        item("Selection rectangle", IDM_SELECTION_RECTANGLE),
        item("Duplicate selected elements", IDM_DUPLICATE_SELECTED),
        item("Move selected elements", IDM_MOVE_SELECTED),
        grayed("Delete selected elements", IDM_DELETE_SELECTED),
        item("Delete entire diagram", IDM_DELETE_ENTIRE_DIAGRAM),
        item("Copy to clipboard", IDM_COPY_TO_CLIPBOARD), separator(),
        item("Database integrity check", IDM_INTEGRITY_CHECK),
        submenu("Configuration...",
                {item("Project management...", IDM_PROJECT_MANAGEMENT),
                 item("Language and editor...", IDM_LANGUAGE_AND_EDITOR),
                 item("Generated source file...", IDM_GENERATED_SOURCE_FILE),
                 grayed("Operating System...", IDM_OPERATING_SYSTEM),
                 item("TALVEX preferences...", IDM_PREFERENCES)}),
        item("About...", IDM_ABOUT)}},
      {"Help",
       {item("ZUV editor manual", IDM_MANUAL), item("About TALVEX", IDM_ABOUT), item("About Qt", IDM_ABOUT_QT)}},
  };
}

}  // namespace

const std::vector<Menu>& mainMenuBar() {
  static const std::vector<Menu> menus = buildMenuBar();
  return menus;
}

}  // namespace zuv
