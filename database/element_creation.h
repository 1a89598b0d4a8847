// SPDX-License-Identifier: MIT
// Element creation: taking a record (reuse or append) and the defaults of each kind.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "database/diagram_database.h"

namespace zuv {

class Host;

// What an "Elements" menu command creates.
enum class NewElement {
  Node, Data, Hardware, Comment, Condition, Action, Wire, DataWire, ExecIcon, TextFileIcon, MakeIcon, MutexWire,
};

inline constexpr uint16_t kInterTaskWireMarker = 999;

inline constexpr std::string_view kCannotAddElementMessage =
    "E012: TALVEX cannot add another element to database, as RAM block cannot be resized.";

// How many more records the diagram can take before it holds the format's 65535.
uint32_t recordsLeft(const DiagramDatabase& db);
// The refusal of a command that needs `needed` new records when fewer are left: it says how
// many are left, and that the diagram stays as it was.
std::string fullDiagramMessage(const DiagramDatabase& db, uint32_t needed);

// A record filled from the empty record (not yet in use), or none when the block cannot grow
// (E012 shown; on a diagram of 65535 records, fullDiagramMessage). Appending notifies the relocation listener (the editor forgets its element
// references), whether or not the block could grow; a diagram that already holds 65535
// records cannot grow.
Record addElement(DiagramDatabase& db, Host& host, bool appendAlways);

// True for the commands that always append a record; the others reuse the first free one.
bool appendsAlways(NewElement kind);

// addElement with the kind's reuse rule, then the kind's defaults. Data takes dataKind, Wire
// takes wireType (an element type code, or 999 for the inter-task 1-way wire). None if
// nothing was created. MutexWire creates nothing: no element kind is defined for it.
Record createElement(DiagramDatabase& db, Host& host, NewElement kind, uint8_t dataKind, uint16_t wireType);

// The defaults of each kind, applied to a record fresh from addElement. Each sets status
// 0x21 (in use, name displayed), the type, the handler row and the size.
void applyNodeDefaults(Record r);  // ring layout from the diagram's displayPrefs
void applyDataDefaults(Record r, uint8_t dataKind);
void applyHardwareDefaults(Record r);
void applyCommentDefaults(Record r);
void applyConditionDefaults(Record r);
void applyActionDefaults(Record r);
void applyExecIconDefaults(Record r);
void applyTextFileIconDefaults(Record r);
void applyMakeIconDefaults(Record r);
// wireType: 10, 11, 13, 14, 15 or kInterTaskWireMarker; signal wires get a free number.
void applyWireDefaults(Record r, uint16_t wireType);

// The smallest even signal number not used by another signal wire (type 13 or 14); 0 when
// every even number is taken.
uint16_t nextFreeSignalNumber(DiagramDatabase& db, Record wire);

}  // namespace zuv
