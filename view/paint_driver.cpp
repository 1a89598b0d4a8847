// SPDX-License-Identifier: MIT
// The paint driver and its three passes.
#include "view/paint_driver.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "database/number_format.h"
#include "session/editor.h"
#include "view/execution_levels.h"
#include "view/paint_context.h"
#include "view/view_handlers.h"
#include "view/view_transform.h"

namespace zuv {

namespace {

constexpr int32_t kWorldEdge = 15000;

// The selection rectangle with its corners ordered.
void drawSelectionRectangle(Editor& editor, Surface& s) {
  const SelectionRect& r = editor.edit.selectionRect;
  s.rectangle(std::min(r.x1, r.x2), std::min(r.y1, r.y2), std::max(r.x1, r.x2), std::max(r.y1, r.y2));
}

// Records named by a redraw list are looked up again: a list entry survives only while
// it is still the start of a record.
void drawListed(PaintContext& ctx, Record entry) {
  if (!entry) return;
  if (Record r = ctx.db().resolveLink(entry.link())) drawElement(ctx, r);
}

void erasePass(PaintContext& ctx) {
  Surface& s = ctx.surface;
  BrushGuard brush(s, Brush::white());
  TextStyleGuard text(s, kWhite, TextBackground::Transparent);
  PenGuard pen(s, Pen{3, kWhite});
  if (ctx.editor.edit.editMode == EM_RECT_DRAGGING) drawSelectionRectangle(ctx.editor, s);
  // Emptied after the pass: an element that schedules itself again while it is drawn
  // finds itself listed and does not come back in the next pass.
  RedrawList& list = ctx.editor.redraw.eraseList;
  for (size_t i = list.size(); i-- > 0;) drawListed(ctx, list[i]);
  list.clear();
}

void drawPass(PaintContext& ctx) {
  Surface& s = ctx.surface;
  BrushGuard brush(s, Brush::hollow());
  TextStyleGuard text(s, s.textColor(), TextBackground::Transparent);
  // Entries added while the pass runs are drawn too; the list is emptied after it.
  RedrawList& list = ctx.editor.redraw.drawList;
  for (size_t i = 0; i < list.size(); ++i) drawListed(ctx, list[i]);
  list.clear();
}

void drawFrameDecorations(PaintContext& ctx) {
  Surface& s = ctx.surface;
  const std::string& name = ctx.editor.currentFileName;
  if (!name.empty() && name.front() != '*') {
    s.frameText(180, 24, std::string_view(name).substr(0, 254), FrameTextStyle{kBlack, TextBackground::Transparent});
  }
  PenGuard grid(s, ctx.res.penGrid);
  s.moveTo(-kWorldEdge, 0);
  s.lineTo(kWorldEdge, 0);
  s.moveTo(0, -kWorldEdge);
  s.lineTo(0, kWorldEdge);
  s.moveTo(0, kWorldEdge);
  s.lineTo(kWorldEdge, kWorldEdge);
  s.lineTo(kWorldEdge, -kWorldEdge);
  s.lineTo(-kWorldEdge, -kWorldEdge);
  s.lineTo(-kWorldEdge, kWorldEdge);
  s.lineTo(0, kWorldEdge);
}

void fullPass(PaintContext& ctx) {
  Editor& editor = ctx.editor;
  Surface& s = ctx.surface;
  BatchGuard batch(s);
  BrushGuard brush(s, Brush::hollow());
  TextStyleGuard text(s, s.textColor(), TextBackground::Transparent);
  if (editor.edit.editMode == EM_RECT_DRAGGING) drawSelectionRectangle(editor, s);
  editor.redraw.eraseList.clear();
  editor.redraw.drawList.clear();
  editor.view.commentTexts.clear();
  DiagramDatabase& db = editor.db;
  if (db.hasValidLayout()) {
    const bool everything = db.scrollPrefs() & 0x08;
    const uint32_t n = db.recordCount();
    for (uint32_t i = 0; i < n; ++i) {
      // Records are 1284 bytes apart and the elements they name anywhere in the block:
      // fetch the fields of the record eight on, and the fields of the two elements the
      // record four on names (a wire's ends, an owner), which its draw will read.
      if (i + 8 < n) {
        const uint8_t* ahead = db.recordAt(i + 8).data();
        for (int line = 0; line < 4; ++line) __builtin_prefetch(ahead + 64 * line);
      }
      if (i + 4 < n) {
        const Record soon = db.recordAt(i + 4);
        for (uint32_t link : {soon.ownerLink(), soon.targetLink()}) {
          if (Record named = db.resolveLink(link)) {
            const uint8_t* at = named.data();
            __builtin_prefetch(at);
            __builtin_prefetch(at + 64);
            __builtin_prefetch(at + 127);
          }
        }
      }
      Record r = db.recordAt(i);
      if (everything || isElementNearView(editor, r)) drawElement(ctx, r);
    }
    // Levels handed on in this pass are carried as far as they go: the follow-up repaint
    // draws them settled.
    settleExecutionLevels(ctx);
  }
  drawFrameDecorations(ctx);
}

// The elements the draw list could not take, drawn once before the region they reach is
// repainted, so that the region holds them.
void drawKeptAside(Editor& editor, Surface& surface) {
  RedrawList& list = editor.redraw.drawList;
  if (list.keptAside().empty()) return;
  {
    PaintContext ctx(editor, surface, REDRAW_DRAW);
    BrushGuard brush(surface, Brush::hollow());
    TextStyleGuard text(surface, surface.textColor(), TextBackground::Transparent);
    for (Record r : list.keptAside()) drawListed(ctx, r);
  }
  list.clearKeptAside();
  if (const std::optional<PictureRegion> drawn = surface.drawnRegion())
    editor.redraw.damage.add(*drawn);
  else
    editor.redraw.damageEverywhere = true;
}

// What the paint leaves of the picture: exact, or where it may now differ from a full repaint.
void noteDamage(Editor& editor, Surface& surface, bool cleared, bool exact) {
  RedrawProtocol& redraw = editor.redraw;
  const bool dropped = redraw.eraseList.takeDropped() | redraw.drawList.takeDropped();
  switch (redraw.redrawState) {
    case REDRAW_ERASE:
    case REDRAW_DRAW:
      redraw.pictureStale = true;
      if (const std::optional<PictureRegion> drawn = surface.drawnRegion(); drawn && !cleared)
        redraw.damage.add(*drawn);
      else
        redraw.damageEverywhere = true;
      break;
    case REDRAW_FULL:
      redraw.pictureStale = !exact;
      if (exact) {
        redraw.damage = {}, redraw.damageEverywhere = redraw.passesDrewAll = false;
        redraw.drawList.clearKeptAside();
      } else {
        redraw.damageEverywhere = true;
      }
      break;
    default:
      if (cleared) redraw.pictureStale = redraw.damageEverywhere = true;
      break;
  }
  // An element left off a list is redrawn only by the next full repaint.
  if (dropped && !exact) redraw.pictureStale = redraw.damageEverywhere = true;
}

}  // namespace

void drawElement(PaintContext& ctx, Record element) {
  if (!element.isInUse() || element.elementType() == ET_INVALID) return;
  FontGuard font(ctx.surface, ctx.res.elementFont(element.status()));
  viewHandlersOf(element).drawElement(ctx, element);
}

void paintDiagram(Editor& editor, Surface& surface) {
  RedrawProtocol& redraw = editor.redraw;
  redraw.nextRedrawState = REDRAW_NONE;
  if (redraw.paintSuppressed) return;

  // A fresh paint starts from the surface defaults: black pen of width 1, white brush,
  // black text on an opaque white background.
  surface.selectPen(Pen{});
  surface.selectBrush(Brush::white());
  surface.setTextColor(kBlack);
  surface.setBackgroundColor(kWhite);
  surface.setTextBackground(TextBackground::Opaque);
  applyViewMapping(editor, surface);
  editor.view.flashedElement = {};
  // The host cleared the picture for this paint when an erase was asked for.
  const bool cleared = std::exchange(redraw.erasePending, false);
  if (const std::optional<PictureBox> size = surface.pictureSize()) redraw.pictureSize = *size;
  const bool settleAfter = std::exchange(redraw.settleAfterPass, false) &&
                           (redraw.redrawState == REDRAW_ERASE || redraw.redrawState == REDRAW_DRAW);
  bool exact = false;
  if (redraw.redrawState == REDRAW_FULL && redraw.exactRepaintPending && !cleared && redraw.regionPending)
    drawKeptAside(editor, surface);
  {
    PaintContext ctx(editor, surface, redraw.redrawState);
    switch (redraw.redrawState) {
      case REDRAW_ERASE: erasePass(ctx); break;
      case REDRAW_DRAW: drawPass(ctx); break;
      case REDRAW_FULL:
        // A region repaint clears the damage and draws every element clipped to it.
        exact = redraw.exactRepaintPending &&
                (cleared || (redraw.regionPending && !redraw.damageEverywhere && surface.repaintOnly(redraw.damage)));
        fullPass(ctx);
        break;
      default: break;
    }
  }
  noteDamage(editor, surface, cleared, exact);
  // The operation ended with this pass pending: once it shows where it draws, the picture
  // is set right in the same paint (a drawn follow-up first).
  if (settleAfter && redraw.nextRedrawState == REDRAW_DRAW) {
    redraw.settleAfterPass = true;
  } else if (settleAfter) {
    redraw.nextRedrawState = REDRAW_NONE;
    redraw.redrawState = REDRAW_FULL;
    drawKeptAside(editor, surface);
    const PictureRegion box = repaintRegionWillDo(editor) ? redraw.damage : PictureRegion(redraw.pictureSize);
    if (!redraw.pictureSize.empty() && surface.repaintOnly(box)) {
      surface.selectPen(Pen{});
      surface.selectBrush(Brush::white());
      surface.setTextColor(kBlack);
      surface.setTextBackground(TextBackground::Opaque);
      editor.view.flashedElement = {};
      {
        PaintContext ctx(editor, surface, REDRAW_FULL);
        fullPass(ctx);
      }
      noteDamage(editor, surface, false, true);
    } else {
      // Drawn on a cleared picture by the paint that follows.
      redraw.exactRepaintPending = redraw.erasePending = true;
      redraw.regionPending = false;
      editor.host.invalidate(true);
      return;
    }
  }
  if (redraw.redrawState != REDRAW_NONE) redraw.exactRepaintPending = redraw.regionPending = false;
  if (redraw.nextRedrawState != REDRAW_NONE) {
    redraw.redrawState = redraw.nextRedrawState;
    editor.host.invalidate(false);
  } else {
    redraw.redrawState = REDRAW_NONE;
  }
}

bool isElementNearView(const Editor& editor, Record e) {
  const ViewState& v = editor.view;
  const int z = viewZoom(editor.db);
  const int64_t hw = (int64_t(v.viewRight) - v.viewLeft) >> 1, hh = (int64_t(v.viewBottom) - v.viewTop) >> 1;
  auto near = [&](int64_t x, int64_t y) {
    const int64_t px = worldToView(x, z), py = worldToView(y, z);
    return v.viewLeft - hw < px && px < v.viewRight + hw && v.viewTop - hh < py && py < v.viewBottom + hh;
  };
  if (near(e.x(), e.y())) return true;
  if (e.isWire() && near(e.width(), e.height())) return true;
  if (e.elementType() == ET_NODE && e.isTotemPole() && near(e.centerX(), e.centerY() + (int64_t(e.ringCount()) - 1) * e.ringStepY())) return true;
  return false;
}

PointerReadout pointerReadout(int32_t value, const char* prefix) {
  const int16_t v16 = static_cast<int16_t>(value);
  const bool negative = v16 < 0;
  const uint32_t shown = negative ? uint32_t(-int32_t(v16)) : uint32_t(value);
  const std::string field = formatDecimalField(shown);
  return {std::string(prefix) + field.substr(field.size() - 7), negative};
}

void drawPointerReadout(Surface& frame, int32_t x, int32_t y) {
  auto readout = [&](int32_t value, const char* prefix, int32_t at) {
    const auto [text, negative] = pointerReadout(value, prefix);
    const FrameTextStyle style{negative ? kRed : kBlack, TextBackground::Opaque, kWhite};
    frame.frameText(at, 24, std::string(18, ' '), FrameTextStyle{kBlack, TextBackground::Opaque, kWhite});
    frame.frameText(at, 24, text, style);
  };
  readout(x, "X=", 508);
  readout(y, "Y=", 565);
}

}  // namespace zuv
