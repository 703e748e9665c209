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

}  // namespace

Log::~Log() {
  if (file_) std::fclose(file_);
}

void Log::OpenFile(const std::string& path) {
  if (file_) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "a");
}

void Log::Write(bool error, std::string_view text) {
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
  if (Engine* e = Engine::Current()) e->log().Write(false, text);
  else std::fprintf(stdout, "%.*s\n", static_cast<int>(text.size()), text.data());
}

void Log::Error(std::string_view text) {
  if (Engine* e = Engine::Current()) e->log().Write(true, text);
  else std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace hb
