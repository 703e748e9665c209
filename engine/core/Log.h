// The game's log: plain and error lines to stdout/stderr, kept in memory for
// scenario checks and appended to a file in the data directory.
//
// Every message is one line wherever it goes: newline, carriage return and
// tab are written as \n, \r and \t, every other control character and every
// byte that is not part of valid UTF-8 as \xNN, and a message longer than
// kMaxLineBytes is cut with "… [cut N bytes]". So no text that came from
// outside (a server's reply, a file name) can forge a line, drive the
// terminal or flood the log. The file is rotated: past kMaxFileBytes it
// becomes FILE.1 (replacing the one before) and a new FILE begins.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace hb {

class Log {
 public:
  struct Line {
    bool error;
    std::string text;
  };

  // Message bytes one line keeps; what is longer is cut with a marker.
  static constexpr size_t kMaxLineBytes = 4096;
  // The log file's size before it is rotated: the file and the one before
  // it hold at most twice this.
  static constexpr uintmax_t kMaxFileBytes = 2u << 20;

  Log() = default;
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void Write(bool error, std::string_view text);
  // Appends to `path` from now on; a file already over the cap is rotated first.
  void OpenFile(const std::string& path);
  void SetEcho(bool echo) { echo_ = echo; }

  // The lines kept in memory: the newest ones once a long run has dropped the oldest.
  const std::vector<Line>& lines() const { return lines_; }
  // Lines written since the log began, kept or not: a position for Contains().
  size_t total() const { return dropped_ + lines_.size(); }
  // A kept line written at or after position `from` contains `text`.
  bool Contains(std::string_view text, size_t from = 0) const;

  // Static entry points for game code: the running engine's log, or stderr.
  static void Info(std::string_view text);
  static void Error(std::string_view text);
  static void Warning(std::string_view text) { Info(text); }

  // `text` made safe for one log line as described above, at most
  // `maxBytes` long (32 or more: a shorter bound holds only the marker).
  // With `tailBytes`, a cut keeps that much of the end too, marked
  // "… [cut N bytes] …" in the middle (a message that ends in what was
  // found). Text that is already safe and short comes back unchanged, so
  // escaping twice changes nothing.
  static std::string Escape(std::string_view text, size_t maxBytes = kMaxLineBytes, size_t tailBytes = 0);
  // The same, kept for callers that quote a server's reply in a longer line.
  static constexpr size_t kMaxExcerptBytes = kMaxLineBytes;
  static std::string Excerpt(std::string_view text, size_t maxBytes = kMaxExcerptBytes) {
    return Escape(text, maxBytes);
  }

 private:
  void Keep(bool error, std::string text);
  void WriteFile(bool error, std::string_view text);
  void Rotate();

  // A long session must not grow without end: at most this many lines and
  // bytes are kept in memory, the oldest half dropped when either is reached.
  static constexpr size_t kKeep = 100000;
  static constexpr size_t kKeepBytes = 32u << 20;
  std::vector<Line> lines_;
  size_t keptBytes_ = 0;
  size_t dropped_ = 0;
  std::string path_;
  std::FILE* file_ = nullptr;
  uintmax_t fileBytes_ = 0;
  bool echo_ = true;
};

}  // namespace hb
