#include "character/CharacterTemplate.h"

#include "character/DataFile.h"
#include "engine/core/Asset.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/LoadContext.h"

#include <nlohmann/json.hpp>

namespace hb {

// Stops at the first bad field, sets error and returns null, so no half-filled template gets out.
// Absent fields keep their defaults: an empty object is valid and has a null cameraListData.
std::shared_ptr<CharacterTemplate> CharacterTemplate::FromJson(const Json& doc, const std::string& contentDir,
                                                               std::string& error) {
  if (!doc.is_object()) {
    error = "a character template must be an object";
    return nullptr;
  }
  auto t = std::make_shared<CharacterTemplate>();
  LoadContext ctx;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& key = it.key();
    bool ok = true;
    if (key == "templateType") ok = FieldCodec<TemplateType>::Load(it.value(), t->templateType, ctx, error);
    else if (key == "animatorController") ok = FieldCodec<std::string>::Load(it.value(), t->animatorController, ctx, error);
    else if (key == "hud") ok = FieldCodec<std::string>::Load(it.value(), t->hud, ctx, error);
    else if (key == "cameraListData") {
      // A string is taken as a file to load, anything else as the list itself.
      if (it.value().is_string()) t->cameraListData = TPCameraListData::LoadFile(it.value().get<std::string>(), contentDir, error);
      else t->cameraListData = TPCameraListData::FromJson(it.value(), error);
      ok = t->cameraListData != nullptr;
    } else {
      // Unknown keys are refused, so a misspelt field cannot pass unnoticed.
      error = "unknown field '" + key + "'";
      return nullptr;
    }
    if (!ok) {
      // Puts the field's name before the inner message, as in "hud: ...".
      error = key + ": " + error;
      return nullptr;
    }
  }
  return t;
}

void AddCharacterTemplateLoaders() {
  Assets::RegisterLoader<CharacterTemplate>(
      [](const Json& spec, const std::string& contentDir, std::string& error) -> std::shared_ptr<Asset> {
        if (spec.is_object()) return CharacterTemplate::FromJson(spec, contentDir, error);
        if (spec.is_string()) {
          auto doc = ReadDataFile(spec.get<std::string>(), contentDir, error);
          return doc ? CharacterTemplate::FromJson(*doc, contentDir, error) : nullptr;
        }
        error = "expected a character template path or object";
        return nullptr;
      });
}

}  // namespace hb
