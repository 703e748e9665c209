// The named camera states of a character, as a data asset under content/
// (JSON: { "Name": "...", "tpCameraStates": [ { "Name": "Default", ... } ] }).
// Scenes name it by path, or give the same object inline.
#pragma once

#include <memory>
#include "engine/core/Json.h"
#include <string>
#include <string_view>
#include <vector>

#include "character/TPCameraState.h"
#include "engine/core/Asset.h"

namespace hb {

class TPCameraListData : public Asset {
 public:
  std::string Name;
  // Never empty: a new list holds "Default" with the state defaults, and a
  // document with an empty list is refused.
  std::vector<TPCameraState> tpCameraStates{TPCameraState("Default")};

  // Index of the first state named exactly `name`, or -1.
  int IndexOf(std::string_view name) const;

  static std::shared_ptr<TPCameraListData> FromJson(const Json& doc, std::string& error);
  static std::shared_ptr<TPCameraListData> LoadFile(const std::string& path, const std::string& contentDir,
                                                    std::string& error);
};

}  // namespace hb
