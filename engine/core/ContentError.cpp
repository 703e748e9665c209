#include "engine/core/ContentError.h"

#include <string>

#include "engine/core/RunningEngine.h"
#include "engine/core/Log.h"

namespace hb {

void ReportContentError(std::string_view site, std::string_view message, bool once) {
  std::string line;
  line.reserve(site.size() + 2 + message.size());
  line.append(site).append(": ").append(message);
  if (once) {
    if (Engine* e = RunningEngine()) {
      const std::string kept = Log::Escape(line);
      for (const Log::Line& l : e->log().lines())
        if (l.error && l.text == kept) return;
    }
  }
  Log::Error(line);
}

}  // namespace hb
