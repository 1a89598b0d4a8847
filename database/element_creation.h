// Element creation: taking a record (reuse or append) and the defaults of each kind.
#pragma once

#include <cstdint>

#include "database/diagram_database.h"

namespace zuv {

struct Editor;

// What an "Elements" menu command creates. Data uses editor.edit.newDataKind, Wire uses
// editor.edit.newWireType (an element type code, or 999 for the inter-task 1-way wire).
enum class NewElement {
  Node, Data, Hardware, Comment, Condition, Action, Wire, DataWire, ExecIcon, TextFileIcon, MakeIcon, MutexWire,
};

inline constexpr uint16_t kInterTaskWireMarker = 999;

// A record filled from the empty record (not yet in use), or none while a mouse operation is
// in progress or when the block cannot grow (E012 shown).
Record addElement(Editor& editor, bool appendAlways);

// The menu command's whole creation: addElement with the kind's reuse rule, the kind's
// defaults, then pendingElement = the record and editMode = EM_NEW_FOLLOWING. None if
// nothing was created.
Record createNewElement(Editor& editor, NewElement kind);

// The smallest even signal number not used by another signal wire.
uint16_t nextFreeSignalNumber(DiagramDatabase& db, Record wire);

}  // namespace zuv
