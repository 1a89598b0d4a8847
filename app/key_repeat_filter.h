// SPDX-License-Identifier: MIT
// Key releases held back for a moment, so that an auto-repeat release the window system did
// not flag as one (a release followed at once by a press of the same key) does not end a
// held key's scroll.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

namespace zuv {

class KeyRepeatFilter : public QObject {
  Q_OBJECT

 public:
  // Releases closer than this to the next press of the same key are auto-repeat (the
  // window system stamps both with the same time); a release waits this long for that press.
  static constexpr quint64 kSameInstantMilliseconds = 2;
  static constexpr int kWaitMilliseconds = 50;

  explicit KeyRepeatFilter(std::function<void(int key)> release);

  // A release that is not flagged as auto-repeat: delivered later unless a press of the
  // same key at the same instant shows it to be one.
  void keyReleased(int key, quint64 timestamp);
  // Call before handling a press: delivers a held release that the press does not cancel.
  void keyPressed(int key, quint64 timestamp);
  // Delivers a held release now.
  void flush();
  bool holding() const { return held_.has_value(); }

 private:
  struct Held {
    int key;
    quint64 timestamp;
  };
  std::function<void(int)> release_;
  std::optional<Held> held_;
  QTimer timer_;
};

}  // namespace zuv
