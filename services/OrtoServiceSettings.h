// Deployment settings of the publisher services, filled from the command line
// (--domain, --domain-url) before the first scene loads; tests set them
// directly. One per engine: OrtoServiceSettings::Of(engine).
#pragma once

#include <map>
#include <optional>
#include <string>

#include "services/DomainName.h"

namespace hb {

class Engine;

struct OrtoServiceSettings {
  // Replaces the scene's _domianNameURL.
  std::optional<DomainName> domain;
  // Base URL (ending in "/") that replaces a member's built-in one.
  std::map<DomainName, std::string> domainUrls;
  // Seconds the blocking configuration downloads wait; a test seam.
  double configTimeoutSeconds = 10.0;

  static OrtoServiceSettings& Of(Engine& engine);
};

}  // namespace hb
