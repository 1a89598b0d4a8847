// SPDX-License-Identifier: MIT
// The draw operations of data elements and hardware interfaces: frames by storage class,
// fills, names or member type names, kind marks, initial values, tags, the line to the
// owner and, for hardware accessed by a normal function, the arrow into the owner's ring.
#include "view/data_renderer.h"

#include <optional>

#include "database/record_flags.h"
#include "session/editor.h"
#include "view/paint_context.h"
#include "view/renderer_support.h"
#include "view/wire_renderer.h"

namespace zuv {

namespace {

// The bullet of Windows-1252, shown after a blank as the structure mark.
constexpr std::string_view kStructureMark = " \x95";

bool isDataType(uint16_t type) { return type == ET_DATA || type == ET_SHARED_DATA; }

// Rectangles of a data element's frame: private data by bits 5-6 (permanent one,
// temporary one in grey), shareable data by bits 5-7 (permanent two, temporary two in
// grey, file and public three). Grey is never used in the erase pass.
struct Frame {
  int rectangles = 0;
  bool grey = false;
};

Frame dataFrame(Record e) {
  const uint8_t style = e.styleFlags();
  if (e.elementType() == ET_DATA) {
    switch (style & 0x60) {
      case 0x00: return {1, false};
      case 0x20: return {1, true};
      default: return {};
    }
  }
  switch (style & 0xE0) {
    case 0x80: return {2, true};
    case 0x00: return {2, false};
    case 0x20:
    case 0x40: return {3, false};
    default: return {};
  }
}

Frame hardwareFrame(Record e) {
  const uint8_t style = e.styleFlags();
  if (e.elementType() == ET_HARDWARE) return {(style & 0x60) == 0x00 || (style & 0x60) == 0x20 ? 1 : 0, false};
  if ((style & 0xE0) == 0x80 || (style & 0x60) == 0x00) return {2, false};
  if ((style & 0x60) == 0x20 || (style & 0x60) == 0x40) return {3, false};
  return {};
}

bool isGenericComposedOutside(Record e) {
  const uint8_t where = e.layoutFlags() & kLayoutCompose;
  return e.dataKind() == DK_GENERIC && (where == kLayoutComposeBefore || where == kLayoutComposeBeforeAll);
}

void drawDataFrame(PaintContext& ctx, Record e) {
  Surface& s = ctx.surface;
  std::optional<BrushGuard> fill;
  if (!ctx.erasePass() && (e.styleFlags() & kStyleFill)) fill.emplace(s, Brush::solid(e.color()));
  const Frame frame = dataFrame(e);
  std::optional<PenGuard> grey;
  if (frame.grey && !ctx.erasePass()) grey.emplace(s, ctx.res.penGrid);
  const Box box = boxOf(e);
  drawFrame(s, box, frame.rectangles);
  if (isGenericComposedOutside(e)) drawRectangle(s, box.grown(-1));
}

struct LabelPoint {
  int64_t x, y;
};

LabelPoint labelPoint(Record e) {
  return {int64_t(e.x()) + 28 + e.labelOffsetX(), int64_t(e.y()) + (e.height() >> 1) - 8 + e.labelOffsetY()};
}

// A member (a data element owned by a data element) is named by its type: an array by
// its primitive type, a structure by its structure type; a generic member by its label.
void drawDataLabel(PaintContext& ctx, Record e, bool member) {
  Surface& s = ctx.surface;
  const LabelPoint p = labelPoint(e);
  const bool generic = e.dataKind() == DK_GENERIC;
  if (e.status() & kStatusDataDisplayName) {
    if (!member || generic) {
      drawTextLimited(s, narrow(generic ? p.x - 14 : p.x), narrow(p.y), e.label(), 62);
      return;
    }
    const uint8_t index = e.dataTypeIndex() & 0x0F;
    if (index == 0) return;
    if (e.dataKind() == DK_ARRAY)
      drawTextLimited(s, narrow(p.x), narrow(p.y), ctx.db().primitiveType(index - 1u), 62);
    else if (e.dataKind() == DK_STRUCTURE)
      drawTextLimited(s, narrow(p.x), narrow(p.y), ctx.db().structureType(index - 1u), 62);
  } else if (generic && (e.status() & kStatusGenericDataDisplayDeclaration)) {
    s.multiLineText(narrow(p.x - 14), narrow(p.y), e.initializerText(), TextAlign::Left);
  }
}

// "extern" for an external element, else "public" for a shareable one of class public.
void drawVisibilityTag(PaintContext& ctx, Record e, uint16_t sharedType) {
  const char* tag = nullptr;
  if (e.status() & kStatusExternal)
    tag = "extern";
  else if (e.elementType() == sharedType &&
           (e.styleFlags() & (kStyleDataShareability | kStyleSharedTemporary)) == kStyleDataPublic)
    tag = "public";
  if (tag) ctx.surface.text(narrow(int64_t(e.x()) - 2), narrow(int64_t(e.y()) - 14), tag);
}

std::string_view kindMark(PaintContext& ctx, Record e) {
  switch (e.dataKind()) {
    case DK_SIMPLE: return typeNameOf(ctx.db(), e);
    case DK_POINTER: return "PTR";
    case DK_STRUCTURE: return kStructureMark;
    case DK_ARRAY: return "[ ]";
    default: return {};
  }
}

}  // namespace

void drawData(PaintContext& ctx, Record e) {
  Surface& s = ctx.surface;
  const Record owner = ownerOf(ctx, e);
  const bool member = owner && isDataType(owner.elementType());
  drawDataFrame(ctx, e);
  const Box box = boxOf(e);
  applyHighlightRule(ctx, e, rectangleRegion(box));
  drawDataLabel(ctx, e, member);
  const bool shareablePermanent = e.elementType() == ET_SHARED_DATA && (e.styleFlags() & kStyleDataShareability) == 0;
  if (owner && !shareablePermanent)
    drawOwnerLine(ctx, snapOwnerLine(ctx, e, owner, isSteppedNode(owner) ? 1 : 0), false);
  if (ctx.editModeFor(e) == EM_NEW_FOLLOWING) return;
  {
    FontGuard tag(s, ctx.res.fontTag);
    drawVisibilityTag(ctx, e, ET_SHARED_DATA);
  }
  FontGuard font(s, ctx.res.fontX1);
  drawTextLimited(s, narrow(box.left + 2), narrow(box.top - 1), kindMark(ctx, e), 3);
  if (e.dataKind() != DK_GENERIC && (e.status() & kStatusSimpleDataDisplayInitialValue)) {
    s.text(narrow(box.left + 2), narrow(box.bottom - 2), "=");
    drawTextLimited(s, narrow(box.left + 8), narrow(box.bottom - 2), e.initialValue(), 126);
  }
}

void drawHardware(PaintContext& ctx, Record e) {
  Surface& s = ctx.surface;
  const Record owner = ownerOf(ctx, e);
  const Box box = boxOf(e);
  drawFrame(s, box, hardwareFrame(e).rectangles);
  applyHighlightRule(ctx, e, rectangleRegion(box));
  if ((e.status() & kStatusDisplay) == kStatusDataDisplayName) {
    const LabelPoint p = labelPoint(e);
    drawTextLimited(s, narrow(p.x), narrow(p.y), e.label(), 62);
  }
  const bool ownerLine = e.elementType() == ET_HARDWARE || (e.styleFlags() & kStyleDataShareability) != 0;
  if (owner && ownerLine) {
    // The arrow points into the owner's ring along the direction of the snap onto it.
    SnapState& snap = ctx.editor.view.snap;
    const Point onOwner = snapCentreOnto(ctx, e, owner, 0);
    const int32_t dirX = snap.snapDirX, dirY = snap.snapDirY;
    Point onElement = onOwner;
    snapOnto(ctx.editor, e, onElement.x, onElement.y);
    snap.snapDirX = dirX, snap.snapDirY = dirY;
    drawLine(s, onElement, onOwner);
    if (!ctx.inMotion(e)) drawWireEnd(ctx, onOwner.x, onOwner.y, e);
  }
  if (ctx.inMotion(e)) return;
  {
    FontGuard tag(s, ctx.res.fontTag);
    drawVisibilityTag(ctx, e, ET_SHARED_HARDWARE);
    s.text(narrow(box.left + 2), narrow(box.bottom - 4), "i/o");
  }
  drawTextLimited(s, narrow(box.left + 2), narrow(box.top - 1), typeNameOf(ctx.db(), e), 3);
}

}  // namespace zuv
