// Drawing, hit-testing and snapping operations whose renderers are not built yet: they
// draw nothing, hit nothing and leave the point unchanged. Each moves to its renderer.
#include "database/element_handlers.h"

namespace zuv {

void drawNode(PaintContext&, Record) {}
void drawData(PaintContext&, Record) {}
void drawHardware(PaintContext&, Record) {}
void drawComment(PaintContext&, Record) {}
void drawCondition(PaintContext&, Record) {}
void drawAction(PaintContext&, Record) {}
void drawWire(PaintContext&, Record) {}
void drawExecIcon(PaintContext&, Record) {}
void drawTextFileIcon(PaintContext&, Record) {}
void drawMakeIcon(PaintContext&, Record) {}
Record hitTestNode(Editor&, Record, int32_t, int32_t) { return {}; }
Record hitTestBox(Editor&, Record, int32_t, int32_t) { return {}; }
Record hitTestSmall(Editor&, Record, int32_t, int32_t) { return {}; }
Record hitTestWire(Editor&, Record, int32_t, int32_t) { return {}; }
Record hitTestIcon(Editor&, Record, int32_t, int32_t) { return {}; }
int snapNode(Editor&, Record, int32_t&, int32_t&) { return 0; }
int snapBox(Editor&, Record, int32_t&, int32_t&) { return 0; }
int snapRound(Editor&, Record, int32_t&, int32_t&) { return 0; }
int snapWire(Editor&, Record, int32_t&, int32_t&) { return 0; }

}  // namespace zuv

#include "view/paint_driver.h"
#include "view/view_ops.h"

namespace zuv {

void onViewSize(Editor&, int, int) {}
void onViewKeyDown(Editor&, int) {}
void onViewKeyUp(Editor&, int) {}
void onScrollTick(Editor&) {}
void zoomIn(Editor&) {}
void zoomOut(Editor&) {}
void zoomNormal(Editor&) {}
void goToOrigin(Editor&) {}
void computePrinterGeometry(Editor&, const PrinterInfo&) {}
void paintDiagram(Editor&, Surface&) {}

}  // namespace zuv
