// SPDX-License-Identifier: MIT
// File-level and local data declarations by visibility and lifetime.
#include "codegen/data_declarations.h"

#include <string>

#include "codegen/declaration_composer.h"
#include "codegen/element_kinds.h"
#include "codegen/generator_context.h"
#include "database/record_flags.h"

namespace zuv::codegen {

namespace {

constexpr std::string_view kPublicPrefix = "      ";  // six spaces; the separating blank makes seven

uint8_t composeWhere(Record r) { return r.layoutFlags() & kLayoutCompose; }
bool isGeneric(Record r) { return r.dataKind() == DK_GENERIC; }

// Writes "prefix kind-declaration;" as one line, starting with `line` (the indentation).
int writeDeclarationLine(GeneratorContext& ctx, Record data, std::string line, std::string_view prefix) {
  line += prefix;
  line += ' ';
  if (composeKindDeclaration(ctx, data, DeclarationForm::Declaration, true, line) == kFailed) return kFailed;
  if (ctx.checkTableEntries() == kFailed) return kFailed;
  line += ";\r\n";
  ctx.source.write(line);
  return 0;
}

// Declares a data element: marks it as taken by this file, then writes it unless it is not
// to be instantiated. A generic element's text goes out exactly as it is.
int declare(GeneratorContext& ctx, Record data, std::string_view prefix, const std::string& indentation) {
  data.setFileNumber(ctx.firstNode.elementNumber());
  if (forceNotInstantiated(data)) return 0;
  if (isGeneric(data)) {
    ctx.source.write(indentation);
    ctx.source.write(data.initializerText());
    return 0;
  }
  if (isStructureTemplate(ctx, data)) return 0;
  return writeDeclarationLine(ctx, data, indentation, prefix);
}

bool ownerInThreadList(GeneratorContext& ctx, Record r) { return ctx.isInThreadList(ctx.resolve(r.ownerLink())); }

}  // namespace

int writeFileDataDefinitions(GeneratorContext& ctx) {
  const std::string noIndent;
  const uint32_t n = ctx.index.recordCount();
  for (uint32_t i = 0; i < n; ++i) {
    Record r = ctx.recordAt(i);
    if (!r.isInUse()) continue;
    const uint16_t type = r.elementType();
    int result = 0;
    if (type == ET_DATA && isGeneric(r) && composeWhere(r) == kLayoutComposeBeforeAll) {
      if (ownerInThreadList(ctx, r)) result = declare(ctx, r, {}, noIndent);
    } else if (type == ET_SHARED_DATA && (dataVisibility(r) == DV_PUBLIC || dataVisibility(r) == DV_FILE)) {
      if (ownerInThreadList(ctx, r)) {
        const bool isPublic = dataVisibility(r) == DV_PUBLIC;
        result = declare(ctx, r, isPublic ? (forceExternal(r) ? "extern" : kPublicPrefix) : "static", noIndent);
      }
    } else if (type == ET_SHARED_DATA && dataVisibility(r) == DV_SHAREABLE) {
      if (ctx.isInThreadList(ctx.resolve(r.rootLink()))) result = declare(ctx, r, "static", noIndent);
    } else if (type == ET_DATA_WIRE && ctx.isInThreadList(ctx.resolve(r.targetLink()))) {
      // Data defined with an owner outside these threads is declared here as external.
      Record s = ctx.resolve(r.ownerLink());
      if (s && isDataType(s.elementType()) && !isGeneric(s) && !ownerInThreadList(ctx, s))
        result = writeDeclarationLine(ctx, s, noIndent, "extern");
    }
    if (result == kFailed) return kFailed;
  }
  return 0;
}

int writeLocalDeclarations(GeneratorContext& ctx, Record node) {
  ChildScan scan;
  for (Record x = nextChild(ctx, node, kAnyType, scan); x; x = nextChild(ctx, node, kAnyType, scan)) {
    const uint16_t type = x.elementType();
    const bool genericInside = type == ET_DATA && isGeneric(x) && composeWhere(x) == kLayoutComposeInside;
    const bool privateData = type == ET_DATA && !isGeneric(x);
    const bool sharedTemporary =
        type == ET_SHARED_DATA && hasNumberedName(x) && (x.styleFlags() & kStyleSharedTemporary);
    if (!genericInside && !privateData && !sharedTemporary) continue;
    std::string_view prefix;
    if (privateData && !(x.styleFlags() & kStyleDataTemporary)) prefix = forceExternal(x) ? "extern" : "static";
    if (declare(ctx, x, prefix, ctx.indent(0)) == kFailed) return kFailed;
  }
  return 0;
}

}  // namespace zuv::codegen
