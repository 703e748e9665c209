// Reads a JSON data file under content/ (or an absolute path), at most 1 MiB.
#pragma once

#include <optional>
#include <string>

#include "engine/core/TypeInfo.h"

namespace hb {

std::optional<Json> ReadDataFile(const std::string& path, const std::string& contentDir, std::string& error);

}  // namespace hb
