// The view's handlers: size, keys, the scroll timer, zoom, "Go to origin" and the
// printer geometry.
#include "view/view_ops.h"

#include <algorithm>

#include "database/element_deletion.h"
#include "session/editor.h"
#include "session/repaint.h"
#include "view/view_transform.h"

namespace zuv {

namespace {

void scrollX(ViewState& v, int64_t by) { scrollViewBy(v, by, 0); }
void scrollY(ViewState& v, int64_t by) { scrollViewBy(v, 0, by); }

// Moves the view by a page or a window along the arrow's axis and repaints.
bool stepView(Editor& editor, int key, int64_t stepX, int64_t stepY) {
  ViewState& v = editor.view;
  // The view moves along one axis only. Any other key returns false before the repaint request, so
  // it costs no redraw.
  switch (key) {
    case VK_RIGHT: scrollX(v, stepX); break;
    case VK_LEFT: scrollX(v, -stepX); break;
    case VK_DOWN: scrollY(v, stepY); break;
    case VK_UP: scrollY(v, -stepY); break;
    default: return false;
  }
  requestFullRepaint(editor, true);
  return true;
}

// Leaves the edit mode and the references to the element alone; the caller resets those. A none
// record is ignored, and a change of levels asks for a repaint without erase.
void deleteAndIdle(Editor& editor, Record element) {
  if (element && deleteElement(editor.db, element) == DeleteEffect::LevelsChanged) requestFullRepaint(editor, false);
}

// One acceleration step: v + v/2 (rounding towards minus infinity), at most 200 each way.
int accelerate(int velocity) { return std::clamp(velocity + (velocity >> 1), -200, 200); }

}  // namespace

void onViewSize(Editor& editor, int width, int height) {
  requestFullRepaint(editor, true);
  ViewState& v = editor.view;
  // The size is kept as a signed 16-bit value. The client rectangle must be stored before the host
  // derives the window rectangle from it, and the right and bottom edges follow from the unchanged
  // top-left corner.
  v.clientWidth = static_cast<int16_t>(width);
  v.clientHeight = static_cast<int16_t>(height);
  v.clientRect = ClientRect{0, 0, v.clientWidth, v.clientHeight};
  v.windowRect = editor.host.windowRect(v.clientRect);
  v.viewRight = wrapToInt32(int64_t(v.viewLeft) + v.clientWidth);
  v.viewBottom = wrapToInt32(int64_t(v.viewTop) + v.clientHeight);
}

void onViewKeyDown(Editor& editor, int virtualKey) {
  EditorState& ed = editor.edit;
  if (ed.editMode == EM_SELECTED && virtualKey == VK_DELETE) {
    Record selected = ed.selectedElement;
    // The selection is dropped before the deletion, so the editor state never refers to a record
    // that is gone.
    ed.selectedElement = {};
    ed.editMode = EM_IDLE;
    if (selected) {
      deleteAndIdle(editor, selected);
      requestFullRepaint(editor, true);
    }
    return;
  }
  // Outside idle mode the arrows do nothing, also while an element is selected.
  if (ed.editMode != EM_IDLE) return;

  ViewState& v = editor.view;
  if (editor.host.ctrlDown()) {
    if (virtualKey == VK_DELETE) {
      Record last = ed.lastPlacedElement;
      // An element deleted since it was placed (Delete, or with its owner) is not there to take back.
      if (!last || !last.isInUse()) {
        ed.lastPlacedElement = {};
        return;
      }
      deleteAndIdle(editor, last);
      // Each of these may still refer to the deleted element, so they are all cleared together
      // with the mode.
      ed.lastPlacedElement = {};
      ed.selectedElement = {};
      ed.pendingElement = {};
      ed.editMode = EM_IDLE;
      requestFullRepaint(editor, true);
      return;
    }
    stepView(editor, virtualKey, v.pageStepX, v.pageStepY);
    return;
  }

  const bool jumpWindow = editor.db.scrollPrefs() & 0x02;
  // In this mode the view jumps a whole client area per key press and no velocity is set, so the
  // scroll timer has nothing to continue.
  if (jumpWindow) {
    stepView(editor, virtualKey, v.clientWidth, v.clientHeight);
    return;
  }
  // Sampled before the switch sets a velocity, so that only a press from rest marks the scroll as
  // unserved.
  const bool idle = v.scrollVelocityX == 0 && v.scrollVelocityY == 0;
  switch (virtualKey) {
    // A velocity is set only from 0. Key repeats therefore do not undo the acceleration, and the
    // opposite arrow has no effect until the scroll on that axis stops.
    case VK_RIGHT: if (v.scrollVelocityX == 0) v.scrollVelocityX = 2; break;
    case VK_LEFT: if (v.scrollVelocityX == 0) v.scrollVelocityX = -2; break;
    case VK_DOWN: if (v.scrollVelocityY == 0) v.scrollVelocityY = 2; break;
    case VK_UP: if (v.scrollVelocityY == 0) v.scrollVelocityY = -2; break;
    default: return;
  }
  if (idle) v.arrowScrollUnserved = true;
}

// The key is not looked at: releasing any key stops both axes. The pending tick must run before
// the velocities are zeroed, or a short tap would scroll nothing.
void onViewKeyUp(Editor& editor, int) {
  // A tap released before the first tick scrolls that tick's step (3 pixels) now.
  if (editor.view.arrowScrollUnserved) onScrollTick(editor);
  editor.view.arrowScrollUnserved = false;
  editor.view.scrollVelocityX = 0;
  editor.view.scrollVelocityY = 0;
}

void onScrollTick(Editor& editor) {
  if (editor.edit.editMode > 3) editor.diagramChanged = true;
  ViewState& v = editor.view;
  v.arrowScrollUnserved = false;
  EditorState& ed = editor.edit;
  const int z = viewZoom(editor.db);
  // Horizontal scrolling goes first; with both velocities set, the vertical one waits. From 2 the
  // steps are 3, 4, 6, 9; from -2 they are -3, -5, -8, because the shift rounds down.
  if (v.scrollVelocityX != 0) {
    v.scrollVelocityX = accelerate(v.scrollVelocityX);
    scrollX(v, v.scrollVelocityX);
    // The mouse stays still while the view moves under it, so its world position shifts by the
    // same distance, converted for the zoom.
    ed.pointerX = wrapToInt32(int64_t(ed.pointerX) + viewToWorld(v.scrollVelocityX, z));
  } else if (v.scrollVelocityY != 0) {
    v.scrollVelocityY = accelerate(v.scrollVelocityY);
    scrollY(v, v.scrollVelocityY);
    ed.pointerY = wrapToInt32(int64_t(ed.pointerY) + viewToWorld(v.scrollVelocityY, z));
  } else {
    return;
  }
  repaintNowWithReadout(editor);
}

void repaintNowWithReadout(Editor& editor) {
  EditorState& ed = editor.edit;
  requestFullRepaint(editor, true);
  // The pointer position is saved and put back around the immediate paint, so the read-out and
  // later edits use the scrolled position whatever happens to it during the paint.
  const int32_t px = ed.pointerX, py = ed.pointerY;
  editor.host.paintNow();
  ed.pointerX = px;
  ed.pointerY = py;
  editor.host.showPointerReadout(px, py);
}

// A lower level means a larger picture, each step doubling the scale. At the limit nothing changes
// and no repaint is requested.
void zoomIn(Editor& editor) {
  if (editor.db.zoomLevel() <= kMinZoomLevel) return;
  editor.db.setZoomLevel(int8_t(editor.db.zoomLevel() - 1));
  requestFullRepaint(editor, true);
}

void zoomOut(Editor& editor) {
  if (editor.db.zoomLevel() >= kMaxZoomLevel) return;
  editor.db.setZoomLevel(int8_t(editor.db.zoomLevel() + 1));
  requestFullRepaint(editor, true);
}

void zoomNormal(Editor& editor) {
  editor.db.setZoomLevel(0);
  requestFullRepaint(editor, true);
}

void goToOrigin(Editor& editor) {
  ViewState& v = editor.view;
  // Scrolls by the difference that brings the corner to 4: a viewLeft of 104 gives -100. The
  // subtraction is done in 64 bits so that a far-off view cannot overflow it.
  scrollX(v, 4 - int64_t(v.viewLeft));
  scrollY(v, 4 - int64_t(v.viewTop));
  requestFullRepaint(editor, true);
}

void computePrinterGeometry(Editor& editor, const PrinterInfo& printer) {
  ViewState& v = editor.view;
  v.printerDpiX = printer.dotsPerInchX;
  v.printerDpiY = printer.dotsPerInchY;
  v.printerPageWidth = printer.pageWidthPixels;
  v.printerPageHeight = printer.pageHeightPixels;
  // Unsigned arithmetic throughout; a missing screen resolution gives ratio 0 like a
  // missing printer.
  auto ratio = [](int printerDpi, int screenDpi) -> uint32_t {
    // The ratio is kept in quarters to save two binary places: 600 dpi against 96 gives 25, that
    // is 6.25.
    return screenDpi == 0 ? 0 : uint32_t(printerDpi) * 4u / uint32_t(screenDpi);
  };
  const uint32_t sx = ratio(v.printerDpiX, v.screenDpiX), sy = ratio(v.printerDpiY, v.screenDpiY);
  v.printerScaleX = int(sx);
  v.printerScaleY = int(sy);
  int64_t pageWidth = v.printerPageWidth, pageHeight = v.printerPageHeight;
  // Converts the page from printer dots to screen pixels: 4961 dots at ratio 25 become 793. A
  // ratio of 0 or 1 leaves the page size in dots, and the zero test on sy prevents a division by
  // zero.
  if (sx > 1) {
    pageWidth = uint32_t(v.printerPageWidth) * 4u / sx;
    pageHeight = sy == 0 ? 0 : uint32_t(v.printerPageHeight) * 4u / sy;
  }
  // Ten less than the page, so that neighbouring pages overlap a little: 793 gives a step of 783.
  v.pageStepX = int(pageWidth - 10);
  v.pageStepY = int(pageHeight - 10);
}

PrinterInfo pdfFallbackPage(PaperSize paper) {
  constexpr int kDpi = 600;
  // A4 is 210 x 297 mm, Letter 8.5 x 11 inches; millimetres rounded to whole dots.
  if (paper == PaperSize::Letter) return {kDpi, kDpi, 8 * kDpi + kDpi / 2, 11 * kDpi};
  // An inch is 254 tenths of a millimetre, and adding 127 rounds to the nearest dot: 210 mm gives
  // 4961 and 297 mm gives 7016.
  auto dots = [](int millimetres) { return (millimetres * kDpi * 10 + 127) / 254; };
  return {kDpi, kDpi, dots(210), dots(297)};
}

PrinterInfo printerOrFallback(const PrinterInfo& printer, PaperSize paper) {
  // One missing value is enough to replace the whole record, so resolution and page size always
  // come from the same source.
  const bool usable = printer.dotsPerInchX > 0 && printer.dotsPerInchY > 0 && printer.pageWidthPixels > 0 &&
                      printer.pageHeightPixels > 0;
  return usable ? printer : pdfFallbackPage(paper);
}

}  // namespace zuv
