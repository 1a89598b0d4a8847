// SPDX-License-Identifier: MIT
// Opening a linked child diagram.
#include "files/child_diagram.h"

#include <string>

#include "files/open_save.h"
#include "files/zuv_format.h"
#include "session/editor.h"
#include "session/repaint.h"

namespace zuv {
namespace {

void forgetPointerWork(Editor& e) {
  e.edit.editMode = EM_IDLE;
  e.edit.pendingElement = {};
  e.edit.pressedElement = {};
}

bool fail(Editor& e, std::string_view text) {
  forgetPointerWork(e);
  e.host.messageBox(text, kCaptionProgramError, MessageIcon::Warning);
  return false;
}

}  // namespace

bool openChildDiagram(Editor& e, Record node) {
  if (!node) return false;
  // Used unchanged: a relative name resolves against the current directory.
  const std::string path(node.filespec());
  FileSystem& fs = *e.fileSystem;
  if (!reading::canOpen(path, fs)) return fail(e, kOpenFailedMessage);
  if (std::string fault = reading::checkVersion(path, fs); !fault.empty()) return fail(e, fault);
  // The whole file is read and checked before anything is replaced, so a file that cannot
  // be read leaves the current diagram and its open file as they were.
  reading::WholeFile file = reading::readDiagramFile(path, fs);
  if (!file.ok()) return fail(e, file.message);
  e.currentFileName = path;
  e.fileOpen = true;
  e.createOnSave = false;
  // The view keeps its origin; the zoom level comes with the child's header.
  e.db.replaceBlock(std::move(file.bytes));
  e.fileOnDisk = fileOnDisk(path, e.db.block());
  e.resetEditorReferences();
  verifyLoadedChecksum(e.db, e.host);
  e.history.restart(e.db);
  forgetPointerWork(e);
  e.host.diagramFileUsed(path);
  requestFullRepaint(e, true);
  if (e.autosave) e.autosave->diagramOpened();
  return true;
}

}  // namespace zuv
