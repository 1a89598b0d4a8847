// SPDX-License-Identifier: MIT
// Qt's AVX routines (QImage::fill and QPainter's among them) may return with the upper
// halves of the vector registers still in use. Until they are cleared, every SSE
// instruction of the drawing code pays for it: a repaint after QImage::fill ran a fifth
// slower. The drawing entry points clear them first.
#pragma once

namespace zuv {

// Clears the upper halves of the vector registers, on processors that have them.
void clearUpperVectorState();

}  // namespace zuv
