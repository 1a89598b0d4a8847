// SPDX-License-Identifier: MIT
// Composition of data declarations: the text of one data element in declaration form
// ("type [memory type] name[dims]=init") or in parameter form ("type *ptr_name"), and the
// scan of the elements attached to a parent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "database/diagram_database.h"

namespace zuv::codegen {

struct GeneratorContext;
class ChainGuard;

enum class DeclarationForm { Declaration, Parameter };

// The caller's position in a nextChild scan.
struct ChildScan {
  size_t owned = 0;
  size_t wires = 0;
};

// `type` 0 accepts any element.
inline constexpr uint16_t kAnyType = 0;

// The next element attached to `parent`, in record order: owned by it (wires and owned
// shareable data excepted), or the source of a data wire ending at it. Never the parent.
Record nextChild(GeneratorContext& ctx, Record parent, uint16_t type, ChildScan& scan);
Record firstChild(GeneratorContext& ctx, Record parent, uint16_t type = kAnyType);

// A structure without a structure type whose members are attached to it: a template, of
// which no variable is declared.
bool isStructureTemplate(GeneratorContext& ctx, Record data);

// Appends the declaration of data element `data` of any kind (nothing for a generic one).
// Returns -1 after a reported error.
[[nodiscard]] int composeKindDeclaration(GeneratorContext& ctx, Record data, DeclarationForm form, bool withInitializer,
                           std::string& out);

// The composers of the individual kinds; each appends to `out` and returns -1 after a
// reported error, else 0 (1 where noted).
[[nodiscard]] int composeScalarDeclaration(GeneratorContext& ctx, Record typeSource, int pointerDepth, Record naming,
                             DeclarationForm form, bool noName, bool withInitializer, std::string& out);
// 1 when it completed a pointer to a function.
[[nodiscard]] int composePointerDeclaration(GeneratorContext& ctx, Record pointer, DeclarationForm form, bool noName,
                              std::string& out, ChainGuard& guard);
[[nodiscard]] int composeArrayDeclaration(GeneratorContext& ctx, Record typeSource, int pointerDepth, Record array,
                            DeclarationForm form, bool noName, bool withInitializer, Record passedType,
                            std::string& out);
// 1 when it wrote a declaration.
[[nodiscard]] int composePointerArrayDeclaration(GeneratorContext& ctx, Record pointer, Record array, DeclarationForm form,
                                   std::string& out, ChainGuard& guard);

}  // namespace zuv::codegen
