// Shows the level's objective text and picture in the objective box.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace hb {

class Image;
class Sprite;
class Text;

class SetObjectiveInUI : public Component {
  HB_COMPONENT(SetObjectiveInUI)
 public:
  Ref<Text> ObjText;
  Ref<Image> ObjImage;
  std::vector<std::string> LevelObjectives;           // by level
  std::vector<std::shared_ptr<Sprite>> LevelImages;   // by level

  void Awake() override;
};

}  // namespace hb
