// SPDX-License-Identifier: MIT
// Mnemonic letters as Qt marks them.
#include "app/mnemonic_text.h"

namespace zuv {

QString withMnemonic(const QString& text, size_t at) {
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // For "A&B" with at 1 this gives "A&&&B": the mark, then the doubled literal.
    if (size_t(i) == at) out += QLatin1Char('&');
    out += text[i];
    if (text[i] == QLatin1Char('&')) out += QLatin1Char('&');
  }
  return out;
}

QString withoutMnemonic(QString text) {
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // Drops the mark but keeps what follows, so "&&" becomes "&"; a final lone "&" stays.
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

}  // namespace zuv
