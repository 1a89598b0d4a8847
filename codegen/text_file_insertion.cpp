// Text-file icons, by their mode; an icon without a mode is switched to #include.
#include "codegen/text_file_insertion.h"

#include <string>

#include "codegen/element_kinds.h"
#include "codegen/generator_context.h"
#include "codegen/generator_messages.h"
#include "platform/file_io.h"
#include "session/editor.h"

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
      const std::string path = ctx.filePath(icon.filespec());
      FileResult<std::vector<uint8_t>> contents = readWholeFile(path, *ctx.editor.fileSystem, kMaxInsertedTextFileSize);
      if (!contents) {
        const FileErrorKind kind = contents.error().kind;
        if (kind == FileErrorKind::NotRegular)
          ctx.warn(msg::textFileNotRegular(path), icon);
        else if (kind == FileErrorKind::TooLarge)
          ctx.warn(msg::textFileTooLarge(path), icon);
        else
          ctx.warn(msg::kTextFileMissing, icon);
        return;
      }
      if (ctx.options.report) ctx.options.report->inputs.push_back(path);
      const std::vector<uint8_t>& bytes = contents.value();
      ctx.source.write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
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
