// Bundles a camera state list with a character set-up, as a data asset
// (JSON: templateType, animatorController, cameraListData, hud). Nothing in
// the game reads it at run time; it keeps character set-ups together.
#pragma once

#include <memory>
#include "engine/core/Json.h"
#include <string>

#include "character/TPCameraListData.h"
#include "engine/core/Asset.h"
#include "engine/core/Enum.h"

namespace hb {

enum class TemplateType { ThirdPerson = 0, TopDown = 1 };
HB_ENUM_NAMES(TemplateType, ThirdPerson, TopDown)

class CharacterTemplate : public Asset {
 public:
  TemplateType templateType = TemplateType::ThirdPerson;
  std::string animatorController;  // path of the character's animation set-up
  std::shared_ptr<TPCameraListData> cameraListData;
  std::string hud;  // the controller's HUD, by scene path

  static std::shared_ptr<CharacterTemplate> FromJson(const Json& doc, const std::string& contentDir,
                                                     std::string& error);
};

}  // namespace hb
