// SPDX-License-Identifier: MIT
// The declaration composers of every data kind, written as the data dialogs show the
// format: "[storage prefix] data type [memory type] name [=initial value];".
#include "codegen/declaration_composer.h"

#include "codegen/element_kinds.h"
#include "codegen/generator_context.h"
#include "codegen/generator_messages.h"
#include "database/number_format.h"

namespace zuv::codegen {

namespace {

// The null test lets callers pass the result of ctx.resolve directly, so a walk along owner links
// ends at a missing owner as well as at one of another kind.
bool isArray(Record r) { return r && isDataType(r.elementType()) && r.dataKind() == DK_ARRAY; }
bool isPointer(Record r) { return r && isDataType(r.elementType()) && r.dataKind() == DK_POINTER; }

std::string_view structureTypeName(GeneratorContext& ctx, Record r) {
  // Structure type indices start at one and zero means no type, so index 3 reads table entry 2 and
  // zero gives an empty name.
  const uint8_t i = dataTypeOf(r);
  return i == 0 ? std::string_view() : ctx.tableName(r, {NameTable::StructureType, i - 1u});
}

// The name part: " name" (with the element number for shareable data) in declaration form,
// " *ptr_name" in parameter form; the name is left out with noName.
int appendNamePart(GeneratorContext& ctx, Record naming, DeclarationForm form, bool noName, std::string& out) {
  // The blank or star goes out even when the name is left out, so the text composed around an
  // unnamed part stays separated.
  out += form == DeclarationForm::Declaration ? " " : " *";
  if (noName) return 0;
  // This check comes after the noName return, so an inner pointer of a chain may have no label,
  // while the element that gives the variable its name must have one.
  if (naming.label().empty()) return ctx.fail(msg::kVariableWithoutName, naming);
  if (form == DeclarationForm::Parameter) out += "ptr_";
  out += naming.label();
  if (form == DeclarationForm::Declaration && hasNumberedName(naming)) out += formatFiveDigits(naming.elementNumber());
  return 0;
}

// The outermost of a chain of arrays nested in one another, starting at `array`.
int outermostArray(GeneratorContext& ctx, Record array, Record& outer) {
  // The walk starts its own guard, so its steps don't count against the guard of the composition
  // that called it. The starting array is not stepped, only its owners are; without an array
  // owner, the result is the start itself.
  ChainGuard guard(ctx);
  outer = array;
  for (Record owner = ctx.resolve(outer.ownerLink()); isArray(owner); owner = ctx.resolve(outer.ownerLink())) {
    if (!guard.step(owner)) return kFailed;
    outer = owner;
  }
  return 0;
}

// "[n]" per array from `start` outwards through array owners (innermost first); with the
// string rule, an outermost array initialised by a string gets "[]". `last` is the last
// array reached, whose initializer follows the dimensions.
int appendDimensions(GeneratorContext& ctx, Record start, Record outer, bool stringRule, std::string& out,
                     Record& last) {
  ChainGuard guard(ctx);
  last = start;
  for (;;) {
    if (!guard.step(last)) return kFailed;
    // Only the outermost array can take its size from a string: with the initializer "abc", quotes
    // included, it gets [] and its stored count is not read. Returning here leaves last at that
    // array, so its initializer still follows.
    if (stringRule && last == outer && !outer.initializerText().empty() && outer.initializerText().front() == '"') {
      out += "[]";
      return 0;
    }
    // An array keeps its element count in the initial value field as text. Leading blanks are
    // dropped, so "   12" gives [12], and an empty or all-blank count gives [0].
    std::string_view count = last.initialValue();
    while (!count.empty() && count.front() == ' ') count.remove_prefix(1);
    out += '[';
    out += count.empty() ? std::string_view("0") : count;
    out += ']';
    Record owner = ctx.resolve(last.ownerLink());
    if (last == outer || !isArray(owner)) return 0;
    last = owner;
  }
}

// The text goes between the braces unchanged, so 1,2 becomes ={1,2}. An empty text writes nothing
// at all, not even the equals sign.
void appendInitializer(Record array, std::string& out) {
  if (array.initializerText().empty()) return;
  out += "={";
  out += array.initializerText();
  out += '}';
}

// "struct " for a structure giving an array's element type, with its checks; such a
// structure loses its own memory type and initializer.
int appendArrayStructure(GeneratorContext& ctx, Record structure, std::string& out) {
  out += "struct ";
  // Composing changes the diagram record here, not just the output. Only the low four bits of the
  // memory type are cleared, so 0x23 becomes 0x20, and a structure without an owner keeps both
  // values.
  if (ctx.resolve(structure.ownerLink())) {
    structure.setMemoryTypeIndex(structure.memoryTypeIndex() & 0xF0);
    structure.setInitializerText("");
  }
  // The array declaration names the structure by its type only, so a type index is required and a
  // structure that has members attached is refused.
  if (dataTypeOf(structure) == 0) return ctx.fail(msg::kArrayStructureWithoutType, structure);
  if (firstChild(ctx, structure)) return ctx.fail(msg::kArrayStructureWithMembers, structure);
  return 0;
}

// The element type name of an array's elements, from the element that gives it.
void appendElementTypeName(GeneratorContext& ctx, Record typeElement, std::string& out) {
  const uint8_t i = dataTypeOf(typeElement);
  if (i == 0) return;
  const uint8_t kind = typeElement.dataKind();
  // The offset depends on the kind that holds the index: index 3 means structure entry 2 for a
  // structure, primitive entry 3 for a simple or generic element, and primitive entry 2 for an
  // array or pointer. Using one offset for all would name the wrong type.
  if (kind == DK_STRUCTURE) out += ctx.tableName(typeElement, {NameTable::StructureType, i - 1u});
  else if (kind == DK_SIMPLE || kind == DK_GENERIC) out += ctx.tableName(typeElement, {NameTable::PrimitiveType, i});
  else out += ctx.tableName(typeElement, {NameTable::PrimitiveType, i - 1u});
  out += ' ';
}

// The return type and parameters of a datatype-node (a function type); its "Returned:"
// text must be present.
int checkDatatypeNode(GeneratorContext& ctx, Record node) {
  // Only the returned type is required. Empty parameters pass and give an empty pair of
  // parentheses.
  return node.returnedType().empty() ? ctx.fail(msg::kDatatypeNodeWithoutReturn, node) : 0;
}

// Declares array `array` (pointerDepth 0) or a pointer `pointer` to it (pointerDepth 1),
// descending through nested arrays to the one that gives the element type.
int composeArrayOfAnyType(GeneratorContext& ctx, Record array, int pointerDepth, Record pointer, DeclarationForm form,
                          bool noName, bool withInitializer, std::string& out, ChainGuard& guard) {
  for (;;) {
    // An array with a data type of its own ends the descent and serves as its own type source. At
    // depth 1 the pointer is handed over in place of the array, because it supplies the name.
    if (dataTypeOf(array) != 0) {
      return pointerDepth == 0
                 ? composeArrayDeclaration(ctx, array, 0, array, form, noName, withInitializer, {}, out)
                 : composeArrayDeclaration(ctx, array, 1, pointer, form, noName, false, {}, out);
    }
    Record element = firstChild(ctx, array, ET_DATA);
    if (!element) return ctx.fail(msg::kArrayWithoutType, array);
    switch (element.dataKind()) {
      case DK_SIMPLE:
      case DK_STRUCTURE:
        // At depth 0 the attached element is the type source and the array supplies name and
        // dimensions. At depth 1 the array stays the type source and the element goes along as the
        // passed type, since the array has no type itself.
        return pointerDepth == 0
                   ? composeArrayDeclaration(ctx, element, 0, array, form, noName, withInitializer, {}, out)
                   : composeArrayDeclaration(ctx, array, 1, pointer, form, noName, false, element, out);
      case DK_ARRAY:
        if (!guard.step(element)) return kFailed;
        // From here on array is the nested one. The composers climb back to the outermost array
        // for the name, and dimensions start at this innermost one.
        array = element;
        continue;
      case DK_POINTER:
        // The result 1, meaning the whole declaration is written, is folded to 0, so callers of
        // this function see only success or failure.
        return composePointerArrayDeclaration(ctx, element, array, form, out, guard) == kFailed ? kFailed : 0;
      default:
        return ctx.fail(msg::kArrayOfUnknownKind, array);
    }
  }
}

}  // namespace

// Merges two lists of children, the elements the parent owns and the sources of data wires that
// end at it, by record number. With owned records 4 and 9 and a wire 6, the calls return 4, the
// source of wire 6, then 9. The scan holds both positions, so keep parent and type the same
// throughout one scan; an empty record marks the end.
Record nextChild(GeneratorContext& ctx, Record parent, uint16_t type, ChildScan& scan) {
  auto owned = ctx.index.ownedBy(parent.index());
  auto wires = ctx.index.targeting(parent.index());
  // Elements with a numbered name don't count as attached through ownership alone; they are found
  // only through a wire.
  auto ownedAttached = [&](uint32_t i) {
    Record r = ctx.recordAt(i);
    return r != parent && !r.isWire() && !hasNumberedName(r) && (type == kAnyType || r.elementType() == type);
  };
  // The wire's owner is the source of the data. A source joined to the parent by two wires is
  // returned twice, and its place in the order is that of the wire, not its own.
  auto wiredSource = [&](uint32_t i) -> Record {
    Record w = ctx.recordAt(i);
    if (!isDataWireType(w.elementType())) return {};
    Record s = ctx.resolve(w.ownerLink());
    if (!s || s == parent || !s.isInUse() || (type != kAnyType && s.elementType() != type)) return {};
    return s;
  };
  while (scan.owned < owned.size() && !ownedAttached(owned[scan.owned])) ++scan.owned;
  while (scan.wires < wires.size() && !wiredSource(wires[scan.wires])) ++scan.wires;
  const bool haveOwned = scan.owned < owned.size();
  const bool haveWire = scan.wires < wires.size();
  if (haveOwned && (!haveWire || owned[scan.owned] < wires[scan.wires])) return ctx.recordAt(owned[scan.owned++]);
  if (haveWire) return wiredSource(wires[scan.wires++]);
  return {};
}

// A fresh scan on each call, so this is the child with the lowest place in the merged order and
// doesn't disturb a scan the caller has under way.
Record firstChild(GeneratorContext& ctx, Record parent, uint16_t type) {
  ChildScan scan;
  return nextChild(ctx, parent, type, scan);
}

// A structure without a type index but with members attached describes a layout, not a variable,
// so declare writes no line for it.
bool isStructureTemplate(GeneratorContext& ctx, Record data) {
  return data.dataKind() == DK_STRUCTURE && dataTypeOf(data) == 0 && firstChild(ctx, data);
}

// Appends to out and returns 0 or kFailed; after a failure, out may hold part of a declaration and
// must not be written. One guard covers the nested pointers and arrays of the whole composition.
// Kinds without a case append nothing and still return 0.
int composeKindDeclaration(GeneratorContext& ctx, Record data, DeclarationForm form, bool withInitializer,
                           std::string& out) {
  ChainGuard guard(ctx);
  switch (data.dataKind()) {
    case DK_SIMPLE:
      return composeScalarDeclaration(ctx, data, 0, data, form, false, withInitializer, out);
    case DK_POINTER:
      return composePointerDeclaration(ctx, data, form, false, out, guard) == kFailed ? kFailed : 0;
    case DK_STRUCTURE: {
      out += "struct ";
      std::string_view type = structureTypeName(ctx, data);
      std::string_view memory = ctx.memoryTypeName(data, data.memoryTypeIndex());
      // With type point, label p and an empty memory type name, the parameter form gives "struct
      // point *ptr_p" and the declaration form "struct point  p". The parameter form returns
      // before the initializer and adds no element number.
      if (form == DeclarationForm::Parameter) {
        out += type;
        out += ' ';
        if (!memory.empty()) {
          out += memory;
          out += ' ';
        }
        out += '*';
        if (data.label().empty()) return ctx.fail(msg::kVariableWithoutName, data);
        out += "ptr_";
        out += data.label();
        return 0;
      }
      if (!type.empty()) {
        out += type;
        out += ' ';
      }
      out += memory;
      out += ' ';
      if (data.label().empty()) return ctx.fail(msg::kVariableWithoutName, data);
      out += data.label();
      if (hasNumberedName(data)) out += formatFiveDigits(data.elementNumber());
      if (withInitializer && !data.initializerText().empty()) {
        out += "={";
        out += data.initializerText();
        out += '}';
      }
      return 0;
    }
    case DK_ARRAY:
      // The starting array is stepped here because composeArrayOfAnyType steps only the arrays it
      // descends into.
      if (!guard.step(data)) return kFailed;
      return composeArrayOfAnyType(ctx, data, 0, {}, form, false, withInitializer, out, guard);
    default:
      return 0;
  }
}

// The type and initial value come from typeSource, the name from naming; they differ when a
// pointer is declared. Type int, label count and value 5 give "int   count=5", the extra blanks
// marking the empty memory type.
int composeScalarDeclaration(GeneratorContext& ctx, Record typeSource, int pointerDepth, Record naming,
                             DeclarationForm form, bool noName, bool withInitializer, std::string& out) {
  out += ctx.tableName(typeSource, {NameTable::PrimitiveType, dataTypeOf(typeSource)});
  out += ' ';
  out += ctx.memoryTypeName(typeSource, typeSource.memoryTypeIndex());
  out += ' ';
  if (pointerDepth > 0) {
    out.append(size_t(pointerDepth), '*');
    out += ' ';
  }
  // A pointer's own memory type belongs between the star and the name, apart from the memory type
  // of the data it points to, which was written before the star.
  if (naming != typeSource) out += ctx.memoryTypeName(naming, naming.pointerMemoryTypeIndex());
  if (appendNamePart(ctx, naming, form, noName, out) == kFailed) return kFailed;
  if (withInitializer && !typeSource.initialValue().empty()) {
    out += '=';
    out += typeSource.initialValue();
  }
  return 0;
}

// Returns 1 when a function pointer has been written complete with its name, so that an enclosing
// pointer adds nothing more; 0 when the ordinary path is done, and kFailed after an error.
int composePointerDeclaration(GeneratorContext& ctx, Record pointer, DeclarationForm form, bool noName,
                              std::string& out, ChainGuard& guard) {
  if (!guard.step(pointer)) return kFailed;
  Record target = firstChild(ctx, pointer);
  if (!target) return ctx.fail(msg::kPointerWithoutTarget, pointer);
  const std::string_view ownMemory = ctx.memoryTypeName(pointer, pointer.pointerMemoryTypeIndex());
  // With returned type int, parameters "char c" and label cb, the declaration is " int (*  cb)
  // (char c)". The name stands inside the parentheses, so it can't be appended by the caller
  // afterwards.
  if (target.elementType() == ET_NODE) {
    if (checkDatatypeNode(ctx, target) == kFailed) return kFailed;
    out += ' ';
    out += target.returnedType();
    out += " (* ";
    out += ownMemory;
    Record naming = pointer;
    Record outerPointer = ctx.resolve(pointer.ownerLink());
    // When this pointer belongs to another pointer, the outer one is the variable: its star and
    // memory type are added here, and its label replaces this one's.
    if (isPointer(outerPointer)) {
      out += " * ";
      out += ctx.memoryTypeName(outerPointer, outerPointer.pointerMemoryTypeIndex());
      naming = outerPointer;
    }
    if (naming.label().empty()) return ctx.fail(msg::kVariableWithoutName, naming);
    if (form == DeclarationForm::Declaration) {
      out += ' ';
      out += naming.label();
      if (hasNumberedName(naming)) out += formatFiveDigits(naming.elementNumber());
    } else {
      out += "*ptr_";
      out += naming.label();
    }
    out += ") (";
    out += target.passedParams();
    out += ')';
    return 1;
  }
  if (target.elementType() != ET_DATA) return 0;
  switch (target.dataKind()) {
    case DK_SIMPLE:
      return composeScalarDeclaration(ctx, target, 1, pointer, form, noName, false, out);
    case DK_POINTER: {
      // The inner pointer is composed without a name, then this level adds its star and name. An
      // int behind two pointers with label pp becomes "int  *   *  pp". A nonzero result goes
      // straight up, because the text is either complete or failed.
      const int inner = composePointerDeclaration(ctx, target, DeclarationForm::Declaration, true, out, guard);
      if (inner != 0) return inner;
      out += " * ";
      out += ownMemory;
      return appendNamePart(ctx, pointer, form, noName, out);
    }
    case DK_STRUCTURE:
      out += "struct ";
      out += structureTypeName(ctx, target);
      out += ' ';
      out += ctx.memoryTypeName(target, target.memoryTypeIndex());
      out += " * ";
      out += ownMemory;
      return appendNamePart(ctx, pointer, form, noName, out);
    case DK_ARRAY:
      if (!guard.step(target)) return kFailed;
      return composeArrayOfAnyType(ctx, target, 1, pointer, form, noName, false, out, guard);
    default:
      return 0;
  }
}

// At depth 0, array is the array being declared; at depth 1 it is the pointer, and typeSource is
// the array pointed to. Type int, label a, count 10 and initializer 1,2 give "int   a[10]={1,2}".
int composeArrayDeclaration(GeneratorContext& ctx, Record typeSource, int pointerDepth, Record array,
                            DeclarationForm form, bool noName, bool withInitializer, Record passedType,
                            std::string& out) {
  Record typeElement = typeSource;
  if (pointerDepth != 0 && dataTypeOf(typeSource) == 0) {
    typeElement = passedType;
    if (!typeElement) return ctx.fail(msg::kArrayWithoutType, typeSource);
  }
  // The array must get its element type from exactly one place: its own type index or an attached
  // child. Both together are a conflict, and neither is an error too.
  Record checked = pointerDepth == 0 ? array : typeSource;
  const bool attached = static_cast<bool>(firstChild(ctx, checked));
  if (attached && dataTypeOf(checked) != 0) return ctx.fail(msg::kArrayTypeConflict, checked);
  if (!attached && dataTypeOf(checked) == 0) return ctx.fail(msg::kArrayWithoutType, checked);
  if (typeElement.dataKind() == DK_STRUCTURE && appendArrayStructure(ctx, typeElement, out) == kFailed)
    return kFailed;
  appendElementTypeName(ctx, typeElement, out);
  Record outer;
  if (outermostArray(ctx, array, outer) == kFailed) return kFailed;
  out += ' ';
  if (pointerDepth > 0) {
    out.append(size_t(pointerDepth), '*');
    out += ' ';
  }
  out += ctx.memoryTypeName(outer, outer.pointerMemoryTypeIndex());
  if (appendNamePart(ctx, outer, form, noName, out) == kFailed) return kFailed;
  // Dimensions depend on this flag as well as the initializer, so a pointer to an int array comes
  // out as "int  *  p", without the array's size.
  if (!withInitializer) return 0;
  Record last;
  if (appendDimensions(ctx, pointerDepth == 0 ? array : typeSource, outer, true, out, last) == kFailed)
    return kFailed;
  appendInitializer(last, out);
  return 0;
}

int composePointerArrayDeclaration(GeneratorContext& ctx, Record pointer, Record array, DeclarationForm form,
                                   std::string& out, ChainGuard& guard) {
  if (!firstChild(ctx, pointer)) return ctx.fail(msg::kPointerWithoutDatatype, pointer);
  Record end = pointer;
  // Follows the first child of each element to what the pointers finally lead to. A node ends the
  // walk as a function type; a child that is neither a node nor private data ends it at the
  // element before.
  for (;;) {
    Record next = firstChild(ctx, end);
    if (!next) break;
    if (next.elementType() == ET_NODE) {
      // The function's parameters come from the node's own text, so data attached to the node is
      // refused.
      if (firstChild(ctx, next, ET_DATA) || firstChild(ctx, next, ET_SHARED_DATA))
        return ctx.fail(msg::kFunctionPointerArrayChildren, next);
      end = next;
      break;
    }
    if (next.elementType() != ET_DATA) break;
    if (!guard.step(next)) return kFailed;
    end = next;
  }
  Record outer;
  if (outermostArray(ctx, array, outer) == kFailed) return kFailed;
  const bool declaration = form == DeclarationForm::Declaration;
  const std::string_view outerMemory = ctx.memoryTypeName(outer, outer.pointerMemoryTypeIndex());
  if (end.elementType() == ET_NODE) {
    if (checkDatatypeNode(ctx, end) == kFailed) return kFailed;
    out += ' ';
    out += end.returnedType();
    out += " (* ";
    out += outerMemory;
    if (appendNamePart(ctx, outer, form, false, out) == kFailed) return kFailed;
    // The dimensions go inside the parentheses, the initializer after the parameters.
    Record last;
    // With label tab, count 4, returned type int and parameters void this gives " int (*  tab[4])
    // (void)". Placed after the parameters, the dimension would declare a function returning an
    // array, which C doesn't allow.
    if (declaration && appendDimensions(ctx, array, outer, false, out, last) == kFailed) return kFailed;
    out += ") (";
    out += end.passedParams();
    out += ')';
    if (declaration) appendInitializer(outer, out);
    return 1;
  }
  if (end.elementType() != ET_DATA || (end.dataKind() != DK_SIMPLE && end.dataKind() != DK_STRUCTURE)) return 0;
  if (end.dataKind() == DK_STRUCTURE && appendArrayStructure(ctx, end, out) == kFailed) return kFailed;
  appendElementTypeName(ctx, end, out);
  // For a structure the pointer memory type is used, since appendArrayStructure may just have
  // cleared the low bits of the ordinary one.
  out += ctx.memoryTypeName(end, end.dataKind() == DK_SIMPLE ? end.memoryTypeIndex() : end.pointerMemoryTypeIndex());
  out += " * ";
  out += outerMemory;
  if (appendNamePart(ctx, outer, form, false, out) == kFailed) return kFailed;
  if (declaration) {
    Record last;
    // The string rule is off because the initializer lists pointers: "a","b" starts with a quote
    // too, yet the array keeps its count, as in char  *  names[2]={"a","b"}.
    if (appendDimensions(ctx, array, outer, false, out, last) == kFailed) return kFailed;
    appendInitializer(outer, out);
  }
  return 1;
}

}  // namespace zuv::codegen
