// SPDX-License-Identifier: MIT
// The shared number helpers of the dialogs and the generator: the decimal formatter,
// parseNumber and formatFiveDigits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zuv {

// A value's decimal digits right-aligned in a 10-character field padded with blanks.
// The editor shows a suffix of this field; callers pick where their display starts.
std::string formatDecimalField(uint32_t value);

// The digits of value shown from the field's character `from` (1-based) on, blanks
// skipped: from 5 for element numbers, 7 for sub-project numbers, 8 for label offsets.
std::string formatDecimalFrom(uint32_t value, int from);

// A signed value as digits with "-" before the first digit when negative.
std::string formatSigned(int32_t value);

// The dialogs' decimal reader: skips blanks, '0' and control characters 10 to 13, takes one
// optional sign, then digits modulo 2^32; anything that does not parse gives 0.
int32_t parseNumber(std::string_view text);

// Exactly five decimal digits with leading zeros (12 gives "00012").
std::string formatFiveDigits(uint16_t value);

}  // namespace zuv
