#include "engine/core/Log.h"

#include "engine/core/Engine.h"

namespace hb {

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
    if (error) std::fputs("error: ", file_);
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fputc('\n', file_);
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
