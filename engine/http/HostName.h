// Names that no resolver is ever asked about.
#pragma once

#include <string_view>

namespace hb {

// True for "invalid" and any name under it ("tarvo.invalid", "A.Invalid."):
// such a name can never resolve, so a request to it fails at once, without
// a look-up that a slow or silent name server could stall.
bool NeverResolves(std::string_view host);

}  // namespace hb
