// SPDX-License-Identifier: MIT
// Text-file icons, by their mode; an icon without a mode is switched to #include.
#include "codegen/text_file_insertion.h"

#include <string>

#include "codegen/element_kinds.h"
#include "codegen/generator_context.h"
#include "codegen/generator_messages.h"
#include "platform/file_io.h"
#include "session/diagram_trust.h"
#include "session/editor.h"

namespace zuv::codegen {

namespace {

Record findTextFileIcon(GeneratorContext& ctx, Record node) {
  for (uint32_t i : ctx.index.ownedBy(node.index())) {
    Record r = ctx.recordAt(i);
    // The first icon in record order is the one used; further icons on the node are ignored.
    if (r.elementType() == ET_TEXTFILE_ICON) return r;
  }
  return {};
}

// The folder of the diagram's file; none for a diagram without one.
std::string diagramFolder(const Editor& editor) {
  if (!editor.fileOpen || editor.currentFileName.empty()) return {};
  const size_t slash = editor.currentFileName.rfind('/');
  // "/work/a.x" gives "/work", "/a.x" gives "/" (cutting at position 0 would leave nothing), and a
  // bare "a.x" gives the current folder ".".
  return slash == std::string::npos ? "." : slash == 0 ? "/" : editor.currentFileName.substr(0, slash);
}

// Reads the text file, confined as the run's options say; `outside` gets the resolved path
// of a file refused for where it lies.
FileResult<std::vector<uint8_t>> readTextFile(GeneratorContext& ctx, const std::string& path, std::string& outside) {
  FileSystem& fs = *ctx.editor.fileSystem;
  using Reads = GenerateOptions::OutsideReads;
  // Allow lifts the folder limits but not the size limit.
  if (ctx.options.outsideReads == Reads::Allow) return readWholeFile(path, fs, kMaxInsertedTextFileSize);
  std::vector<std::string> folders{diagramFolder(ctx.editor)};
  if (ctx.options.confineToOutputDirectory)
    folders.push_back(ctx.options.outputDirectory.empty() ? "." : ctx.options.outputDirectory);
  const auto admit = [&](const std::string& resolved) {
    // Noted before the decision, so that a refusal can name the resolved path. The user is
    // consulted only under Ask; under Refuse the && ends the test first.
    outside = resolved;
    return ctx.options.outsideReads == Reads::Ask && mayReadOutsideFile(ctx.editor, resolved);
  };
  return readWholeFileWithin(path, folders, admit, fs, kMaxInsertedTextFileSize);
}

}  // namespace

int insertTextFileIcon(GeneratorContext& ctx, Record node) {
  Record icon = findTextFileIcon(ctx, node);
  if (!icon) return 0;
  switch (icon.textFileMode()) {
    case TFM_FILE_CONTENTS: {
      // The path from ctx.filePath is what gets read and reported; the #include line at the end
      // writes the filespec as the icon holds it.
      const std::string path = ctx.filePath(icon.filespec());
      std::string outside;
      FileResult<std::vector<uint8_t>> contents = readTextFile(ctx, path, outside);
      if (!contents) {
        const FileErrorKind kind = contents.error().kind;
        // The one read error that stops the run. The others only warn and return 0, so generation
        // goes on without this text.
        if (kind == FileErrorKind::Outside)
          return ctx.fail(msg::textFileOutside(icon.index(), std::string(icon.filespec()), outside.empty() ? path : outside,
                                               ctx.options.outsideReads == GenerateOptions::OutsideReads::Refuse),
                          icon);
        if (kind == FileErrorKind::NotRegular)
          ctx.warn(msg::textFileNotRegular(path), icon);
        else if (kind == FileErrorKind::TooLarge)
          ctx.warn(msg::textFileTooLarge(path), icon);
        else
          ctx.warn(msg::kTextFileMissing, icon);
        return 0;
      }
      // Reached only after a successful read, so files that failed to load are not listed as
      // inputs.
      if (ctx.options.report) ctx.options.report->inputs.push_back(path);
      const std::vector<uint8_t>& bytes = contents.value();
      // The length is passed explicitly, so the contents need no terminating NUL and a zero byte
      // inside them does not shorten the view.
      ctx.source.write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
      ctx.source.write("\r\n\r\n");
      return 0;
    }
    case TFM_OWN_TEXT:
      ctx.source.write(icon.initializerText());
      ctx.source.write("\r\n\r\n");
      return 0;
    case TFM_INCLUDE:
      break;
    default:
      // This changes the diagram record itself, not a copy: an icon whose mode bits were clear
      // reads as TFM_INCLUDE from then on. Control then leaves the switch to write the #include
      // line like the case above.
      icon.setMarkFlags(icon.markFlags() | TFM_INCLUDE);
      break;
  }
  ctx.source.write("#include \"");
  ctx.source.write(icon.filespec());
  ctx.source.write("\"\r\n\r\n");
  return 0;
}

}  // namespace zuv::codegen
