// SPDX-License-Identifier: MIT
// The buffer the text forms of a diagram are built in: appended at a cursor, handed to a
// stream a megabyte at a time or kept whole, with the quoting of texts and hexadecimal numbers.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>

namespace zuv::text_form {

inline constexpr char kHexDigits[] = "0123456789ABCDEF";

// "0x" and the value in upper-case hexadecimal, at least `digits` digits.
class Hex {
 public:
  Hex(uint32_t v, int digits) {
    char* at = std::end(text_);
    for (int n = 0; n < digits || v != 0; ++n, v >>= 4) *--at = kHexDigits[v & 15];
    *--at = 'x';
    *--at = '0';
    from_ = size_t(at - text_);
  }
  operator std::string_view() const { return {text_ + from_, sizeof text_ - from_}; }

 private:
  char text_[12];
  size_t from_;
};

// Writes the text quoted ("text" with \" \\ \r \n \t and \xNN for every other byte outside
// printable ASCII) at `at`, which has room for 2 + 4 * size characters; returns the end.
char* appendQuotedAt(char* at, std::string_view text);

// A stream insertion per field costs far more than the field itself, so the text is built at
// a cursor into one buffer; with a stream it is handed on a megabyte at a time (between
// records), without one it is kept until taken.
class TextBuffer {
 public:
  explicit TextBuffer(std::ostream* out = nullptr) : out_(out) {
    at_ = end_ = buffer_.data();
    grow(out ? kChunk + kSlack : kSlack);
  }
  ~TextBuffer() { flush(); }
  TextBuffer(const TextBuffer&) = delete;
  TextBuffer& operator=(const TextBuffer&) = delete;

  TextBuffer& operator<<(std::string_view s) {
    room(s.size());
    copyAt(at_, s.data(), s.size());
    at_ += s.size();
    return *this;
  }
  TextBuffer& operator<<(char c) {
    room(1);
    *at_++ = c;
    return *this;
  }
  TextBuffer& operator<<(int64_t v) {
    room(24);
    if (uint64_t(v) < 10) {  // most numbers of a listing are single digits
      *at_++ = char('0' + v);
    } else {
      at_ = std::to_chars(at_, at_ + 24, v).ptr;
    }
    return *this;
  }
  TextBuffer& operator<<(uint32_t v) { return *this << int64_t(v); }
  TextBuffer& operator<<(uint16_t v) { return *this << int64_t(v); }
  void spaces(int n) {
    // An indentation is a few blanks: written as 16 at once, without a call.
    constexpr size_t kFew = 16;
    room(std::max(size_t(n), kFew));
    if (size_t(n) <= kFew)
      std::memcpy(at_, "                ", kFew);
    else
      std::memset(at_, ' ', size_t(n));
    at_ += n;
  }
  TextBuffer& quoted(std::string_view text) {
    room(2 + 4 * text.size());
    at_ = appendQuotedAt(at_, text);
    return *this;
  }
  // Bytes as upper-case hexadecimal digits, two a byte, without blanks.
  TextBuffer& hex(const uint8_t* p, size_t n) {
    room(2 * n);
    for (size_t i = 0; i < n; ++i) {
      *at_++ = kHexDigits[p[i] >> 4];
      *at_++ = kHexDigits[p[i] & 15];
    }
    return *this;
  }
  // Hands a megabyte or more to the stream.
  void flushIfFull() {
    if (size() >= kChunk) flush();
  }
  void flush() {
    if (!out_) return;
    out_->write(buffer_.data(), std::streamsize(size()));
    at_ = buffer_.data();
  }
  std::string_view text() const { return {buffer_.data(), size()}; }
  void clear() { at_ = buffer_.data(); }

 private:
  // A copy without a call for the short names and texts that make up most of a listing:
  // a word from each end (they may overlap), read and written within the n bytes.
  template <typename Word>
  static void copyTwoWords(char* to, const char* from, size_t n) {
    Word first, last;
    std::memcpy(&first, from, sizeof first);
    std::memcpy(&last, from + n - sizeof last, sizeof last);
    std::memcpy(to, &first, sizeof first);
    std::memcpy(to + n - sizeof last, &last, sizeof last);
  }
  static void copyAt(char* to, const char* from, size_t n) {
    if (n > 16) {
      std::memcpy(to, from, n);
    } else if (n >= 8) {
      copyTwoWords<uint64_t>(to, from, n);
    } else if (n >= 4) {
      copyTwoWords<uint32_t>(to, from, n);
    } else {
      for (size_t i = 0; i < n; ++i) to[i] = from[i];
    }
  }
  static constexpr size_t kChunk = size_t(1) << 20;
  static constexpr size_t kSlack = 64 * 1024;  // more than a record's listing usually takes
  size_t size() const { return size_t(at_ - buffer_.data()); }
  void room(size_t n) {
    if (size_t(end_ - at_) < n) grow(n);
  }
  void grow(size_t n) {
    const size_t used = size();
    buffer_.resize(std::max(2 * buffer_.size(), used + n));
    at_ = buffer_.data() + used;
    end_ = buffer_.data() + buffer_.size();
  }

  std::ostream* out_;
  std::string buffer_;
  char* at_ = nullptr;
  char* end_ = nullptr;
};

}  // namespace zuv::text_form
