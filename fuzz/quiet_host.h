// A Host for the fuzz targets: every message box is answered OK (Yes for questions), every
// other service does nothing.
#pragma once

#include "platform/host.h"

namespace zuv::fuzz {

class QuietHost : public Host {
 public:
  MessageResult messageBox(std::string_view, std::string_view, MessageIcon, MessageButtons buttons) override {
    return buttons == MessageButtons::YesNo ? MessageResult::Yes : MessageResult::Ok;
  }
  // A clock that moves, so the generator's second of beeping ends.
  uint32_t tickCount() const override { return clock_ += 100; }

 private:
  mutable uint32_t clock_ = 0;
};

}  // namespace zuv::fuzz
