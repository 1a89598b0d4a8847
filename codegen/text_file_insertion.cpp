// Text-file icons, by their mode; an icon without a mode is switched to #include.
#include "codegen/text_file_insertion.h"

#include <fstream>
#include <iterator>
#include <string>

#include "codegen/element_kinds.h"
#include "codegen/generator_context.h"
#include "codegen/generator_messages.h"

namespace zuv::codegen {

namespace {

Record findTextFileIcon(GeneratorContext& ctx, Record node) {
  for (uint32_t i : ctx.index.ownedBy(node.index())) {
    Record r = ctx.recordAt(i);
    if (r.elementType() == ET_TEXTFILE_ICON) return r;
  }
  return {};
}

}  // namespace

void insertTextFileIcon(GeneratorContext& ctx, Record node) {
  Record icon = findTextFileIcon(ctx, node);
  if (!icon) return;
  switch (icon.textFileMode()) {
    case TFM_FILE_CONTENTS: {
      std::ifstream in(ctx.filePath(icon.filespec()), std::ios::binary);
      if (!in) {
        ctx.warn(msg::kTextFileMissing, icon);
        return;
      }
      std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      ctx.source.write(contents);
      ctx.source.write("\r\n\r\n");
      return;
    }
    case TFM_OWN_TEXT:
      ctx.source.write(icon.initializerText());
      ctx.source.write("\r\n\r\n");
      return;
    case TFM_INCLUDE:
      break;
    default:
      icon.setMarkFlags(icon.markFlags() | TFM_INCLUDE);
      break;
  }
  ctx.source.write("#include \"");
  ctx.source.write(icon.filespec());
  ctx.source.write("\"\r\n\r\n");
}

}  // namespace zuv::codegen
