// SPDX-License-Identifier: MIT
// "Open...", "Save" and "Save as...".
#include "files/open_save.h"

#include <fcntl.h>

#include <new>
#include <optional>
#include <utility>

#include "file_names/save_names.h"
#include "files/leaving_question.h"
#include "files/project_dialog.h"
#include "files/zuv_format.h"
#include "session/editor.h"

namespace zuv {

// Opens, saves and names diagram files, and supplies the reading steps that the imports use too.
// Where a save goes depends on three shared Editor fields: currentFileName, fileOpen and
// createOnSave. With fileOpen set, Save overwrites the named file; with only createOnSave set it
// creates that file; with neither it becomes Save as. Opening discards the current diagram as soon
// as a file is chosen, then tests the file step by step and installs its bytes only after the
// whole image has passed.
std::string notRegularFileMessage(std::string_view path) {
  return "The file \"" + std::string(path) +
         "\" is not a regular file (it is a device, a pipe or a directory), so it cannot be read as a diagram.";
}

namespace reading {

bool canOpen(const std::string& path, FileSystem& fs) {
  // Without O_NONBLOCK, opening a FIFO that has no writer would hang the program, and O_NOCTTY
  // keeps a terminal device from becoming the controlling terminal. A directory opens this way
  // too, so success does not mean a regular file.
  const int fd = fs.open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  fs.close(fd);
  return true;
}

bool hasZuvExtension(const FileChoice& choice) {
  // An offset of 0 stands for no extension, and one past the end would make substr throw. For
  // "a.zuv" the offset is 2, which leaves "zuv".
  if (choice.extensionOffset == 0 || choice.extensionOffset > choice.path.size()) return false;
  std::string_view ext = std::string_view(choice.path).substr(choice.extensionOffset);
  if (ext.size() != 3) return false;
  constexpr std::string_view zuv = "zuv";
  // Setting bit 0x20 turns an ASCII capital into its small letter, 'Z' (0x5A) into 'z' (0x7A), so
  // "ZUV" and "Zuv" match as well.
  for (size_t i = 0; i < 3; ++i)
    if ((ext[i] | 0x20) != zuv[i]) return false;
  return true;
}

std::string checkVersion(const std::string& path, FileSystem& fs) {
  // A file shorter than 8 bytes is no read error: the actual length is passed on and
  // checkImageVersion judges it.
  FileResult<std::vector<uint8_t>> head = readFileHead(path, 8, fs);
  if (!head) {
    if (head.error().kind == FileErrorKind::NotRegular) return notRegularFileMessage(path);
    return std::string(kCannotReadMessage);
  }
  return checkImageVersion(head.value().data(), head.value().size()).message;
}

WholeFile readDiagramFile(const std::string& path, FileSystem& fs) {
  WholeFile file;
  FileResult<std::vector<uint8_t>> read = readWholeFile(path, fs);
  if (!read) {
    // Too large is kept apart from the other read errors because the imports replace its message
    // with their own.
    const bool tooLarge = read.error().kind == FileErrorKind::TooLarge;
    file.failure = tooLarge ? WholeFile::Failure::TooLarge : WholeFile::Failure::ReadFailed;
    file.message = read.error().kind == FileErrorKind::NotRegular ? notRegularFileMessage(path)
                   : tooLarge                                     ? std::string(kCannotHoldMessage)
                                                                  : std::string(kCannotReadMessage);
    return file;
  }
  ImageCheck check = checkImage(read.value().data(), read.value().size());
  if (!check.ok()) {
    file.failure = WholeFile::Failure::Damaged;
    file.message = std::move(check.message);
    return file;
  }
  // Moved in only after the check has passed, so on any failure bytes stays empty.
  file.bytes = std::move(read.value());
  return file;
}

}  // namespace reading

namespace {

constexpr std::string_view kNoFileOpened = "WARNING. You haven't opened a file. Keeping previously-opened file.";
constexpr std::string_view kNotSavedAs = "WARNING. You haven't saved-as the file. Keeping previously-opened file.";
constexpr std::string_view kNoProjectNumber =
    "Excuse me, but you did not allocate non-zero Project and Sub-project numbers to this diagram. Aborting save "
    "operation.";
constexpr std::string_view kUnableToSave = "TALVEX was unable to save the diagram.";
constexpr std::string_view kFilePattern = "*.zuv";

void warn(Editor& e, std::string_view text, std::string_view caption) {
  e.host.messageBox(text, caption, MessageIcon::Warning);
}

// A save that stops with a message: the picture behind the box is repainted in full.
SaveResult saveFails(Editor& e, std::string_view text, std::string_view caption) {
  warn(e, text, caption);
  requestFullRepaint(e, false);
  return SAVE_FAILED;
}

// Ends a half-finished pointer action but keeps the selection and the focus element, so cancelling
// Open or Save as does not lose them.
void forgetPointerWork(Editor& e) {
  e.edit.editMode = EM_IDLE;
  e.edit.pendingElement = {};
  e.edit.pressedElement = {};
}

// The failure path of Open after the diagram has been reset: no file is open.
bool openFails(Editor& e, std::string_view text) {
  forgetPointerWork(e);
  warn(e, text, kCaptionProgramError);
  // currentFileName still holds the path that failed, but with fileOpen and createOnSave both
  // false the next Save asks for a name instead of using it.
  e.fileOpen = false;
  // True although the open failed, because the previous diagram has already been replaced by the
  // empty template.
  return true;
}

// Steps shared by Save and Save as: the view origin, then the project-number prompt.
// Returns none to go on, else the result to return.
std::optional<SaveResult> storeOriginAndAskProject(Editor& e) {
  e.db.setViewOriginX(e.view.viewLeft);
  e.db.setViewOriginY(e.view.viewTop);
  if (e.db.projectNumber() != 0) return std::nullopt;
  if (showProjectManagement(e) == 2) return SAVE_CANCELLED;
  // Tested again because the dialog can end without cancelling and still leave the number at zero.
  if (e.db.projectNumber() == 0) return saveFails(e, kNoProjectNumber, kCaptionTalvex);
  return std::nullopt;
}

// The file as the save left it: read back, since a shorter diagram keeps the old tail.
void rememberFileOnDisk(Editor& e) {
  FileResult<std::vector<uint8_t>> written = readWholeFile(e.currentFileName, *e.fileSystem);
  e.fileOnDisk = written ? fileOnDisk(e.currentFileName, written.value()) : FileOnDisk();
}

// Creates currentFileName and writes the diagram into it; the file stays open. Created
// exclusively: a save never replaces a file that it did not open.
SaveResult createAndWrite(Editor& e) {
  prepareForSave(e.db, e.view.viewLeft, e.view.viewTop);
  if (!createDiagramFile(e.currentFileName, e.db.block(), *e.fileSystem)) {
    e.currentFileName.clear();
    e.createOnSave = false;
    return saveFails(e, kUnableToSave, kCaptionProgramError);
  }
  e.fileOpen = true;
  e.createOnSave = false;
  e.diagramSaved();
  rememberFileOnDisk(e);
  e.host.diagramFileUsed(e.currentFileName);
  requestFullRepaint(e, false);
  return SAVE_DONE;
}

// A block without a whole header has nothing a save could write.
bool nothingToSave(const Editor& e) { return e.db.databaseSize() < kHeaderSize; }

}  // namespace

namespace {
bool readChosenDiagram(Editor& e, const FileChoice& choice);
}  // namespace

bool openDiagram(Editor& e) {
  const std::string previousName = e.currentFileName;
  e.currentFileName = kFilePattern;
  std::optional<FileChoice> choice = e.host.openFileDialog();
  e.currentFileName = previousName;
  if (!choice) {
    forgetPointerWork(e);
    if (e.fileOpen) warn(e, kNoFileOpened, kCaptionUserWarning);
    return false;
  }
  return openChosenDiagram(e, *choice);
}

bool openChosenDiagram(Editor& e, const FileChoice& choice) {
  if (!readChosenDiagram(e, choice)) return false;
  // Another diagram starts a history of its own.
  e.diagramChanged = false;
  e.history.restart(e.db);
  if (e.fileOpen && e.autosave) e.autosave->diagramOpened();
  return true;
}

namespace {

bool readChosenDiagram(Editor& e, const FileChoice& choice) {
  // An image read ahead serves this Open alone, whether it is taken or the file is refused.
  std::optional<Editor::ReadAhead> ahead = std::exchange(e.readAhead, std::nullopt);
  try {
    e.db.resetToTemplate();
  } catch (const std::bad_alloc&) {
    // The diagram is still whole, with its file: it may be saved before the window goes.
    exitAfterAllocationFailure(e);
    return false;
  }
  // From here on the previous diagram is gone, whatever happens.
  e.currentFileName = choice.path;
  e.fileOnDisk = {};
  e.fileOpen = false;
  e.createOnSave = false;
  e.resetEditorReferences();
  requestFullRepaint(e, true);

  FileSystem& fs = *e.fileSystem;
  const std::string& path = choice.path;
  if (!reading::canOpen(path, fs)) return openFails(e, kOpenFailedMessage);
  if (!reading::hasZuvExtension(choice)) return openFails(e, kWrongExtensionMessage);
  if (std::string fault = reading::checkVersion(path, fs); !fault.empty()) return openFails(e, fault);
  reading::WholeFile file;
  if (ahead && ahead->path == path)
    file.bytes = std::move(ahead->image);
  else
    file = reading::readDiagramFile(path, fs);
  ahead.reset();
  if (!file.ok()) return openFails(e, file.message);
  e.db.replaceBlock(std::move(file.bytes));
  e.fileOnDisk = fileOnDisk(path, e.db.block());
  e.resetEditorReferences();
  verifyLoadedChecksum(e.db, e.host);
  adoptLoadedBlock(e.db, e.view);
  e.resetEditorReferences();
  requestFullRepaint(e, true);
  e.fileOpen = true;
  e.host.diagramFileUsed(path);
  return true;
}

}  // namespace

SaveResult saveDiagram(Editor& e) {
  if (nothingToSave(e)) return saveFails(e, kNothingToSaveMessage, kCaptionProgramError);
  if (std::optional<SaveResult> result = storeOriginAndAskProject(e)) return *result;
  if (!e.fileOpen) return e.createOnSave ? createAndWrite(e) : saveDiagramAs(e);
  if (changedOnDisk(e.currentFileName, e.fileOnDisk, *e.fileSystem) &&
      e.host.messageBox(changedOnDiskMessage(e.currentFileName) + " Overwrite it with this diagram?", kCaptionTalvex,
                        MessageIcon::Warning, MessageButtons::OverwriteCancel) != MessageResult::Overwrite) {
    requestFullRepaint(e, false);
    return SAVE_CANCELLED;
  }
  prepareForSave(e.db, e.view.viewLeft, e.view.viewTop);
  if (!saveDiagramImage(e.currentFileName, e.db.block(), *e.fileSystem))
    return saveFails(e, kCannotSaveMessage, kCaptionProgramError);
  e.diagramSaved();
  rememberFileOnDisk(e);
  e.host.diagramFileUsed(e.currentFileName);
  return SAVE_DONE;
}

SaveResult saveDiagramAs(Editor& e) {
  forgetPointerWork(e);
  if (nothingToSave(e)) return saveFails(e, kNothingToSaveMessage, kCaptionProgramError);
  if (std::optional<SaveResult> result = storeOriginAndAskProject(e)) return *result;

  const std::string previousName = e.currentFileName;
  e.currentFileName = kFilePattern;
  std::optional<FileChoice> choice = e.host.saveFileDialog();
  if (!choice) {
    e.currentFileName = previousName;
    if (e.fileOpen) warn(e, kNotSavedAs, kCaptionTalvex);
    requestFullRepaint(e, false);
    return SAVE_CANCELLED;
  }
  e.fileOpen = false;
  e.createOnSave = false;
  e.currentFileName = choice->path;
  return createAndWrite(e);
}

std::string changedOnDiskMessage(const std::string& path) {
  return path + " was changed by another program since TALVEX read it.";
}

bool offerReloadIfChangedOnDisk(Editor& e) {
  if (!e.fileOpen || !changedOnDisk(e.currentFileName, e.fileOnDisk, *e.fileSystem)) return false;
  // Said once for each change.
  const FileOnDisk now = fileOnDisk(e.currentFileName, {});
  if (e.reportedChange.known && e.reportedChange.sameStatus(now)) return false;
  e.reportedChange = now;
  std::string text = changedOnDiskMessage(e.currentFileName) + " Do you want to reload it?";
  if (e.diagramChanged) text += " Undo brings this diagram back.";
  if (e.host.messageBox(text, kCaptionTalvex, MessageIcon::Question, MessageButtons::YesNo) != MessageResult::Yes)
    return false;
  reading::WholeFile file = reading::readDiagramFile(e.currentFileName, *e.fileSystem);
  if (!file.ok()) {
    warn(e, file.message, kCaptionProgramError);
    return false;
  }
  // A step of its own: the diagram as it was comes back with Undo, and the file's state is
  // the saved one.
  e.db.replaceBlock(std::move(file.bytes));
  e.fileOnDisk = fileOnDisk(e.currentFileName, e.db.block());
  e.resetEditorReferences();
  verifyLoadedChecksum(e.db, e.host);
  adoptLoadedBlock(e.db, e.view);
  requestFullRepaint(e, true);
  e.diagramSaved();
  return true;
}

void startNamedDiagram(Editor& e, const std::string& path) {
  e.currentFileName = path;
  e.fileOnDisk = {};
  e.fileOpen = false;
  e.createOnSave = true;
  requestFullRepaint(e, true);
}

}  // namespace zuv
