// SPDX-License-Identifier: MIT
// Export pictures.
#include "app/picture_export.h"

#include <QImage>

#include "app/qtgui/picture_output.h"
#include "app/qtgui/qt_surface.h"
#include "file_names/save_names.h"
#include "session/editor.h"
#include "view/drawn_extent.h"
#include "view/paint_driver.h"

namespace zuv {

// Draws through the live editor rather than a copy: view, redraw state and zoom are saved, changed
// for the picture and put back before the output is committed. A one-pixel scratch image serves
// the passes that only settle or measure the drawing. If the output cannot begin, it returns
// before touching the editor.
FileStatus exportPicture(Editor& editor, PictureFormat format, bool wholeDiagram, const std::string& path) {
  PictureOutput out(zuvSaveNames());
  if (FileStatus begun = out.begin(path); !begun) return begun;
  const ViewState view = editor.view;
  const RedrawProtocol redraw = editor.redraw;
  const int8_t zoom = editor.db.zoomLevel();
  ViewState& v = editor.view;
  QImage scratchImage(1, 1, QImage::Format_RGB32);
  QtSurface scratch(scratchImage);
  if (wholeDiagram) {
    settleDrawing(editor, scratch);
    if (const std::optional<FittedView> fit = fitView(drawnExtent(editor, scratch), std::nullopt, std::nullopt)) {
      editor.db.setZoomLevel(int8_t(fit->zoom));
      v.viewLeft = fit->originX;
      v.viewTop = fit->originY;
      v.clientWidth = fit->width;
      v.clientHeight = fit->height;
      // Derived from the values just set: left -50 and width 300 give right 250.
      v.viewRight = v.viewLeft + v.clientWidth;
      v.viewBottom = v.viewTop + v.clientHeight;
    }
  }
  // Settled again because the fit may have changed the zoom.
  settleDrawing(editor, scratch);
  const bool drawn = writePicture(
      format, QSize(std::max(1, v.clientWidth), std::max(1, v.clientHeight)),
      [&](Surface& surface) {
        drawInFullOnNextPaint(editor);
        paintDiagram(editor, surface);
      },
      out);
  editor.view = view;
  editor.redraw = redraw;
  editor.db.setZoomLevel(zoom);
  FileStatus written = out.commit();
  // An error from the commit is kept; a failed drawing gets system error 0, so QtHost adds no
  // system text.
  if (written && !drawn) written.error = FileError{FileErrorKind::WriteFailed, 0, "cannot write " + path};
  return written;
}

}  // namespace zuv
