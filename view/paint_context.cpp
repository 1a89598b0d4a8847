// SPDX-License-Identifier: MIT
// The renderers' shared conventions: resources, motion, highlight rule, owner lines.
#include "view/paint_context.h"

#include <cstdlib>

#include "database/record_flags.h"
#include "session/editor.h"
#include "view/call_graph_index.h"
#include "view/clone_wire_index.h"
#include "view/view_handlers.h"

namespace zuv {

// Keeps the state of one paint and the drawing rules the renderers share. A PaintContext borrows
// the editor and surface, refers to one set of fonts and pens, and builds its wire and call-graph
// indexes only when first asked. The free functions below it invert highlights, limit text and
// snap owner lines. Some of them also write editor state while drawing, such as the focus element
// and the ring hint, so repeating a call can give a different picture.
const Font& PaintResources::elementFont(uint8_t status) const {
  switch ((status >> 3) & 3) {
    case 0: return fontX1;
    case 1: return fontX15;
    case 2: return fontX2;
    default: return fontX4;
  }
}

const PaintResources& paintResources() {
  static const PaintResources resources;
  return resources;
}

PaintContext::PaintContext(Editor& e, Surface& s, int passValue)
    : editor(e), surface(s), pass(passValue), res(paintResources()) {}

// Defaulted here because unique_ptr needs the complete index classes to delete them, and the
// header only forward-declares them.
PaintContext::~PaintContext() = default;

DiagramDatabase& PaintContext::db() const { return editor.db; }

bool PaintContext::erasePass() const { return pass == REDRAW_ERASE; }

int PaintContext::editModeFor(Record element) const {
  const int mode = editor.edit.editMode;
  if ((mode == EM_NEW_FOLLOWING || mode == EM_NEW_PLACING) && !(element == editor.edit.pendingElement))
    return EM_IDLE;
  return mode;
}

bool PaintContext::inMotion(Record element) const {
  const int mode = editModeFor(element);
  return mode == EM_NEW_FOLLOWING || mode == EM_NEW_PLACING;
}

bool PaintContext::colorCodedRings() const { return editor.db.displayPrefs() & 0x01; }
bool PaintContext::whiteSpace() const { return editor.db.displayPrefs() & 0x02; }

const CloneWireIndex& PaintContext::wireIndex() {
  if (!wireIndex_) wireIndex_ = std::make_unique<CloneWireIndex>(editor.db);
  return *wireIndex_;
}

const CallGraphIndex& PaintContext::callGraph() {
  if (!callGraph_) callGraph_ = std::make_unique<CallGraphIndex>(editor.db);
  return *callGraph_;
}

// Destroys the index, so a reference taken earlier from callGraph() dangles; ask for it again
// afterwards.
void PaintContext::callGraphChanged() { callGraph_.reset(); }

bool PaintContext::wireStepChanged(Record wire) {
  // Only a built graph whose update reports no effect is kept. With no graph there is nothing to
  // ask, so the change counts as one that matters.
  if (callGraph_ && !callGraph_->update(wire, wireIndex())) return false;
  callGraph_.reset();
  walksMayHaveChanged = true;
  return true;
}

namespace {

void invert(Surface& s, const HighlightRegion& r) {
  if (r.shape == HighlightRegion::Shape::Ellipse)
    s.invertEllipse(r.left, r.top, r.right, r.bottom);
  else
    s.invertRectangle(r.left, r.top, r.right, r.bottom);
}

}  // namespace

void applyHighlightRule(PaintContext& ctx, Record element, const HighlightRegion& region) {
  Editor& ed = ctx.editor;
  if (ed.view.focusElement && ed.view.focusElement == element) {
    // Forgetting the focus first limits the flash to one draw. The return leaves the highlight
    // mark untouched and avoids a second inversion, which would undo the first.
    ed.view.focusElement = {};
    ed.view.flashedElement = element;
    invert(ctx.surface, region);
    return;
  }
  if (element.isHighlighted()) {
    if (!ed.highlights.clearHighlightsOnPaint) {
      invert(ctx.surface, region);
      return;
    }
    // Falls through after dropping the mark, so an element that is also selected is still
    // inverted, once.
    element.setMarkFlags(element.markFlags() & static_cast<uint8_t>(~kMarkHighlight));
  }
  if (ed.edit.selectedElement && ed.edit.selectedElement == element) invert(ctx.surface, region);
}

void drawTextLimited(Surface& surface, int32_t x, int32_t y, std::string_view text, size_t maxChars) {
  const size_t nul = text.find('\0');
  if (nul != std::string_view::npos) text = text.substr(0, nul);
  if (text.size() > maxChars) text = text.substr(0, maxChars);
  if (!text.empty()) surface.text(x, y, text);
}

int snapOnto(Editor& editor, Record element, int32_t& x, int32_t& y) {
  return viewHandlersOf(element).snapToElement(editor, element, x, y);
}

OwnerLine snapOwnerLine(PaintContext& ctx, Record element, Record owner, int ringHint) {
  // The hint lives in the shared view state: it must be set before the snaps and stays set after
  // them.
  ctx.editor.view.snap.snapRingHint = ringHint;
  int32_t px = element.centerX(), py = element.centerY();
  snapOnto(ctx.editor, owner, px, py);
  int32_t qx = px, qy = py;
  snapOnto(ctx.editor, element, qx, qy);
  return {{px, py}, {qx, qy}};
}

void drawOwnerLine(PaintContext& ctx, const OwnerLine& line, bool greyWhenLong) {
  Surface& s = ctx.surface;
  const int64_t dx = int64_t(line.onElement.x) - line.onOwner.x;
  const int64_t dy = int64_t(line.onElement.y) - line.onOwner.y;
  // Exactly 300 still counts as short; 301 on one axis is enough for a long line.
  const bool longLine = std::llabs(dx) > 300 || std::llabs(dy) > 300;
  if (greyWhenLong && longLine && !ctx.erasePass()) {
    PenGuard grid(s, ctx.res.penGrid);
    s.moveTo(line.onElement.x, line.onElement.y);
    s.lineTo(line.onOwner.x, line.onOwner.y);
    return;
  }
  s.moveTo(line.onElement.x, line.onElement.y);
  s.lineTo(line.onOwner.x, line.onOwner.y);
}

bool isSteppedNode(Record owner) {
  // One non-zero axis suffices: steps (0, -40) count as stepped.
  return owner.elementType() == ET_NODE && (owner.ringStepX() != 0 || owner.ringStepY() != 0);
}

}  // namespace zuv
