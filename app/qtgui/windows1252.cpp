// SPDX-License-Identifier: MIT
// Windows-1252: Latin-1 except for the printable characters at 0x80 to 0x9F.
#include "app/qtgui/windows1252.h"

#include <array>

namespace zuv {

namespace {

// Converts between single bytes and UTF-16 with one table for 0x80 to 0x9F; other bytes equal
// their character. Both directions use this table, so every byte survives a round trip.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

char16_t unicodeFromWindows1252(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return kHighControls[byte - 0x80];
  return byte;
}

QString fromWindows1252(std::string_view text) {
  QString out;
  out.reserve(qsizetype(text.size()));
  for (char c : text) out.append(QChar(unicodeFromWindows1252(static_cast<unsigned char>(c))));
  return out;
}

std::string toWindows1252(const QString& text) {
  std::string out;
  out.reserve(size_t(text.size()));
  for (QChar qc : text) {
    const char16_t u = qc.unicode();
    char byte = '?';
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      byte = char(u);
    } else {
      // The index gives the byte: U+2022 is entry 21, hence 0x95. U+0080 is not in the table,
      // since byte 0x80 is the euro sign, and so becomes '?'.
      for (size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == u) byte = char(0x80 + i);
    }
    out.push_back(byte);
  }
  return out;
}

}  // namespace zuv
