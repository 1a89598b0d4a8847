// SPDX-License-Identifier: MIT
// "Open...", "Save" and "Save as...", and the reading steps that the imports and the
// child-diagram open share with Open.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_io.h"
#include "platform/host.h"

namespace zuv {

struct Editor;

// Results of Save and Save as: a failed save has shown its message, and only SAVE_DONE may
// clear the changed flag, so the result must be looked at.
enum [[nodiscard]] SaveResult : int { SAVE_DONE = 0, SAVE_FAILED = 1, SAVE_CANCELLED = 2 };

// True when the diagram was replaced (by the file, or by the empty template of a failed
// open); false when the dialog was cancelled, or memory ran out before (the window is then
// closing), and the diagram kept.
bool openDiagram(Editor& editor);
// Open's steps after its dialog, for the file chosen. A diagram that replaced the current
// one starts a fresh history, unchanged.
bool openChosenDiagram(Editor& editor, const FileChoice& choice);
SaveResult saveDiagram(Editor& editor);
SaveResult saveDiagramAs(Editor& editor);
// "PATH was changed by another program since TALVEX read it."
std::string changedOnDiskMessage(const std::string& path);
// When the window gets the focus back: if another program changed the diagram's file since
// it was opened or saved, says so (once for each change) and offers to reload it. A reload
// is a step of its own; declined, the diagram stays and Save asks before overwriting.
bool offerReloadIfChangedOnDisk(Editor& editor);

// Keeps the diagram and names it after a file that does not exist yet: the first Save
// creates that file (after the project-number prompt), as Save as would.
void startNamedDiagram(Editor& editor, const std::string& path);

// Messages of the file commands, byte for byte.
inline constexpr std::string_view kOpenFailedMessage = "E001: Error opening file. Probably it doesn't exist.";
inline constexpr std::string_view kWrongExtensionMessage =
    "E002: The file you have tried to open does not have .ZUV extension.";
inline constexpr std::string_view kCannotReadMessage = "The file you have just opened cannot be read from. Closing file.";
inline constexpr std::string_view kCannotHoldMessage =
    "Oh dear. TALVEX Has opened data file, but cannot resize a RAM block to hold it. Closing file. Recommend that "
    "you exit from TALVEX.";
inline constexpr std::string_view kResizeFailedMessage =
    "E009: Oh dear. TALVEX failed to resize a RAM block. Exiting from TALVEX.";
inline constexpr std::string_view kAllocateFailedMessage =
    "E009: Oh dear. TALVEX failed to allocate a RAM block. Aborting operation.";
inline constexpr std::string_view kCannotSaveMessage = "E013: Cannot save datafile. Aborting Save.";
inline constexpr std::string_view kNothingToSaveMessage = "E014: TALVEX program error. Suggest exit.";

// A file refused before it is read because it is a device, a pipe or a directory.
std::string notRegularFileMessage(std::string_view path);

// Reading steps shared by the commands that read a diagram file.
namespace reading {

// The file exists and may be opened for reading (without blocking on a FIFO).
bool canOpen(const std::string& path, FileSystem& fs);
// The chosen name's extension (from the dialog's extension position) is "zuv" in any case.
bool hasZuvExtension(const FileChoice& choice);
// Reads the first 8 bytes and applies the version test: empty when the file passes, else
// the message to show ("cannot be read from", E003, E004, not a regular file, or a damaged file).
std::string checkVersion(const std::string& path, FileSystem& fs);

// The whole file, checked to be a diagram image that every walk can trust.
struct WholeFile {
  enum class Failure { None, TooLarge, ReadFailed, Damaged };
  Failure failure = Failure::None;
  std::string message;  // the message to show for any failure
  std::vector<uint8_t> bytes;
  bool ok() const { return failure == Failure::None; }
};
WholeFile readDiagramFile(const std::string& path, FileSystem& fs);

}  // namespace reading

}  // namespace zuv
