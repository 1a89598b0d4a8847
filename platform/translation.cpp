// SPDX-License-Identifier: MIT
// The translation hook.
#include "platform/translation.h"

#include <atomic>

namespace zuv {
namespace {

// Each text goes through one process-wide function pointer, stored and loaded atomically; while it
// is null or returns false, callers get a copy of the original.
std::atomic<Translator> installed{nullptr};

}  // namespace

void setTranslator(Translator translator) { installed.store(translator); }

std::string translated(std::string_view context, std::string_view text) {
  std::string out;
  const Translator t = installed.load();
  if (t && t(context, text, out)) return out;
  return std::string(text);
}

}  // namespace zuv
