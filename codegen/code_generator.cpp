// SPDX-License-Identifier: MIT
// The generation driver: the checks of the chosen nodes, the names and creation of the
// output files, the order in which the file is composed, and the end of a run.
#include "codegen/code_generator.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <string>

#include "codegen/data_declarations.h"
#include "codegen/element_kinds.h"
#include "codegen/function_signatures.h"
#include "codegen/generator_context.h"
#include "codegen/generator_messages.h"
#include "codegen/ring_composition.h"
#include "codegen/ring_lookup.h"
#include "codegen/text_file_insertion.h"
#include "codegen/thread_collection.h"
#include "database/number_format.h"
#include "database/record_flags.h"
#include "platform/file_io.h"
#include "session/diagram_trust.h"
#include "session/editor.h"
#include "session/repaint.h"

namespace zuv {

namespace {

using namespace codegen;

constexpr std::string_view kWebAddress = "https://talvex.example.org";
constexpr uint32_t kYellow = 0x0000FFFF;  // red 255, green 255, blue 0
constexpr uint32_t kBeepMilliseconds = 1000;
// A host whose clock does not move still gets a bounded number of beeps.
constexpr int kBeepsWithoutClock = 1000;

void warn(Editor& editor, std::string_view text) {
  editor.host.messageBox(text, "", MessageIcon::Warning, MessageButtons::Ok);
}

std::string decimal(uint32_t value) { return formatDecimalFrom(value, 1); }

// The header file's name: the source name with the extension of its last path component
// replaced by "h", or ".h" appended when it has none.
std::string headerFileName(const std::string& source) {
  const size_t separator = source.find_last_of("/\\");
  const size_t dot = source.rfind('.');
  if (dot == std::string::npos || (separator != std::string::npos && dot < separator)) return source + ".h";
  return source.substr(0, dot + 1) + "h";
}

// Refuses entries of the highlight list that cannot head a thread; accepted ones are
// filled yellow. Each becomes public when its own prototype is written; doing it now means
// a highlighted node that lies in an earlier one's thread is not first declared static.
int checkHighlightedNodes(GeneratorContext& ctx) {
  for (Record entry : ctx.editor.highlights.entries) {
    if (!isNode(entry)) return ctx.fail(msg::kHighlightFirstNode, entry);
    if (entry.functionKind() == FK_LIBRARY) return ctx.fail(msg::kLibraryNode, entry);
    if (entry.functionKind() == FK_INLINE) return ctx.fail(msg::kInlineNode, entry);
    entry.setStyleFlags(entry.styleFlags() | 0x04);
    entry.setColor(kYellow);
    if (entry.nodeVisibility() != VIS_EXTERNAL)
      entry.setKindFlags(uint8_t((entry.kindFlags() & ~kKindVisibility) | VIS_PUBLIC));
  }
  return 0;
}

}  // namespace

std::string automaticSourceFileName(const DiagramDatabase& db, Record node) {
  return "S" + decimal(db.subProjectNumber()) + "E" + decimal(node.elementNumber()) + "." +
         std::string(db.sourceExtension());
}

std::string sourceFileNameFor(const DiagramDatabase& db, Record node) {
  if (doubleClickAction(node) == ACT_CUSTOM_FILE && !node.filespec().empty()) return std::string(node.filespec());
  return automaticSourceFileName(db, node);
}

namespace {

int chooseSourceFileName(GeneratorContext& ctx, std::string& name) {
  Record first = ctx.firstNode;
  switch (doubleClickAction(first)) {
    case ACT_AUTO_FILE:
      name = automaticSourceFileName(ctx.db, first);
      return 0;
    case ACT_CUSTOM_FILE:
      if (first.filespec().empty()) return ctx.fail(msg::kCustomNameMissing);
      name = first.filespec();
      return 0;
    default:
      return ctx.fail(msg::kActionNotAFile);
  }
}

// The folder of a list of trusted diagrams (the session's, and the window's own, which a
// replay does not use but must not write either; the window's settings lie beside it) when
// `path` is inside it, else empty. Generated code carries the diagram's own texts, so a
// diagram that could write there could trust itself.
std::string settingsFolderHolding(const GeneratorContext& ctx, const std::string& path) {
  std::error_code ec;
  const std::string resolved = std::filesystem::weakly_canonical(path, ec).string();
  for (const std::string& store : {ctx.editor.trust.path(), TrustStore::defaultPath()}) {
    const size_t slash = store.rfind('/');
    if (slash == std::string::npos || slash == 0) continue;
    const std::string folder = store.substr(0, slash);
    if (isWithinFolder(resolved, std::filesystem::weakly_canonical(folder, ec).string())) return folder;
  }
  return {};
}

// Creates one output file, refusing a name that leads outside a confined run's directory
// or into the settings folder.
int createOutputFile(GeneratorContext& ctx, OutputFile& file, const std::string& name) {
  const std::string directory = ctx.options.outputDirectory.empty() ? "." : ctx.options.outputDirectory;
  if (ctx.options.confineToOutputDirectory && !staysInsideDirectory(directory, name))
    return ctx.fail(msg::nameLeadsOutside(ctx.firstNode.index(), name, directory), ctx.firstNode);
  const std::string path = ctx.filePath(name);
  if (const std::string settings = settingsFolderHolding(ctx, path); !settings.empty())
    return ctx.fail(msg::nameLeadsIntoSettings(ctx.firstNode.index(), name, settings), ctx.firstNode);
  // In the editor a name that leads out of the diagram's folder (absolute, or climbing out)
  // is written only once the user agreed for this diagram: it could name any file of theirs.
  if (!ctx.options.confineToOutputDirectory && ctx.options.outsideReads == GenerateOptions::OutsideReads::Ask) {
    std::error_code ec;
    const std::string resolved = std::filesystem::weakly_canonical(path, ec).string();
    if (!isWithinFolder(resolved, std::filesystem::weakly_canonical(directory, ec).string()) &&
        !mayWriteOutsideFile(ctx.editor, resolved))
      return ctx.fail(msg::writeOutsideRefused(ctx.firstNode.index(), name, directory), ctx.firstNode);
  }
  if (!file.create(path, ctx.options.writeNothing)) return ctx.fail(msg::kCannotOpenOutput);
  if (ctx.options.report) ctx.options.report->outputs.push_back(path);
  return 0;
}

int createOutputFiles(GeneratorContext& ctx) {
  std::string name;
  if (chooseSourceFileName(ctx, name) == kFailed) return kFailed;
  ctx.sourceFileName = name;
  if (createOutputFile(ctx, ctx.source, name) == kFailed) return kFailed;
  if ((ctx.db.sourceFileOptions() & (kSourcePrototypesToHeader | kSourcePreludeToHeader)) &&
      createOutputFile(ctx, ctx.header, headerFileName(name)) == kFailed)
    return kFailed;
  return 0;
}

int writeBanner(GeneratorContext& ctx) {
  const std::string& path = ctx.editor.currentFileName;
  std::string banner = "/* C code generated for node labeled \"";
  banner += ctx.firstNode.label();
  banner += "\"*/\r\n/* by TALVEX, ";
  banner += kWebAddress;
  banner += " */\r\n\r\n/* TALVEX diagram filename: ";
  banner += path.empty() ? std::string_view("*.zuv") : std::string_view(path);
  banner += " */\r\n\r\n";
  ctx.source.write(banner);
  return ctx.source.flush() ? 0 : ctx.fail(msg::kCannotWriteOutput);
}

void writePrelude(GeneratorContext& ctx) {
  OutputFile& file = (ctx.db.sourceFileOptions() & kSourcePreludeToHeader) ? ctx.header : ctx.source;
  file.write(ctx.db.sourcePrelude());
  file.write("\r\n\r\n");
}

void writeAsyncFlagDeclaration(GeneratorContext& ctx) {
  const std::string_view declaration = ctx.db.asyncFlagDeclaration();
  if (declaration.empty()) return;
  ctx.source.write(declaration);
  ctx.source.write(declaration.back() == ';' ? "\r\n" : ";\r\n");
}

std::string sectionComment(Record node) {
  return "/*--------------" + std::string(node.label()) + "----------------*/\r\n";
}

int writeSection(GeneratorContext& ctx, Record node) {
  node.setFileNumber(ctx.firstNode.elementNumber());
  if (node != ctx.firstNode && insertTextFileIcon(ctx, node) == kFailed) return kFailed;
  if (doubleClickAction(node) == ACT_CHILD_DIAGRAM) {
    ctx.source.write(sectionComment(node) +
                     "/* This function is external and has it's own TALVEX diagram. */\r\n"
                     "/* This diagram may be opened by double-clicking on the node. */\r\n"
                     "/* Refer to TALVEX diagram " +
                     std::string(node.filespec()) + " */\r\n\r\n");
    return 0;
  }
  ctx.source.write(sectionComment(node));
  ++ctx.functionsWritten;
  ctx.indentLevel = 1;
  if (writeFunctionHeader(ctx, node) == kFailed) return kFailed;
  if (writeLocalDeclarations(ctx, node) == kFailed) return kFailed;
  return composeNodeBody(ctx, node, BodyMode::Function);
}

// Everything between the checks and the closing of the files.
int composeFile(GeneratorContext& ctx) {
  if (checkHighlightedNodes(ctx) == kFailed) return kFailed;
  if (createOutputFiles(ctx) == kFailed) return kFailed;
  if (writeBanner(ctx) == kFailed) return kFailed;
  writePrelude(ctx);
  if (insertTextFileIcon(ctx, ctx.firstNode) == kFailed) return kFailed;
  for (Record top : ctx.editor.highlights.entries) {
    Record action;
    if (findRingAction(ctx, top, 1, action) == kFailed) return kFailed;
    if (collectThread(ctx, top) == kFailed) return kFailed;
  }
  ctx.source.write("\r\n");
  writeAsyncFlagDeclaration(ctx);
  if (writeFileDataDefinitions(ctx) == kFailed) return kFailed;
  ctx.source.write("\r\n\r\n");
  for (size_t i = 0; i < ctx.threadList.size(); ++i)
    if (writeSection(ctx, ctx.threadList[i]) == kFailed) return kFailed;
  return 0;
}

// "Generated S0E10.c, 3 functions, in /path": the source file's name and folder.
std::string generatedResult(const GeneratorContext& ctx) {
  std::error_code error;
  const std::filesystem::path written(ctx.filePath(ctx.sourceFileName));
  std::filesystem::path folder = std::filesystem::absolute(written, error).parent_path();
  if (error) folder = written.parent_path();
  const int n = ctx.functionsWritten;
  return "Generated " + written.filename().string() + ", " + std::to_string(n) + (n == 1 ? " function" : " functions") +
         ", in " + folder.lexically_normal().string();
}

int generateFile(Editor& editor, const GenerateOptions& options, Record first) {
  GeneratorContext ctx(editor, options);
  ctx.firstNode = first;
  // A run that stopped leaves any older files of these names as they were.
  if (composeFile(ctx) == kFailed) return kFailed;
  // Both files complete on disk before either replaces its older version.
  const bool written = ctx.source.prepare() && ctx.header.prepare() && ctx.source.close() && ctx.header.close();
  if (!written) return ctx.fail(msg::kCannotWriteOutput);
  editor.host.showResult(generatedResult(ctx));
  const uint32_t start = editor.host.tickCount();
  for (int beeps = 1;; ++beeps) {
    editor.host.beep();
    const uint32_t now = editor.host.tickCount();
    if (now - start >= kBeepMilliseconds || (now == start && beeps >= kBeepsWithoutClock)) break;
  }
  return 0;
}

// Gives up the highlight list and the selection and repaints everything.
void cleanUp(Editor& editor) {
  editor.highlights.clear();
  editor.highlights.clearHighlightsOnPaint = true;
  editor.edit.selectedElement = {};
  requestFullRepaint(editor, true);
  editor.edit.editMode = EM_IDLE;
}

}  // namespace

std::string editorOutputDirectory(const Editor& editor) {
  const std::string& name = editor.currentFileName;
  std::error_code error;
  if (!name.empty() && name.front() != '*') {
    const std::filesystem::path diagram = std::filesystem::absolute(name, error);
    if (!error) return diagram.parent_path().string();
  }
  if (std::string folder = editor.host.fileDialogFolder(); !folder.empty()) return folder;
  const char* home = std::getenv("HOME");
  return home && *home ? std::string(home) : std::string();
}

int generateCodeBesideDiagram(Editor& editor) {
  GenerateOptions options;
  options.outputDirectory = editorOutputDirectory(editor);
  return generateCode(editor, options);
}

int generateCode(Editor& editor, const GenerateOptions& options) {
  const Record selected = editor.edit.selectedElement;
  if (selected) {
    if (!isNode(selected)) {
      warn(editor, msg::kHighlightFirstNode);
      scheduleDraw(editor, selected);
      editor.edit.selectedElement = {};
      requestDrawPass(editor);
      return kFailed;
    }
    int result = kFailed;
    if (selected.functionKind() == FK_LIBRARY) {
      warn(editor, msg::kLibraryNode);
    } else if (selected.functionKind() == FK_INLINE) {
      warn(editor, msg::kInlineNode);
    } else {
      selected.setStatus(uint8_t((selected.status() | 0x20) & ~0x40));
      editor.highlights.add(selected);
      editor.edit.selectedElement = {};
      editor.edit.editMode = EM_IDLE;
      result = generateFile(editor, options, selected);
    }
    editor.redraw.drawList.add(selected);
    cleanUp(editor);
    return result;
  }
  if (editor.highlights.entries.empty()) {
    warn(editor, msg::kHighlightFirstNode);
    return kFailed;
  }
  const int result = generateFile(editor, options, editor.highlights.entries.front());
  cleanUp(editor);
  return result;
}

}  // namespace zuv
