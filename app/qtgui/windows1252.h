// SPDX-License-Identifier: MIT
// Conversion between the records' single-byte Windows-1252 texts and Qt strings.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace zuv {

// The Unicode character of a Windows-1252 byte (0x95, the bullet, is U+2022). The five
// bytes without a character map to the control code of the same value.
char16_t unicodeFromWindows1252(unsigned char byte);

QString fromWindows1252(std::string_view text);

// Characters without a Windows-1252 byte become '?'.
std::string toWindows1252(const QString& text);

}  // namespace zuv
