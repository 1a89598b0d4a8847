// SPDX-License-Identifier: MIT
// The shared number helpers.
#include "database/number_format.h"

#include <cstdio>

namespace zuv {

// Converts numbers to display text and reads typed text back. The other unsigned display path cuts
// its result from one blank-padded ten-character field, wide enough for 4294967295, and the signed
// form puts a minus before the digits of the magnitude. Reading never reports failure: unusable
// text gives 0.
std::string formatDecimalField(uint32_t value) {
  char buf[11];
  std::snprintf(buf, sizeof buf, "%10u", value);
  return std::string(buf, 10);
}

std::string formatDecimalFrom(uint32_t value, int from) {
  std::string field = formatDecimalField(value);
  // from must lie in 1 to 11, as substr throws beyond that. A late start cuts digits: 12345 from 7
  // gives "2345".
  std::string shown = field.substr(static_cast<size_t>(from - 1));
  size_t first = shown.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : shown.substr(first);
}

std::string formatSigned(int32_t value) {
  // Unsigned subtraction gives INT32_MIN its magnitude 2147483648, where negating the signed value
  // would overflow.
  uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  std::string digits = formatDecimalFrom(magnitude, 1);
  return value < 0 ? "-" + digits : digits;
}

int32_t parseNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // Zeros are skipped before the sign is looked for, so "0-5" reads as -5.
    if (c == ' ' || c == '0' || (c >= 10 && c <= 13)) ++i;
    else break;
  }
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  uint32_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = value * 10u + static_cast<uint32_t>(text[i] - '0');
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

std::string formatFiveDigits(uint16_t value) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%05u", static_cast<unsigned>(value));
  return buf;
}

}  // namespace zuv
