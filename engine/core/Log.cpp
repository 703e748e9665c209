#include "engine/core/Log.h"

#include <chrono>
#include <ctime>

#include "engine/core/Engine.h"

namespace hb {

namespace {

// "2026-12-24 13:05:09.042 ", UTC, in front of every line of the log file.
void WriteStamp(std::FILE* f) {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t secs = system_clock::to_time_t(now);
  const int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[40];
  const size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  std::fprintf(f, "%.*s.%03d ", static_cast<int>(n), buf, ms);
}

// Escapes C0 controls, DEL and the C1 controls as UTF-8 encodes them
// (U+0080..U+009F, which some terminals obey too). `keepLines` leaves newline
// and tab alone.
std::string EscapeControls(std::string_view text, bool keepLines) {
  auto isControl = [&](size_t i) -> size_t {  // bytes to escape at i
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n' || c == '\t') return keepLines ? 0 : 1;
    if (c < 0x20 || c == 0x7F) return 1;
    if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(text[i + 1]) <= 0x9F)
      return 2;
    return 0;
  };
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    size_t n = isControl(i);
    if (n == 0) {
      out += text[i++];
      continue;
    }
    for (; n > 0; --n, ++i) {
      static const char kHex[] = "0123456789ABCDEF";
      const auto c = static_cast<unsigned char>(text[i]);
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

std::string Log::Excerpt(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return EscapeControls(text, false);
  size_t cut = maxBytes;
  // Not in the middle of a character.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return EscapeControls(text.substr(0, cut), false) + "... (" + std::to_string(text.size()) + " bytes in all)";
}

Log::~Log() {
  if (file_) std::fclose(file_);
}

void Log::OpenFile(const std::string& path) {
  if (file_) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "a");
}

void Log::Write(bool error, std::string_view raw) {
  const std::string escaped = EscapeControls(raw, true);
  const std::string_view text = escaped;
  if (lines_.size() >= kKeep) {
    size_t drop = kKeep / 2;
    lines_.erase(lines_.begin(), lines_.begin() + static_cast<long>(drop));
    dropped_ += drop;
  }
  lines_.push_back({error, std::string(text)});
  if (echo_) {
    std::FILE* out = error ? stderr : stdout;
    std::fwrite(text.data(), 1, text.size(), out);
    std::fputc('\n', out);
    if (error) std::fflush(out);
  }
  if (file_) {
    // A message of several lines gets a stamp on each, so every line of the
    // file says when it was written.
    size_t start = 0;
    do {
      size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      WriteStamp(file_);
      if (error) std::fputs("error: ", file_);
      std::fwrite(text.data() + start, 1, end - start, file_);
      std::fputc('\n', file_);
      start = end + 1;
    } while (start < text.size());
    // Whoever reads the file (a player's bug report, a test watching the
    // game) sees each line as soon as it happens.
    std::fflush(file_);
  }
}

bool Log::Contains(std::string_view text, size_t from) const {
  for (size_t i = from > dropped_ ? from - dropped_ : 0; i < lines_.size(); ++i)
    if (lines_[i].text.find(text) != std::string::npos) return true;
  return false;
}

void Log::Info(std::string_view text) {
  if (Engine* e = Engine::Current()) return e->log().Write(false, text);
  const std::string line = EscapeControls(text, true);
  std::fprintf(stdout, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void Log::Error(std::string_view text) {
  if (Engine* e = Engine::Current()) return e->log().Write(true, text);
  const std::string line = EscapeControls(text, true);
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace hb
