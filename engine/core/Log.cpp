#include "engine/core/Log.h"

#include <chrono>
#include <ctime>
#include <algorithm>
#include <filesystem>
#include <utility>

#include "engine/core/RunningEngine.h"

namespace hb {

namespace {

// "2026-12-24 13:05:09.042 ", UTC, in front of every line of the log file.
std::string Stamp() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t secs = system_clock::to_time_t(now);
  const int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[48];
  const size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  std::snprintf(buf + n, sizeof buf - n, ".%03d ", ms);
  return buf;
}

bool InRange(std::string_view s, size_t i, unsigned lo, unsigned hi) {
  if (i >= s.size()) return false;
  const auto c = static_cast<unsigned char>(s[i]);
  return c >= lo && c <= hi;
}

// Bytes of the valid UTF-8 sequence starting at `i`, or 0 when the byte there
// does not start one (a stray continuation, an overlong form, a surrogate,
// past U+10FFFF, cut short).
size_t Utf8Length(std::string_view s, size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) return InRange(s, i + 1, 0x80, 0xBF) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    const unsigned lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
    return InRange(s, i + 1, lo, hi) && InRange(s, i + 2, 0x80, 0xBF) ? 3 : 0;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    const unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
    return InRange(s, i + 1, lo, hi) && InRange(s, i + 2, 0x80, 0xBF) && InRange(s, i + 3, 0x80, 0xBF) ? 4 : 0;
  }
  return 0;
}

void AppendHex(std::string& out, unsigned char c) {
  static const char kHex[] = "0123456789ABCDEF";
  out += "\\x";
  out += kHex[c >> 4];
  out += kHex[c & 15];
}

// Appends the safe form of the character at `i` and returns the input bytes
// it took.
size_t AppendSafe(std::string& out, std::string_view s, size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  switch (c) {
    case '\n': out += "\\n"; return 1;
    case '\r': out += "\\r"; return 1;
    case '\t': out += "\\t"; return 1;
    default: break;
  }
  if (c < 0x20 || c == 0x7F) {
    AppendHex(out, c);
    return 1;
  }
  const size_t n = Utf8Length(s, i);
  if (n == 0) {
    AppendHex(out, c);
    return 1;
  }
  // The C1 controls (U+0080..U+009F), which some terminals obey too.
  if (n == 2 && c == 0xC2 && static_cast<unsigned char>(s[i + 1]) <= 0x9F) {
    AppendHex(out, c);
    AppendHex(out, static_cast<unsigned char>(s[i + 1]));
    return 2;
  }
  out.append(s.data() + i, n);
  return n;
}

std::string CutMarker(size_t bytes, bool middle) {
  return "\xE2\x80\xA6 [cut " + std::to_string(bytes) + " bytes]" + (middle ? " \xE2\x80\xA6" : "");
}

// The safe form of text[from..] within `maxBytes`, whole characters from the
// end; `from` becomes where it begins.
std::string SafeTail(std::string_view text, size_t& from, size_t maxBytes) {
  // Not inside a character: a valid sequence is at most four bytes.
  for (int i = 0; i < 3 && from < text.size() && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80; ++i) ++from;
  std::string out;
  std::vector<std::pair<size_t, size_t>> starts;  // (output, input) where each character begins
  for (size_t i = from; i < text.size();) {
    starts.emplace_back(out.size(), i);
    i += AppendSafe(out, text, i);
  }
  size_t k = 0;
  while (k < starts.size() && out.size() - starts[k].first > maxBytes) ++k;
  if (k == starts.size()) {
    from = text.size();
    return {};
  }
  from = starts[k].second;
  return out.substr(starts[k].first);
}

}  // namespace

