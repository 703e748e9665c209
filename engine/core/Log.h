// The game's log: plain and error lines to stdout/stderr, kept in memory for
// scenario checks and appended to a file in the data directory. Control
// characters other than newline and tab are written as \xNN, so no text that
// came from outside can drive the terminal.
#pragma once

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

  Log() = default;
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void Write(bool error, std::string_view text);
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

  // Outside text (a server's reply) for a log line: on one line, newlines
  // and every other control character escaped, cut after `maxBytes` with the
  // full size noted, so that a reply cannot forge log lines or flood the log.
  static constexpr size_t kMaxExcerptBytes = 4096;
  static std::string Excerpt(std::string_view text, size_t maxBytes = kMaxExcerptBytes);

 private:
  static constexpr size_t kKeep = 100000;  // a long session must not grow without end
  std::vector<Line> lines_;
  size_t dropped_ = 0;
  std::FILE* file_ = nullptr;
  bool echo_ = true;
};

}  // namespace hb
