// SPDX-License-Identifier: MIT
// The templates: SDCC for the 8051, and plain C for host builds with the same spellings,
// so that a diagram moves between them by Import template.
#include "examples/template_diagrams.h"

#include <cstring>
#include <string>

#include "database/diagram_database.h"
#include "files/zuv_format.h"

namespace zuv::examples {

namespace {

// SDCC accepts only its own spellings of the 8051 keywords; the table keeps the start-up
// order, so the memory type a data element names stays the same after Import template. SDCC
// has no bdata: the bit-addressable bytes are part of data.
constexpr std::string_view kMemoryTypes[] = {"__data", "__idata", "__data /* bdata */", "__xdata", "__pdata", "__code"};
constexpr std::string_view kBitType = "__bit";
constexpr std::string_view kAffixes[] = {"__reentrant", "__interrupt(1)"};
constexpr std::string_view kSdccAsyncFlag = "static __bit fASYNC";
// gcc and clang warn (-Wall) of a static variable that a file never uses; most never use fASYNC.
constexpr std::string_view kHostAsyncFlag = "static __bit fASYNC __attribute__((unused))";

constexpr std::string_view kSdccPrelude =
    "/* THIS TEXT WILL BE INSERTED AT START OF SOURCE FILE */\r\n"
    "/* Template sdcc: SDCC for the 8051 (sdcc -mmcs51). Link talvex00.c */\r\n"
    "/* (share/talvex/support/) with every program: issig and postsig. */\r\n"
    "\r\n"
    "/* put your include files here! */\r\n"
    "\r\n"
    "#define bit __bit\r\n"
    "#define U8 unsigned char\r\n"
    "#define U16 unsigned int\r\n"
    "#define U32 unsigned long\r\n"
    "#define S8 signed char\r\n"
    "#define S16 signed int\r\n"
    "#define S32 signed long\r\n"
    "#define F32 float\r\n"
    "#define F64 float /* SDCC's double is a float */\r\n"
    "\r\n"
    "/* These are in talvex00.c ... */\r\n"
    "extern __bit issig(U8);\r\n"
    "extern void postsig(U8);";

constexpr std::string_view kHostPrelude =
    "/* THIS TEXT WILL BE INSERTED AT START OF SOURCE FILE */\r\n"
    "/* Template host: plain C for gcc or clang on the build machine. Link */\r\n"
    "/* talvex00.c (share/talvex/support/) with every program. */\r\n"
    "\r\n"
    "/* put your include files here! */\r\n"
    "#include <stdint.h>\r\n"
    "\r\n"
    "/* The 8051 keywords of the sdcc template, mapped away */\r\n"
    "#define __data\r\n"
    "#define __idata\r\n"
    "#define __pdata\r\n"
    "#define __xdata\r\n"
    "#define __code\r\n"
    "#define __bit _Bool /* 1 for any value but 0, as on the 8051 */\r\n"
    "#define __sbit volatile _Bool\r\n"
    "#define __sfr volatile unsigned char\r\n"
    "#define __sfr16 volatile unsigned short\r\n"
    "#define __sfr32 volatile unsigned long\r\n"
    "#define __at(address)\r\n"
    "#define __interrupt(vector)\r\n"
    "#define __using(bank)\r\n"
    "#define __reentrant\r\n"
    "#define __critical\r\n"
    "\r\n"
    "/* The 8051's sizes */\r\n"
    "#define bit __bit\r\n"
    "#define U8 uint8_t\r\n"
    "#define U16 uint16_t\r\n"
    "#define U32 uint32_t\r\n"
    "#define S8 int8_t\r\n"
    "#define S16 int16_t\r\n"
    "#define S32 int32_t\r\n"
    "#define F32 float\r\n"
    "#define F64 double\r\n"
    "\r\n"
    "/* These are in talvex00.c ... */\r\n"
    "extern __bit issig(U8);\r\n"
    "extern void postsig(U8);";

const TemplateDiagram kTemplates[] = {
    {"sdcc.zuv", kSdccPrelude, kSdccAsyncFlag},
    {"host.zuv", kHostPrelude, kHostAsyncFlag},
};

// Empties a text field before it is set, so no tail of the start-up text stays behind.
void clearField(DiagramDatabase& db, uint32_t offset, size_t size) { std::memset(db.data() + offset, 0, size); }

}  // namespace

std::span<const TemplateDiagram> templateDiagrams() { return kTemplates; }

std::vector<uint8_t> buildTemplateImage(const TemplateDiagram& diagram) {
  DiagramDatabase db;
  db.resetToStartup();
  db.setSourceExtension("c");
  for (size_t i = 0; i < std::size(kMemoryTypes); ++i) db.setMemoryType(uint32_t(i), kMemoryTypes[i]);
  db.setPrimitiveType(0, kBitType);
  for (size_t i = 0; i < std::size(kAffixes); ++i) db.setFunctionAffix(uint32_t(i), kAffixes[i]);
  db.setAsyncFlagDeclaration(diagram.asyncFlag);
  clearField(db, 3557, DiagramDatabase::sourcePreludeSize);
  db.setSourcePrelude(diagram.prelude);
  prepareForSave(db, 4, 4);
  return std::vector<uint8_t>(db.data(), db.data() + db.databaseSize());
}

}  // namespace zuv::examples
