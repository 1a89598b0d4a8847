// SPDX-License-Identifier: MIT
// Data declarations: every kind and visibility, where each is declared, and the text.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "generator_harness.h"

namespace zuv::test {
namespace {

// Visibility bits of shared data (styleFlags 5-7).
constexpr uint8_t kFile = 0x20, kPublic = 0x40, kShareableTemporary = 0x80, kTemporary = 0x20;
// 1-based memory type indices of the default table.
constexpr uint8_t kData = 1, kXdata = 4;
// primitiveTypes entries: bit U8 U16 U32 S8 S16 ...
constexpr uint8_t kU8 = 1, kU16 = 2, kS16 = 5;

// Shared data with the given visibility as its whole style byte; 0 leaves it shareable, which puts
// the element number into its name.
Record shared(DiagramBuilder& b, Record owner, uint8_t kind, const char* name, uint8_t visibility) {
  Record r = b.data(owner, kind, name, true);
  r.setStyleFlags(visibility);
  return r;
}

// build adds to a diagram that already holds the node f as element 0. line is one complete line of
// the generated file, without its line end.
struct DeclarationCase {
  const char* name;
  std::function<void(DiagramBuilder&, Record first)> build;
  const char* line;
};

// At file scope the storage class of a variable fills seven characters: static, extern or blanks.
// An absent memory type still leaves its blanks, hence the three between U8 and a name; the
// comparison includes this spacing.
const DeclarationCase kCases[] = {
    {"file simple variable with memory type and initial value",
     [](DiagramBuilder& b, Record f) {
       Record r = shared(b, f, DK_SIMPLE, "tick", kFile);
       r.setDataTypeIndex(kU16);
       r.setMemoryTypeIndex(kXdata);
       r.setInitialValue("0");
     },
     "static U16 xdata  tick=0;"},
    {"public simple variable",
     [](DiagramBuilder& b, Record f) { shared(b, f, DK_SIMPLE, "speed", kPublic).setDataTypeIndex(kS16); },
     "       S16   speed;"},
    {"public simple variable forced external",
     [](DiagramBuilder& b, Record f) {
       Record r = shared(b, f, DK_SIMPLE, "speed", kPublic);
       r.setDataTypeIndex(kS16);
       // Or-ed in, so that the other status bits stay. Bit 0x04 turns the plain definition into an
       // extern declaration.
       r.setStatus(r.status() | 0x04);
     },
     "extern S16   speed;"},
    {"shareable simple variable gets its element number",
     [](DiagramBuilder& b, Record f) {
       b.skipTo(12);
       shared(b, f, DK_SIMPLE, "count", 0).setDataTypeIndex(kU8);
     },
     "static U8   count00012;"},
    {"private temporary inside the function",
     [](DiagramBuilder& b, Record f) {
       Record r = b.data(f, DK_SIMPLE, "i");
       r.setDataTypeIndex(kU8);
       // The same bit as kFile, but this data is not shared, so it means temporary: no static is
       // written.
       r.setStyleFlags(kTemporary);
     },
     "   U8   i;"},
    {"private variable forced external inside the function",
     [](DiagramBuilder& b, Record f) {
       Record r = b.data(f, DK_SIMPLE, "v");
       r.setDataTypeIndex(kU8);
       r.setStatus(r.status() | 0x04);
     },
     "  extern U8   v;"},
    {"pointer with its own memory type to a simple variable",
     [](DiagramBuilder& b, Record f) {
       Record p = shared(b, f, DK_POINTER, "p", kFile);
       // Two memory types: the pointer's own follows the star, the target's precedes it.
       p.setPointerMemoryTypeIndex(kData);
       Record t = b.data(p, DK_SIMPLE, "target");
       t.setDataTypeIndex(kU8);
       t.setMemoryTypeIndex(kXdata);
     },
     "static U8 xdata * data p;"},
    {"file structure with memory type and initializer",
     [](DiagramBuilder& b, Record f) {
       Record s = shared(b, f, DK_STRUCTURE, "rc", kFile);
       s.setDataTypeIndex(1);
       s.setMemoryTypeIndex(kXdata);
       // The braces in the output are added by the generator; the text holds just the values.
       s.setInitializerText("0,0,10,10");
     },
     "static struct RECT xdata rc={0,0,10,10};"},
    {"file array with its own data type",
     [](DiagramBuilder& b, Record f) {
       Record a = shared(b, f, DK_ARRAY, "tab", kFile);
       // An array counts primitive types from 1, since 0 says that the element it owns gives the
       // type: kU8 + 1 is 2 and comes out as U8. The initial value is the element count.
       a.setDataTypeIndex(kU8 + 1);
       a.setInitialValue("8");
       a.setInitializerText("1,2,3");
     },
     "static U8   tab[8]={1,2,3};"},
    {"array initialised by a string",
     [](DiagramBuilder& b, Record f) {
       // No element count is set: a string initializer leaves the brackets empty, while the next
       // case, with neither, gets [0].
       Record a = shared(b, f, DK_ARRAY, "msg", kFile);
       a.setDataTypeIndex(kU8 + 1);
       a.setInitializerText("\"hi\"");
     },
     "static U8   msg[]={\"hi\"};"},
    {"array without element count",
     [](DiagramBuilder& b, Record f) { shared(b, f, DK_ARRAY, "z", kFile).setDataTypeIndex(kU8 + 1); },
     "static U8   z[0];"},
    {"nested arrays, innermost dimension first",
     [](DiagramBuilder& b, Record f) {
       Record outer = shared(b, f, DK_ARRAY, "tab", kFile);
       // 0 sends the generator on to row for the type. Row's 8, written without its leading blank,
       // comes before the outer 4.
       outer.setDataTypeIndex(0);
       outer.setInitialValue("4");
       Record inner = b.data(outer, DK_ARRAY, "row");
       inner.setDataTypeIndex(kU8 + 1);
       inner.setInitialValue(" 8");
     },
     "static U8   tab[8][4];"},
    {"array of structures",
     [](DiagramBuilder& b, Record f) {
       Record a = shared(b, f, DK_ARRAY, "rcs", kFile);
       a.setDataTypeIndex(0);
       a.setInitialValue("4");
       Record s = b.data(a, DK_STRUCTURE, "r");
       s.setDataTypeIndex(1);
     },
     "static struct RECT   rcs[4];"},
    {"array of pointers",
     [](DiagramBuilder& b, Record f) {
       Record a = shared(b, f, DK_ARRAY, "ptrs", kFile);
       a.setDataTypeIndex(0);
       a.setInitialValue("3");
       Record p = b.data(a, DK_POINTER, "p");
       b.data(p, DK_SIMPLE, "t").setDataTypeIndex(kU8);
     },
     "static U8  *  ptrs[3];"},
    {"array of pointers to functions",
     [](DiagramBuilder& b, Record f) {
       Record a = shared(b, f, DK_ARRAY, "fns", kFile);
       a.setDataTypeIndex(0);
       a.setInitialValue("2");
       a.setInitializerText("f1,f2");
       Record p = b.data(a, DK_POINTER, "p");
       Record type = b.node("fn", 1);
       // Owner link and kind flag 0x08 tie the node to the pointer as its function type. The
       // array's name and count go inside the parentheses, with the returned type before and the
       // parameters after them.
       type.setOwnerLink(p.link());
       type.setKindFlags(0x08);
       type.setReturnedType("int");
       type.setPassedParams("char c");
     },
     "static  int (*  fns[2]) (char c)={f1,f2};"},
    {"pointer to a function",
     [](DiagramBuilder& b, Record f) {
       Record p = shared(b, f, DK_POINTER, "p", kFile);
       Record type = b.node("fn", 1);
       type.setOwnerLink(p.link());
       type.setKindFlags(0x08);
       type.setReturnedType("int");
       type.setPassedParams("char c");
     },
     "static  int (*  p) (char c);"},
    {"pointer to a structure",
     [](DiagramBuilder& b, Record f) {
       Record p = shared(b, f, DK_POINTER, "pr", kFile);
       b.data(p, DK_STRUCTURE, "r").setDataTypeIndex(1);
     },
     "static struct RECT  *  pr;"},
    {"pointer to an array",
     [](DiagramBuilder& b, Record f) {
       Record p = shared(b, f, DK_POINTER, "pa", kFile);
       Record a = b.data(p, DK_ARRAY, "a");
       a.setDataTypeIndex(kU8 + 1);
       a.setInitialValue("4");
     },
     "static U8  *  pa;"},
    {"generic text before all functions, as it is",
     [](DiagramBuilder& b, Record f) {
       Record g = b.data(f, DK_GENERIC, "g");
       g.setLayoutFlags(3);
       g.setInitializerText("typedef int count_t;\r\n");
     },
     "typedef int count_t;"},
    {"generic text without line end runs into the next declaration",
     [](DiagramBuilder& b, Record f) {
       Record g = b.data(f, DK_GENERIC, "g");
       g.setLayoutFlags(1);
       // No line end here and none is added, so the declaration of v follows on the same line.
       // Layout 1 puts the text inside the function, where v, having no flag, is a static local.
       g.setInitializerText("int g;");
       b.data(f, DK_SIMPLE, "v").setDataTypeIndex(kU8);
     },
     "  int g;  static U8   v;"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DeclarationCase; a failure then names the case instead of dumping the struct's bytes.
void PrintTo(const DeclarationCase& c, std::ostream* os) { *os << c.name; }

class Declarations : public testing::TestWithParam<DeclarationCase> {};

TEST_P(Declarations, AreWrittenAsComposed) {
  GeneratorHarness h;
  // Created before the case's own elements, so the file is S0E0.C even where a case calls skipTo.
  Record f = h.build.node("f");
  GetParam().build(h.build, f);
  ASSERT_EQ(h.generate({f}), 0) << h.host.lastText();
  const std::vector<std::string> lines = h.lines("S0E0.C");
  EXPECT_NE(std::find(lines.begin(), lines.end(), GetParam().line), lines.end())
      << "missing: [" << GetParam().line << "]\n" << h.read("S0E0.C");
}

INSTANTIATE_TEST_SUITE_P(Kinds, Declarations, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<DeclarationCase>& info) {
                           std::string name = info.param.name;
                           // GoogleTest accepts letters, digits and underscores here and wants
                           // each name unique; two case names that differ in punctuation alone
                           // would collide.
                           std::replace_if(name.begin(), name.end(), [](char c) { return !isalnum(c); }, '_');
                           return name;
                         });

TEST(DeclarationRules, NotInstantiatedIsMarkedButNotWrittenAndComposeBeforeFunctionIsNever) {
  GeneratorHarness h;
  // Makes the file number 5, which tells data taken by this run from data left alone.
  h.build.skipTo(5);
  Record f = h.build.node("f");
  Record hidden = h.build.data(f, DK_SIMPLE, "hidden");
  hidden.setStyleFlags(0x06);
  Record before = h.build.data(f, DK_GENERIC, "g");
  before.setLayoutFlags(2);
  before.setInitializerText("int never;");
  ASSERT_EQ(h.generate({f}), 0);
  const std::string text = h.read("S0E5.C");
  EXPECT_EQ(text.find("hidden"), std::string::npos);
  EXPECT_EQ(text.find("never"), std::string::npos);
  EXPECT_EQ(hidden.fileNumber(), 5);
  // 1, not 5: data with layout 2 is passed over without being marked.
  EXPECT_EQ(before.fileNumber(), 1);
}

TEST(DeclarationRules, StructureGivingAnArrayTypeLosesItsMemoryTypeAndInitializer) {
  GeneratorHarness h;
  Record f = h.build.node("f");
  Record a = shared(h.build, f, DK_ARRAY, "rcs", kFile);
  // The array has no type of its own, so r supplies it. A memory type or initializer on r has no
  // place in that declaration and is erased from the record, not merely left out of the text.
  a.setDataTypeIndex(0);
  Record s = h.build.data(a, DK_STRUCTURE, "r");
  s.setDataTypeIndex(1);
  s.setMemoryTypeIndex(kXdata);
  s.setInitializerText("1,2");
  ASSERT_EQ(h.generate({f}), 0);
  EXPECT_EQ(s.memoryTypeIndex(), 0);
  EXPECT_EQ(s.initializerText(), "");
}

TEST(DeclarationRules, DataOfAnotherThreadWiredInIsDeclaredExternalOnce) {
  GeneratorHarness h;
  Record f = h.build.node("f");
  Record other = h.build.node("other");
  h.build.skipTo(12);
  Record count = shared(h.build, other, DK_SIMPLE, "count", 0);
  count.setDataTypeIndex(kU8);
  // Just f is generated, so other's section and its definition of count are not in this file; the
  // wire alone brings count in, both as an extern line and as f's parameter.
  h.build.dataWire(count, f);
  ASSERT_EQ(h.generate({f}), 0) << h.host.lastText();
  const std::vector<std::string> lines = h.lines("S0E0.C");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "extern U8   count00012;"), 1);
  // It is also the node's pointer parameter.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "       void  f(U8   *ptr_count) {"), lines.end());
}

TEST(DeclarationRules, DataOfInlineCodeAndClonesIsNotDeclaredAndStructureTemplatesAreSkipped) {
  GeneratorHarness h;
  Record f = h.build.node("f", 1, 2);
  Record inl = h.build.node("inl", 0);
  h.build.data(inl, DK_SIMPLE, "inlineData").setDataTypeIndex(kU8);
  // These two wires put inl on f's path. Without them it would not be expanded at all, and the
  // missing declaration would prove nothing.
  h.build.wire(ET_SYNC_WIRE, f, 2, inl, 1);
  h.build.returnWire(inl, 1, f, 1);
  Record tmpl = h.build.data(f, DK_STRUCTURE, "tmpl");
  // The member makes tmpl a template, and no declaration is written for it.
  h.build.data(tmpl, DK_SIMPLE, "member").setDataTypeIndex(kU8);
  ASSERT_EQ(h.generate({f}), 0) << h.host.lastText();
  const std::string text = h.read("S0E0.C");
  EXPECT_EQ(text.find("inlineData"), std::string::npos);
  EXPECT_EQ(text.find("tmpl"), std::string::npos);
}

}  // namespace
}  // namespace zuv::test
