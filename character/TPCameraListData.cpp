#include "character/TPCameraListData.h"

#include "character/DataFile.h"
#include "engine/core/Asset.h"
#include "engine/core/LoadContext.h"
#include "engine/core/TypeBuilder.h"

#include <nlohmann/json.hpp>

namespace hb {

// With states Default, Aim, Aim, asking for "Aim" gives 1; the second Aim can't be reached by
// name.
int TPCameraListData::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < tpCameraStates.size(); ++i)
    if (tpCameraStates[i].Name == name) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<TPCameraListData> TPCameraListData::FromJson(const Json& doc, std::string& error) {
  if (!doc.is_object()) {
    error = "a camera state list must be an object";
    return nullptr;
  }
  // The new list already holds its Default state, so a document that leaves out tpCameraStates
  // still yields a usable list.
  auto list = std::make_shared<TPCameraListData>();
  LoadContext ctx;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.key() == "Name") {
      if (!FieldCodec<std::string>::Load(it.value(), list->Name, ctx, error)) {
        error = "Name: " + error;
        return nullptr;
      }
    } else if (it.key() == "tpCameraStates") {
      if (!FieldCodec<std::vector<TPCameraState>>::Load(it.value(), list->tpCameraStates, ctx, error)) {
        error = "tpCameraStates" + error;
        return nullptr;
      }
      if (list->tpCameraStates.empty()) {
        error = "tpCameraStates must hold at least one state";
        return nullptr;
      }
    } else {
      // One unrecognised key refuses the whole document, so a misspelt field is reported instead
      // of silently leaving its default.
      error = "unknown field '" + it.key() + "'";
      return nullptr;
    }
  }
  return list;
}

std::shared_ptr<TPCameraListData> TPCameraListData::LoadFile(const std::string& path, const std::string& contentDir,
                                                             std::string& error) {
  auto doc = ReadDataFile(path, contentDir, error);
  if (!doc) return nullptr;
  // FromJson knows nothing of the file, so its reason is collected separately and the path is put
  // in front.
  std::string why;
  auto list = FromJson(*doc, why);
  if (!list) {
    error = "'" + path + "': " + why;
    return nullptr;
  }
  list->path = path;
  return list;
}

// Scene values: a path under content/, or the list itself inline.
void AddTPCameraListDataLoaders() {
  Assets::RegisterLoader<TPCameraListData>(
      [](const Json& spec, const std::string& contentDir, std::string& error) -> std::shared_ptr<Asset> {
        if (spec.is_string()) return TPCameraListData::LoadFile(spec.get<std::string>(), contentDir, error);
        if (spec.is_object()) return TPCameraListData::FromJson(spec, error);
        error = "expected a camera state list path or object";
        return nullptr;
      });
}

}  // namespace hb
