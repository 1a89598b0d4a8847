// SPDX-License-Identifier: MIT
// The hook user-visible texts of the core go through to be translated. The core knows no
// translation system: the Qt editor installs a translator here, and without one (zuv, the
// tests) every text stays exactly as it is. Texts are Windows-1252, as everywhere in the core.
#pragma once

#include <string>
#include <string_view>

namespace zuv {

// Marks a text for the translation catalogue (lupdate is told this name) and leaves it as
// it is: for tables and constants that are translated where they are shown.
#define ZUV_TRANSLATE_NOOP(context, text) text

// Puts the translation of text in context into out; false when there is none.
using Translator = bool (*)(std::string_view context, std::string_view text, std::string& out);

// Installs the translator (nullptr: none).
void setTranslator(Translator translator);
// The text translated, or the text itself without a translator or a translation.
std::string translated(std::string_view context, std::string_view text);

// The context of the core's texts in the catalogue.
inline constexpr std::string_view kTextContext = "zuv";

}  // namespace zuv
