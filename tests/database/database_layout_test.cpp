// SPDX-License-Identifier: MIT
// The byte layout of the header and the record, and the built-in template.
#include <gtest/gtest.h>

#include <functional>

#include "database/diagram_database.h"
#include "files/zuv_format.h"

namespace zuv {
namespace {

// Pins the byte layout of a diagram block: which bytes an accessor touches and what the built-in
// template holds. The layout tests build tables of descriptors that pair an offset and a width
// with setter and getter closures, then hand them to two checkers that blank the region, call one
// setter and compare byte by byte. The template test rebuilds the image by hand and compares it
// whole, and the last test covers blocks the database borrows instead of owning. Offsets are
// literals, so a moved field fails here even while its getter and setter still agree with one
// another.
TEST(Template, SizesAndReferenceChecksums) {
  std::vector<uint8_t> t = DiagramDatabase::templateImage();
  // 24801 is the 11961-byte header plus ten records of 1284 bytes; a newly constructed database
  // has 128 spare bytes more, which makes 24929.
  EXPECT_EQ(t.size(), 24801u);
  EXPECT_EQ(computeChecksum(t.data(), t.size()), 0xB8B7BC70u);
  DiagramDatabase db;
  EXPECT_EQ(db.databaseSize(), 24929u);
  EXPECT_EQ(db.sourcePrelude().size(), 488u);
  EXPECT_EQ(computeChecksum(db), 0xBDCC3610u);
}

// One numeric field: where its setter writes and how wide, checked by the bytes it changes.
struct NumericField {
  const char* name;
  uint32_t offset;
  uint32_t width;
  std::function<void(uint64_t)> set;
  std::function<uint64_t()> get;
};

// Zeroes the region, stores one pattern and expects the pattern's bytes, lowest first, inside the
// field and zero outside it. A 2-byte field at offset 4 must leave 0x11 in byte 4 and 0x22 in byte
// 5, and read back as 0x2211. Whatever the region held before is lost.
void expectNumericLayout(uint8_t* base, size_t size, const NumericField& f) {
  SCOPED_TRACE(f.name);
  std::fill(base, base + size, 0);
  const uint64_t pattern = 0x8877665544332211ull;
  f.set(pattern);
  for (uint32_t o = 0; o < size; ++o) {
    const bool inside = o >= f.offset && o < f.offset + f.width;
    const uint8_t expected = inside ? uint8_t(pattern >> (8 * (o - f.offset))) : 0;
    if (base[o] != expected) {
      ADD_FAILURE() << "byte " << o << " is " << int(base[o]) << ", expected " << int(expected);
      return;
    }
  }
  // Shifting a 64-bit value by 64 is undefined, so width 8 takes its own branch. For a signed
  // field the mask also cuts off sign bits added when the getter's result is widened.
  const uint64_t mask = f.width == 8 ? ~0ull : (1ull << (8 * f.width)) - 1;
  EXPECT_EQ(f.get() & mask, pattern & mask);
}

// A text field: at most size - 1 characters and a NUL, nothing written past the buffer.
struct TextField {
  const char* name;
  uint32_t offset;
  uint32_t size;
  std::function<void(std::string_view)> set;
  std::function<std::string_view()> get;
};

// Hands the setter ten characters more than the buffer size, so truncation is forced. A 4-byte
// field at offset 402 must hold three x in bytes 402 to 404 and the NUL in 405.
void expectTextLayout(uint8_t* base, size_t size, const TextField& f) {
  SCOPED_TRACE(f.name);
  // The filler is neither zero nor 'x', so a setter that clears or writes beyond its buffer shows
  // up as a changed byte.
  std::fill(base, base + size, 0xEE);
  f.set(std::string(f.size + 10, 'x'));
  for (uint32_t o = 0; o < size; ++o) {
    uint8_t expected = 0xEE;
    if (o >= f.offset && o < f.offset + f.size - 1) expected = 'x';
    if (o == f.offset + f.size - 1) expected = 0;
    if (base[o] != expected) {
      ADD_FAILURE() << "byte " << o << " is " << int(base[o]) << ", expected " << int(expected);
      return;
    }
  }
  EXPECT_EQ(f.get(), std::string(f.size - 1, 'x'));
}

// Builds a descriptor named after the getter. The cast to the getter's return type narrows the
// 64-bit pattern to the field, so a 1-byte field is given 0x11. The closures hold the object by
// reference and must not outlive it.
#define NUM(obj, getter, setter, offset, width)                                                            \
  NumericField {                                                                                           \
#getter, offset, width,                                                                                \
        [&](uint64_t v) { obj.setter(decltype(obj.getter())(v)); }, [&] { return uint64_t(obj.getter()); } \
  }
#define TEXT(obj, getter, setter, offset, size)                                                     \
  TextField {                                                                                       \
#getter, offset, size, [&](std::string_view s) { obj.setter(s); }, [&] { return obj.getter(); } \
  }

TEST(Layout, EveryRecordFieldSitsAtItsOffset) {
  DiagramDatabase db;
  Record r = db.recordAt(0);
  const std::vector<NumericField> numeric = {
      NUM(r, status, setStatus, 0, 1),
      NUM(r, kindFlags, setKindFlags, 1, 1),
      NUM(r, styleFlags, setStyleFlags, 2, 1),
      NUM(r, markFlags, setMarkFlags, 3, 1),
      NUM(r, elementType, setElementType, 4, 2),
      NUM(r, elementNumber, setElementNumber, 6, 2),
      NUM(r, fileNumber, setFileNumber, 8, 2),
      NUM(r, ringCount, setRingCount, 10, 1),
      NUM(r, layoutFlags, setLayoutFlags, 11, 1),
      NUM(r, handlerRow, setHandlerRow, 12, 4),
      NUM(r, spareLink, setSpareLink, 20, 4),
      NUM(r, rootLink, setRootLink, 24, 4),
      NUM(r, ownerLink, setOwnerLink, 28, 4),
      NUM(r, targetLink, setTargetLink, 32, 4),
      NUM(r, x, setX, 36, 4),
      NUM(r, y, setY, 40, 4),
      NUM(r, width, setWidth, 44, 4),
      NUM(r, height, setHeight, 48, 4),
      NUM(r, centerX, setCenterX, 52, 4),
      NUM(r, centerY, setCenterY, 56, 4),
      NUM(r, ringStepX, setRingStepX, 60, 4),
      NUM(r, wirePoint1X, setWirePoint1X, 60, 4),
      NUM(r, ringStepY, setRingStepY, 64, 4),
      NUM(r, wirePoint1Y, setWirePoint1Y, 64, 4),
      NUM(r, ringRadiusStep, setRingRadiusStep, 68, 4),
      NUM(r, wirePoint3X, setWirePoint3X, 68, 4),
      NUM(r, wirePoint3Y, setWirePoint3Y, 72, 4),
      NUM(r, labelOffsetX, setLabelOffsetX, 76, 2),
      NUM(r, labelOffsetY, setLabelOffsetY, 78, 2),
      NUM(r, ringNumber, setRingNumber, 80, 1),
      NUM(r, endRingNumber, setEndRingNumber, 81, 1),
      NUM(r, color, setColor, 82, 4),
      NUM(r, wireCurveStartX, setWireCurveStartX, 86, 4),
      NUM(r, functionKind, setFunctionKind, 90, 1),
      NUM(r, wireCurveEndY, setWireCurveEndY, 90, 4),
      NUM(r, memoryTypeIndex, setMemoryTypeIndex, 91, 1),
      NUM(r, pointerMemoryTypeIndex, setPointerMemoryTypeIndex, 92, 1),
      NUM(r, threadDepth, setThreadDepth, 93, 1),
      NUM(r, dataTypeIndex, setDataTypeIndex, 94, 1),
      NUM(r, referenceKind, setReferenceKind, 95, 1),
      NUM(r, wireCurveStartY, setWireCurveStartY, 96, 4),
      NUM(r, childNodeCount, setChildNodeCount, 100, 1),
      NUM(r, childDataCount, setChildDataCount, 101, 1),
      NUM(r, flowLevel, setFlowLevel, 102, 1),
      NUM(r, signalNumber, setSignalNumber, 104, 2),
      NUM(r, replySignalNumber, setReplySignalNumber, 106, 2),
      NUM(r, wireCurveCtl1X, setWireCurveCtl1X, 108, 4),
      NUM(r, wireCurveCtl1Y, setWireCurveCtl1Y, 112, 4),
      NUM(r, wireCurveCtl2X, setWireCurveCtl2X, 116, 4),
      NUM(r, wireCurveCtl2Y, setWireCurveCtl2Y, 120, 4),
      NUM(r, wireCurveEndX, setWireCurveEndX, 124, 4),
  };
  // Several fields share bytes, such as ringStepX and wirePoint1X at 60, or functionKind inside
  // wireCurveEndY at 90. They can stand in one table because the checker blanks the record before
  // each setter and tests one field at a time.
  for (const auto& f : numeric) expectNumericLayout(r.data(), kRecordSize, f);
  const std::vector<TextField> texts = {
      TEXT(r, label, setLabel, 132, 64),
      TEXT(r, wirePassedParams, setWirePassedParams, 132, 192),
      TEXT(r, filespec, setFilespec, 196, 128),
      TEXT(r, initialValue, setInitialValue, 196, 128),
      TEXT(r, elementText, setElementText, 196, 1024),
      TEXT(r, returnedType, setReturnedType, 324, 64),
      TEXT(r, wireReturnParam, setWireReturnParam, 324, 64),
      TEXT(r, passedParams, setPassedParams, 388, 384),
      TEXT(r, initializerText, setInitializerText, 388, 896),
      TEXT(r, prototypePrefix, setPrototypePrefix, 772, 64),
      TEXT(r, prototypePostfix, setPrototypePostfix, 836, 64),
  };
  for (const auto& f : texts) expectTextLayout(r.data(), kRecordSize, f);
}

TEST(Layout, EveryHeaderFieldSitsAtItsOffset) {
  DiagramDatabase db;
  const std::vector<NumericField> numeric = {
      NUM(db, checksum, setChecksum, 0, 4),
      NUM(db, version, setVersion, 4, 4),
      NUM(db, recordStride, setRecordStride, 8, 2),
      NUM(db, recordCount, setRecordCount, 10, 2),
      NUM(db, viewOriginX, setViewOriginX, 14, 4),
      NUM(db, viewOriginY, setViewOriginY, 18, 4),
      NUM(db, zoomLevel, setZoomLevel, 30, 1),
      NUM(db, projectNumber, setProjectNumber, 35, 2),
      NUM(db, subProjectNumber, setSubProjectNumber, 37, 2),
      NUM(db, scrollPrefs, setScrollPrefs, 264, 1),
      NUM(db, indentSpaces, setIndentSpaces, 265, 1),
      NUM(db, sourceFileOptions, setSourceFileOptions, 266, 1),
      NUM(db, displayPrefs, setDisplayPrefs, 267, 1),
  };
  // Blanking the header clears the record count and stride too, so from here on this database
  // serves only as a buffer for its header accessors.
  for (const auto& f : numeric) expectNumericLayout(db.data(), kHeaderSize, f);
  std::vector<TextField> texts = {
      TEXT(db, sourceExtension, setSourceExtension, 394, 8),
      TEXT(db, commentPrefix, setCommentPrefix, 402, 4),
      TEXT(db, commentPostfix, setCommentPostfix, 406, 4),
      TEXT(db, editorFilename, setEditorFilename, 410, 67),
      TEXT(db, sourcePrelude, setSourcePrelude, 3557, 2001),
      TEXT(db, asyncFlagDeclaration, setAsyncFlagDeclaration, 7913, 48),
  };
  // Describes a header table of equally sized text rows, reached through member functions that
  // take the row index. Row i starts at offset + size * i, so memoryType row 1 sits at 477 + 48 =
  // 525.
  struct Table {
    const char* name;
    uint32_t offset, size, count;
    void (DiagramDatabase::*set)(uint32_t, std::string_view);
    std::string_view (DiagramDatabase::*get)(uint32_t) const;
  };
  const Table tables[] = {
      {"memoryType", 477, 48, 16, &DiagramDatabase::setMemoryType, &DiagramDatabase::memoryType},
      {"primitiveType", 1249, 48, 16, &DiagramDatabase::setPrimitiveType, &DiagramDatabase::primitiveType},
      {"structureType", 2021, 48, 16, &DiagramDatabase::setStructureType, &DiagramDatabase::structureType},
      {"functionAffix", 5561, 64, 8, &DiagramDatabase::setFunctionAffix, &DiagramDatabase::functionAffix},
      {"osServiceCall", 7097, 96, 8, &DiagramDatabase::setOsServiceCall, &DiagramDatabase::osServiceCall},
  };
  // Turns each table row into a text field of its own, so a write that spills into the
  // neighbouring row is caught. The closures run after this loop has ended: i must be captured by
  // value, while t may be a reference because it is bound to an element of the tables array, which
  // lives until the test returns.
  for (const Table& t : tables)
    for (uint32_t i = 0; i < t.count; ++i)
      texts.push_back({t.name, t.offset + t.size * i, t.size, [&db, &t, i](std::string_view s) { (db.*t.set)(i, s); },
                       [&db, &t, i] { return (db.*t.get)(i); }});
  for (const auto& f : texts) expectTextLayout(db.data(), kHeaderSize, f);
}

// The numeric check can't show the sign, because the byte it stores is 0x11, which reads the same
// signed or unsigned. 0xFF tells the two apart: -1 or 255.
TEST(Layout, ZoomLevelIsSigned) {
  DiagramDatabase db;
  db.data()[30] = 0xFF;
  EXPECT_EQ(db.zoomLevel(), -1);
}

// The template and the empty record, written out byte for byte from the format's tables:
// every byte not listed here must be zero.
TEST(Template, IsExactlyTheDefaultsAndNothingElse) {
  std::vector<uint8_t> expected(24801, 0);
  auto put = [&](uint32_t offset, std::initializer_list<uint8_t> v) {
    std::copy(v.begin(), v.end(), &expected[offset]);
  };
  // Copies the characters without a terminator; the zeros already in the image end the string.
  auto text = [&](uint32_t offset, std::string_view s) { std::copy(s.begin(), s.end(), &expected[offset]); };
  put(4, {10, 0, 0, 0});
  // The low byte comes first: 0x0504 is 1284, the record size.
  put(8, {0x04, 0x05});  // 1284
  put(10, {10, 0});
  put(265, {2});
  put(267, {0x08});
  text(394, "C");
  text(402, "/*");
  text(406, "*/");
  text(410, "NOTEPAD ");
  const char* memory[] = {"data", "idata", "bdata", "xdata", "pdata", "code"};
  for (int i = 0; i < 6; ++i) text(477 + 48 * i, memory[i]);
  const char* primitive[] = {"bit", "U8", "U16", "U32", "S8", "S16", "S32", "F32", "F64"};
  for (int i = 0; i < 9; ++i) text(1249 + 48 * i, primitive[i]);
  // Row 15 is the last of the sixteen; rows 9 to 14 stay empty between it and the names above.
  text(1249 + 48 * 15, "reference");
  const char* structures[] = {"RECT", "MSG", "PAINTSTRUCT", "WNDCLASS"};
  for (int i = 0; i < 4; ++i) text(2021 + 48 * i, structures[i]);
  text(5561, "reentrant");
  text(5625, "interrupt 1");
  text(7913, "static bit fASYNC");
  for (uint32_t i = 0; i < 10; ++i) {
    const uint32_t r = 11961 + 1284 * i;
    put(r + 6, {1, 0});   // elementNumber
    put(r + 8, {1, 0});   // fileNumber
    put(r + 10, {1});     // ringCount
    put(r + 80, {1, 1});  // ringNumber, endRingNumber
    put(r + 94, {5, 1});  // dataTypeIndex, referenceKind
  }
  // This comparison has to stay above the start-up part, which writes the prelude into the same
  // expected image.
  EXPECT_EQ(DiagramDatabase::templateImage(), expected);
  EXPECT_EQ(emptyRecordImage(), std::vector<uint8_t>(expected.begin() + 11961, expected.begin() + 11961 + 1284));

  // Start-up: the template, 128 zero bytes, and the prelude.
  DiagramDatabase db;
  std::vector<uint8_t> startup = expected;
  startup.resize(24929, 0);
  // The text goes into expected first and its 488 bytes are then copied to startup. A longer
  // prelude would be cut off by that copy and fail the block comparison below.
  text(3557, DiagramDatabase::defaultPrelude());
  std::copy(expected.begin() + 3557, expected.begin() + 3557 + 488, startup.begin() + 3557);
  EXPECT_EQ(db.block(), startup);
  EXPECT_EQ(db.sourcePrelude().substr(0, 58), "/* THIS TEXT WILL BE INSERTED AT START OF SOURCE FILE */\r\n");
  // The last line is 26 characters long with its CR and LF, so this checks that the prelude ends
  // exactly at 488.
  EXPECT_EQ(db.sourcePrelude().substr(488 - 26), "extern void postsig(U8);\r\n");
  // Going back to the template loses both start-up additions, the spare bytes and the prelude.
  db.resetToTemplate();
  EXPECT_EQ(db.databaseSize(), 24801u);
  EXPECT_EQ(db.sourcePrelude(), "");
}

// A borrowed block (a file read in place) is never written: a setter of the header, of a
// table or of a record first takes a copy of its own, and texts viewed before stay readable.
TEST(BorrowedBlock, SettersWriteToACopyOfTheirOwn) {
  DiagramDatabase source;
  // Cuts the ten records of a new database down to two; the record count is a separate header
  // field and has to be set to match.
  source.resize(kHeaderSize + 2 * kRecordSize);
  source.setRecordCount(2);
  source.recordAt(1).setX(17);
  const std::vector<uint8_t> borrowed = source.block();
  const std::vector<std::function<void(DiagramDatabase&)>> writes = {
      [](DiagramDatabase& db) { db.setZoomLevel(3); },
      [](DiagramDatabase& db) { db.setSourcePrelude("changed"); },
      [](DiagramDatabase& db) { db.setMemoryType(1, "changed"); },
      [](DiagramDatabase& db) { db.recordAt(1).setX(-5); },
  };
  for (size_t i = 0; i < writes.size(); ++i) {
    SCOPED_TRACE(i);
    DiagramDatabase db;
    db.borrowBlock(borrowed, nullptr);
    // The view is taken before the write and points at the old bytes. It stays valid because
    // borrowed is declared outside the loop and outlives each database.
    const std::string_view prelude = db.sourcePrelude();
    writes[i](db);
    EXPECT_NE(db.data(), borrowed.data());
    EXPECT_EQ(prelude, source.sourcePrelude());
    // Only the fourth write touches this record; after the other three the copy must still carry
    // the 17 from the borrowed bytes.
    EXPECT_EQ(db.recordAt(1).x(), i == 3 ? -5 : 17);
    // Shows that the write really landed in the copy; without it a setter that did nothing but
    // copy would pass.
    EXPECT_NE(std::vector<uint8_t>(db.data(), db.data() + db.databaseSize()), source.block());
  }
  EXPECT_EQ(borrowed, source.block());
}

}  // namespace
}  // namespace zuv
