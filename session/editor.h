// The editor session: the diagram database and every piece of editor state, owned in one
// place and handed to the subsystems' operations. One per main window (or replay run).
#pragma once

#include <string>

#include "database/diagram_database.h"
#include "platform/file_system.h"
#include "platform/host.h"
#include "session/diagram_trust.h"
#include "session/editor_state.h"
#include "session/element_dialog.h"
#include "session/undo_history.h"
#include "session/view_state.h"

namespace zuv {

struct Editor {
  explicit Editor(Host& h) : host(h) {
    db.setRelocationListener([this] { resetEditorReferences(); });
  }
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  Host& host;
  DiagramDatabase db;
  EditorState edit;
  HighlightList highlights;
  ViewState view;
  RedrawProtocol redraw;
  // Undo and redo of the block's changes (the shell decides when a step is taken).
  UndoHistory history;

  // The open diagram file: while fileOpen is set, Save rewrites currentFileName. While no
  // file has been chosen the name is "*.zuv" or empty.
  std::string currentFileName;
  bool fileOpen = false;
  // No file is open and currentFileName names one still to be created: the first Save
  // creates it (a diagram started for a file name that did not exist yet).
  bool createOnSave = false;
  bool diagramChanged = false;
  // A "Text find" dialog is open (it has no owner, so the menu stays usable).
  bool textFindOpen = false;
  // The file layer the file commands go through (tests inject failures here).
  FileSystem* fileSystem = &systemFileSystem();
  // What the user agreed the diagrams may do (run programs, read outside their folder);
  // trustEverything answers every such question yes (zuv replay --trust).
  TrustStore trust;
  bool trustEverything = false;
  // The user's own "External editor for every diagram": when set, it runs in place of the
  // diagram's editor setting, without a question.
  std::string userEditor;
  // Opens an element's property dialog (installed by the shell; none: no dialogs).
  ElementDialogOpener openElementDialog = nullptr;

  // Forgets every element reference the editor holds and returns to idle; called
  // whenever the block may move.
  void resetEditorReferences() {
    edit.editMode = EM_IDLE;
    edit.pendingElement = {};
    edit.lastPlacedElement = {};
    edit.pressedElement = {};
    edit.selectedElement = {};
    view.focusElement = {};
    view.flashedElement = {};
    redraw.eraseList.clear();
    redraw.drawList.clear();
    highlights.clear();
    // The copies of "Duplicate" and a pending "Move" name records too: a group that
    // followed the pointer ends here.
    highlights.duplicates.clear();
    highlights.groupMovePending = false;
  }
};

}  // namespace zuv
