// The document value of scene files and settings, declared only: headers that
// pass it by reference include this; code that reads or builds values
// includes <nlohmann/json.hpp>.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace hb {
using Json = nlohmann::ordered_json;
}  // namespace hb
