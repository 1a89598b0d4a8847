// SPDX-License-Identifier: MIT
// Auto-repeat detection for key releases.
#include "app/key_repeat_filter.h"

namespace zuv {

KeyRepeatFilter::KeyRepeatFilter(std::function<void(int key)> release) : release_(std::move(release)) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &KeyRepeatFilter::flush);
}

void KeyRepeatFilter::keyReleased(int key, quint64 timestamp) {
  // Only one release fits, so an earlier one is delivered before being overwritten.
  flush();
  held_ = Held{key, timestamp};
  timer_.start(kWaitMilliseconds);
}

void KeyRepeatFilter::keyPressed(int key, quint64 timestamp) {
  // The order check keeps the unsigned difference from wrapping; a release at 1000 is cancelled by
  // a press at 1002, not 1003.
  if (held_ && held_->key == key && timestamp >= held_->timestamp &&
      timestamp - held_->timestamp <= kSameInstantMilliseconds) {
    held_.reset();
    timer_.stop();
    return;
  }
  flush();
}

void KeyRepeatFilter::flush() {
  timer_.stop();
  if (!held_) return;
  const int key = held_->key;
  // Cleared first, so a callback that re-enters cannot deliver it twice.
  held_.reset();
  release_(key);
}

}  // namespace zuv
