// SPDX-License-Identifier: MIT
// Pictures as files: PNG pixels drawn by the canvas surface, or SVG and PDF (one page of
// the picture's size) drawn as vector shapes and text, written as they are drawn.
#pragma once

#include <QIODevice>
#include <QSize>
#include <functional>
#include <optional>
#include <string>

#include "platform/surface.h"

namespace zuv {

enum class PictureFormat { Png, Svg, Pdf };

// The format a file name asks for by its extension (.png, .svg, .pdf in any case).
std::optional<PictureFormat> pictureFormatOf(const std::string& path);

// A picture of that size in pixels, drawn on white by `draw`, encoded into `out`; false when
// it could not be encoded or a write failed.
bool writePicture(PictureFormat format, QSize size, const std::function<void(Surface&)>& draw, QIODevice& out);

}  // namespace zuv
