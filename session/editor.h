// SPDX-License-Identifier: MIT
// The editor session: the diagram database and every piece of editor state, owned in one
// place and handed to the subsystems' operations. One per main window (or replay run).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "database/diagram_database.h"
#include "platform/file_on_disk.h"
#include "platform/file_system.h"
#include "platform/host.h"
#include "session/diagram_trust.h"
#include "session/editor_state.h"
#include "session/element_dialog.h"
#include "session/undo_history.h"
#include "session/view_state.h"

namespace zuv {

class Transaction;

// The autosave of the diagram, where the window keeps one (files/autosave.h).
class DiagramAutosave {
 public:
  virtual ~DiagramAutosave() = default;
  // Writes the autosave at once if the diagram has unsaved changes (before the program ends
  // for want of memory).
  virtual void writeNow() = 0;
  // Forgets the diagram's autosave: the diagram was saved, or deliberately left unsaved.
  virtual void discard() = 0;
  // A diagram file was opened: offers to recover an autosave of it newer than the file.
  virtual void diagramOpened() = 0;
};

struct Editor {
  explicit Editor(Host& h) : host(h) {
    db.setRelocationListener([this] { resetEditorReferences(); });
    // "Changed" follows the history: set exactly when the block differs from the state last
    // opened or saved.
    history.setSavedStateListener([this](bool differs) {
      diagramChanged = differs;
      if (differs == lastNotifiedChanged_) return;
      lastNotifiedChanged_ = differs;
      if (changedListener) changedListener(differs);
    });
  }
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  Host& host;
  DiagramDatabase db;
  EditorState edit;
  HighlightList highlights;
  ViewState view;
  RedrawProtocol redraw;
  // Undo and redo of the block's changes, a step per committed transaction.
  UndoHistory history;
  // The transaction of the user operation under way (session/transaction.h), or none.
  Transaction* transaction = nullptr;

  // The open diagram file: while fileOpen is set, Save rewrites currentFileName. While no
  // file has been chosen the name is "*.zuv" or empty.
  std::string currentFileName;
  bool fileOpen = false;
  // No file is open and currentFileName names one still to be created: the first Save
  // creates it (a diagram started for a file name that did not exist yet).
  bool createOnSave = false;
  // The open file as this program last read or wrote it, and the change of it last reported
  // when the window got the focus back (so it is reported once).
  FileOnDisk fileOnDisk;
  FileOnDisk reportedChange;
  // The diagram has changes that were not saved. Derived from the history after every step,
  // undo, redo, open and save; the dialogs and the view timer also set it on the way.
  bool diagramChanged = false;
  // Told when diagramChanged, as derived from the history, turns on or off (a window title's
  // modified marker follows it).
  std::function<void(bool changed)> changedListener;
  // A "Text find" dialog is open (it has no owner, so the menu stays usable).
  bool textFindOpen = false;
  // The file layer the file commands go through (tests inject failures here).
  FileSystem* fileSystem = &systemFileSystem();
  // A diagram file's image already read and checked by whoever named it (zuv replay's
  // diagram): the next Open of that path takes it in place of reading the file again.
  struct ReadAhead {
    std::string path;
    std::vector<uint8_t> image;
  };
  std::optional<ReadAhead> readAhead;
  // What the user agreed the diagrams may do (run programs, read outside their folder);
  // trustEverything answers every such question yes (zuv replay --trust).
  TrustStore trust;
  bool trustEverything = false;
  // The user's own "External editor for every diagram": when set, it runs in place of the
  // diagram's editor setting, without a question.
  std::string userEditor;
  // Opens an element's property dialog (installed by the shell; none: no dialogs).
  ElementDialogOpener openElementDialog = nullptr;
  // The diagram's autosave (installed by the window; none: no autosave).
  DiagramAutosave* autosave = nullptr;

  // A save wrote the block to the diagram's file: it counts as unchanged, and the history's
  // saved mark moves to the state the save wrote.
  void diagramSaved();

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
    highlights.duplicatedLinks.clear();
    highlights.groupMovePending = false;
  }

 private:
  bool lastNotifiedChanged_ = false;
};

}  // namespace zuv
