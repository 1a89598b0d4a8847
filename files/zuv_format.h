// SPDX-License-Identifier: MIT
// The .ZUV file format: the block image with its checksum, the validity rules on reading,
// and what is stored just before a save and applied just after an open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "database/diagram_database.h"

namespace zuv {

class Host;
struct ViewState;

// File layout (little-endian):
//   OFFSET                      SIZE                       CONTENT
//   0                           11961                      header (see diagram_database.h)
//   11961                       recordCount * recordStride element records, free ones included
//   11961 + count * stride      any, possibly 0            trailing bytes, kept, never read
// A file is exactly the block written byte for byte; the checksum at offset 0 covers the
// header from offset 4 and the record area except its very last byte.

// Messages of the reading rules, byte for byte as the editor shows them.
inline constexpr std::string_view kOlderVersionMessage =
    "E003: The file you have tried to open is for an earlier version of BRINDO Diagrammer. Cannot convert.";
inline constexpr std::string_view kNewerVersionMessage =
    "E004: The file you have tried to open is for a later version of TALVEX. Cannot open.";
// Shown with a warning icon and no caption; the file stays loaded.
inline constexpr std::string_view kChecksumWarning =
    "The .ZUV data file you have just opened has failed TALVEX's integrity check. With the current version of "
    "TALVEX this is a signature (checksum or CRC code). Future versions are planned to perform further integrity "
    "checks. For now, you will have to examine the diagram visually for any problems, or try reloading the file or "
    "load another file.";

// Why an image cannot be taken as a diagram.
enum class ImageFault {
  None,
  TooShortForVersion,  // fewer than 8 bytes: no checksum and version to read
  OlderVersion,        // version < 10: E003
  NewerVersion,        // version > 10: E004
  TooShortForHeader,   // fewer than 11961 bytes
  BadRecordStride,     // recordStride is not 1284
  TooShortForRecords,  // shorter than 11961 + recordCount * recordStride
};

// The outcome of checking an image; message is what the editor shows (empty when ok).
struct ImageCheck {
  ImageFault fault = ImageFault::None;
  std::string message;
  bool ok() const { return fault == ImageFault::None; }
};

// The version test alone, on the first 8 bytes of a file (what Open reads first).
ImageCheck checkImageVersion(const uint8_t* data, size_t size);
// Every rule an image must pass before it may replace the block: the version test first,
// then the header size, the record stride and the length of the record area. Only what
// the checks need is read, so any byte string is safe to pass.
ImageCheck checkImage(const uint8_t* data, size_t size);

// "E005: The file you have tried to open is damaged or is not a TALVEX diagram: <detail>."
// The one message for files whose layout cannot be walked.
std::string damagedFileMessage(std::string_view detail);

// The checksum over header bytes from offset 4 and the record area (the last record byte
// excluded); trailing bytes beyond the record area are never covered. The step shifts bit 31
// of each word out as soon as it is added, so that bit (bit 7 of the bytes at 7, 11, 15, ...)
// never counts: files depend on the value, so it stays as it is.
// A large block is summed in slices side by side on the CPUs the process may use.
uint32_t computeChecksum(const uint8_t* block, size_t size);
inline uint32_t computeChecksum(const DiagramDatabase& db) { return computeChecksum(db.data(), db.databaseSize()); }
// The same in `slices` parts, each on a thread of its own: the value does not depend on it.
uint32_t computeChecksumInSlices(const uint8_t* block, size_t size, int slices);

// True when the stored checksum equals the computed one.
bool checksumMatches(const DiagramDatabase& db);
// Checks the checksum of a freshly read block and shows kChecksumWarning (warning icon, no
// caption) on a mismatch; the block is kept either way. Returns whether it matched.
bool verifyLoadedChecksum(const DiagramDatabase& db, Host& host);

// Before every write: stores the view origin, then the checksum. Callers that prompt for
// the project number do so before calling this, so the checksum covers the answer.
void prepareForSave(DiagramDatabase& db, int32_t viewLeft, int32_t viewTop);

// After Open has read a file: moves the view's top-left corner to the stored origin,
// keeping the view's width and height.
void adoptLoadedBlock(const DiagramDatabase& db, ViewState& view);

}  // namespace zuv