std::string Log::Escape(std::string_view text, size_t maxBytes, size_t tailBytes) {
  // Room for the marker, sized for the largest count it could carry.
  const size_t markerRoom = CutMarker(text.size(), tailBytes > 0).size();
  if (tailBytes + markerRoom > maxBytes) tailBytes = 0;
  const size_t room = maxBytes > markerRoom + tailBytes ? maxBytes - markerRoom - tailBytes : 0;
  std::string out;
  out.reserve(std::min(text.size(), maxBytes) + 16);
  size_t keptOut = 0, keptIn = 0;  // the last cut point within `room`
  for (size_t i = 0; i < text.size();) {
    i += AppendSafe(out, text, i);
    if (out.size() <= room) keptOut = out.size(), keptIn = i;
    if (out.size() > maxBytes) {
      out.resize(keptOut);
      if (tailBytes == 0) return out + CutMarker(text.size() - keptIn, false);
      size_t from = std::max(keptIn, text.size() > tailBytes ? text.size() - tailBytes : 0);
      const std::string tail = SafeTail(text, from, tailBytes);
      return out + CutMarker(from - keptIn, true) + tail;
    }
  }
  return out;
}

Log::~Log() {
  if (file_) std::fclose(file_);
}

void Log::OpenFile(const std::string& path) {
  if (file_) std::fclose(file_);
  path_ = path;
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (!ec && size >= kMaxFileBytes) std::rename(path.c_str(), (path + ".1").c_str());
  file_ = std::fopen(path.c_str(), "a");
  fileBytes_ = 0;
  if (file_ && std::fseek(file_, 0, SEEK_END) == 0) {
    const long at = std::ftell(file_);
    if (at > 0) fileBytes_ = static_cast<uintmax_t>(at);
  }
}

void Log::Rotate() {
  std::fclose(file_);
  // The file before this one is given up; should the rename fail, starting
  // the file anew still keeps the log within its cap.
  const bool moved = std::rename(path_.c_str(), (path_ + ".1").c_str()) == 0;
  file_ = std::fopen(path_.c_str(), moved ? "a" : "w");
  fileBytes_ = 0;
}

void Log::WriteFile(bool error, std::string_view text) {
  std::string line = Stamp();
  if (error) line += "error: ";
  line += text;
  line += '\n';
  if (fileBytes_ > 0 && fileBytes_ + line.size() > kMaxFileBytes) Rotate();
  if (!file_) return;
  std::fwrite(line.data(), 1, line.size(), file_);
  // Whoever reads the file (a player's bug report, a test watching the
  // game) sees each line as soon as it happens.
  std::fflush(file_);
  fileBytes_ += line.size();
}

void Log::Keep(bool error, std::string text) {
  if (lines_.size() >= kKeep || keptBytes_ + text.size() > kKeepBytes) {
    size_t drop = 0, bytes = keptBytes_;
    while (drop < lines_.size() && (lines_.size() - drop > kKeep / 2 || bytes + text.size() > kKeepBytes / 2))
      bytes -= lines_[drop++].text.size();
    lines_.erase(lines_.begin(), lines_.begin() + static_cast<long>(drop));
    dropped_ += drop;
    keptBytes_ = bytes;
  }
  keptBytes_ += text.size();
  lines_.push_back({error, std::move(text)});
}

void Log::Write(bool error, std::string_view raw) {
  std::string text = Escape(raw);
  if (echo_) {
    std::FILE* out = error ? stderr : stdout;
    std::fwrite(text.data(), 1, text.size(), out);
    std::fputc('\n', out);
    if (error) std::fflush(out);
  }
  if (file_) WriteFile(error, text);
  Keep(error, std::move(text));
}

bool Log::Contains(std::string_view text, size_t from) const {
  for (size_t i = from > dropped_ ? from - dropped_ : 0; i < lines_.size(); ++i)
    if (lines_[i].text.find(text) != std::string::npos) return true;
  return false;
}

void Log::Info(std::string_view text) {
  if (Engine* e = RunningEngine()) return e->log().Write(false, text);
  const std::string line = Escape(text);
  std::fprintf(stdout, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void Log::Error(std::string_view text) {
  if (Engine* e = RunningEngine()) return e->log().Write(true, text);
  const std::string line = Escape(text);
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace hb
