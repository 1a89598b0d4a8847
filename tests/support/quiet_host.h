// SPDX-License-Identifier: MIT
// A Host that answers every message box with OK, counts them and does nothing else: for the
// benchmarks and fuzz targets, which drive the core without looking at what it says.
#pragma once

#include "platform/host.h"

namespace zuv::test {

class QuietHost : public Host {
 public:
  MessageResult messageBox(std::string_view, std::string_view, MessageIcon, MessageButtons) override {
    ++messages;
    return MessageResult::Ok;
  }

  int messages = 0;
};

}  // namespace zuv::test
