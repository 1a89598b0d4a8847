// Draw operations whose renderers are not built yet: they draw nothing. Each moves to its
// renderer.
#include "database/element_handlers.h"

namespace zuv {

void drawData(PaintContext&, Record) {}
void drawHardware(PaintContext&, Record) {}
void drawComment(PaintContext&, Record) {}
void drawCondition(PaintContext&, Record) {}
void drawAction(PaintContext&, Record) {}
void drawWire(PaintContext&, Record) {}
void drawExecIcon(PaintContext&, Record) {}
void drawTextFileIcon(PaintContext&, Record) {}
void drawMakeIcon(PaintContext&, Record) {}

}  // namespace zuv
