// SPDX-License-Identifier: MIT
// The bit masks of the records' flag bytes and of the header's preference bytes, by the
// field that holds them. A bit whose meaning depends on the element kind has a name per kind.
#pragma once

#include <cstdint>

namespace zuv {

// Record::status()
inline constexpr uint8_t kStatusInUse = 0x01;  // the record holds an element
inline constexpr uint8_t kStatusInvisible = 0x02;
inline constexpr uint8_t kStatusExternal = 0x04;  // data forced external, or a node's owner
inline constexpr uint8_t kStatusFont = 0x18;      // the font, 0..3 at bit 3
// What an element shows beside it (kStatusDisplay), by kind:
inline constexpr uint8_t kStatusDisplay = 0x60;
inline constexpr uint8_t kStatusNodeDisplayName = 0x20;                // node: its label
inline constexpr uint8_t kStatusNodeDisplayFilespec = 0x40;            // node: its Filespec
inline constexpr uint8_t kStatusIconDisplayLabel = 0x20;               // icon: its label
inline constexpr uint8_t kStatusIconDisplayWorkingText = 0x40;         // icon: its working text
inline constexpr uint8_t kStatusSyncWireDisplayParams = 0x20;          // execution-flow wire: its parameters
inline constexpr uint8_t kStatusDataDisplayName = 0x20;                // data or hardware: its label
inline constexpr uint8_t kStatusGenericDataDisplayLabel = 0x20;        // generic data: its label
inline constexpr uint8_t kStatusGenericDataDisplayDeclaration = 0x40;  // generic data: its declaration
inline constexpr uint8_t kStatusSimpleDataDisplayInitialValue = 0x40;  // simple data: its initial value
inline constexpr uint8_t kStatusTextElementDisplay = 0x20;             // comment, condition, action: its text

// Record::styleFlags()
inline constexpr uint8_t kStyleWire = 0x01;                 // the element is a wire
inline constexpr uint8_t kStyleNotInstantiated = 0x02;      // data
inline constexpr uint8_t kStyleFill = 0x04;                 // filled with the element's colour
inline constexpr uint8_t kStyleAction = 0x18;               // the double-click action, 0..3 at bit 3
inline constexpr uint8_t kStyleCustomFileAction = 0x08;     // the action "custom filename"
inline constexpr uint8_t kStyleCommandAction = 0x10;        // the action "Command"
inline constexpr uint8_t kStyleChildDiagramAction = 0x18;   // the action "open a child diagram"
inline constexpr uint8_t kStyleExit = 0x20;                 // action element: exit after re-entry
inline constexpr uint8_t kStyleDataTemporary = 0x20;        // private data: lifetime temporary
inline constexpr uint8_t kStyleDataFile = 0x20;             // shared data: visible in its file
inline constexpr uint8_t kStyleDataPublic = 0x40;           // shared data: public
inline constexpr uint8_t kStyleDataShareability = 0x60;     // shared data: either of the two
inline constexpr uint8_t kStyleSharedTemporary = 0x80;      // shared data: lifetime temporary
inline constexpr uint8_t kStyleLabelIsFunctionName = 0x80;  // node

// Record::kindFlags() of a node
inline constexpr uint8_t kKindVisibility = 0x06;
inline constexpr uint8_t kKindVisibilityFile = 0x02;
inline constexpr uint8_t kKindVisibilityPublic = 0x04;
inline constexpr uint8_t kKindVisibilityExternal = 0x06;
inline constexpr uint8_t kKindDatatypeNode = 0x08;  // a node that is a pointer's datatype

// Record::layoutFlags() of a node: concentric rings, or a totem pole growing up or down
inline constexpr uint8_t kLayoutTotemPole = 0x04;
inline constexpr uint8_t kLayoutTotemPoleDirection = 0x18;  // 0 grow-up, 0x08 grow-down, other custom
inline constexpr uint8_t kLayoutTotemPoleGrowDown = 0x08;
inline constexpr uint8_t kLayoutShape = kLayoutTotemPole | kLayoutTotemPoleDirection;

// Record::layoutFlags() of generic data: where its declaration is composed
inline constexpr uint8_t kLayoutCompose = 0x03;
inline constexpr uint8_t kLayoutComposeInside = 1;     // inside the function
inline constexpr uint8_t kLayoutComposeBefore = 2;     // before the function
inline constexpr uint8_t kLayoutComposeBeforeAll = 3;  // before all functions

// Record::markFlags()
inline constexpr uint8_t kMarkConditionKind = 0x03;  // condition: if or while
inline constexpr uint8_t kMarkConditionIf = 1;
inline constexpr uint8_t kMarkConditionWhile = 2;
inline constexpr uint8_t kMarkCycle = 0x04;             // execution-flow wire: closes a call cycle
inline constexpr uint8_t kMarkNoSemicolon = 0x08;       // action element
inline constexpr uint8_t kMarkTextFileMode = 0x70;      // text-file icon: what it puts in the code
inline constexpr uint8_t kMarkTextFileInclude = 0x10;   // an #include of the file
inline constexpr uint8_t kMarkTextFileContents = 0x20;  // the file's contents
inline constexpr uint8_t kMarkTextFileOwnText = 0x40;   // the icon's own text
inline constexpr uint8_t kMarkHighlight = 0x80;         // highlighted (selection state, not saved as a change)

// DiagramDatabase::sourceFileOptions(): what the generated header gets
inline constexpr uint8_t kSourcePrototypesToHeader = 0x01;  // the public prototypes
inline constexpr uint8_t kSourcePreludeToHeader = 0x02;     // the prelude text

// DiagramDatabase::scrollPrefs()
inline constexpr uint8_t kPrefExternalTextEdit = 0x01;
inline constexpr uint8_t kPrefJumpWindow = 0x02;
inline constexpr uint8_t kPrefNoMouseScroll = 0x04;
inline constexpr uint8_t kPrefNoIntelligentRedraw = 0x08;

// DiagramDatabase::displayPrefs()
inline constexpr uint8_t kDisplayColorRings = 0x01;
inline constexpr uint8_t kDisplayWhiteSpace = 0x02;
inline constexpr uint8_t kDisplayLayout = 0x0C;

}  // namespace zuv
