// SPDX-License-Identifier: MIT
// Mnemonic letters as Qt marks them, for the menus and the dialogs alike.
#pragma once

#include <QString>
#include <cstddef>

namespace zuv {

// The text with "&" before the character at `at` (none for kNoMnemonic) and every literal
// "&" doubled, so that Qt shows it as it is.
QString withMnemonic(const QString& text, size_t at);

// A text as Qt shows it, without the mnemonic marks: what screen readers are told.
QString withoutMnemonic(QString text);

}  // namespace zuv
