#include "engine/http/HostName.h"

namespace hb {

namespace {

bool EqualsLower(std::string_view s, std::string_view lower) {
  if (s.size() != lower.size()) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

}  // namespace

bool NeverResolves(std::string_view host) {
  if (host.ends_with('.')) host.remove_suffix(1);  // the root's dot names the same host
  constexpr std::string_view kLabel = "invalid";
  if (host.size() < kLabel.size() || !EqualsLower(host.substr(host.size() - kLabel.size()), kLabel)) return false;
  return host.size() == kLabel.size() || host[host.size() - kLabel.size() - 1] == '.';
}

}  // namespace hb
