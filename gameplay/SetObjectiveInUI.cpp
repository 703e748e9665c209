/*
 * Fills the objective box once, on waking, from two arrays indexed by the stored level.
 */
#include "gameplay/SetObjectiveInUI.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/MissionSupport.h"

namespace hb {

void SetObjectiveInUI::Awake() {
  int level = mission::StoredLevel();
  // Text and picture are looked up separately, so a level missing from one array is logged and
  // still gets its entry from the other.
  if (const std::string* text = mission::LevelEntry(LevelObjectives, level, "SetObjectiveInUI", "LevelObjectives"))
    if (Text* t = ObjText.get()) t->text = *text;
  if (const auto* picture = mission::LevelEntry(LevelImages, level, "SetObjectiveInUI", "LevelImages"))
    if (Image* image = ObjImage.get()) image->sprite = *picture;
}

HB_REGISTER(SetObjectiveInUI) {
  t.Field("ObjText", &SetObjectiveInUI::ObjText)
      .Field("ObjImage", &SetObjectiveInUI::ObjImage)
      .Field("LevelObjectives", &SetObjectiveInUI::LevelObjectives)
      .Field("LevelImages", &SetObjectiveInUI::LevelImages);
}

}  // namespace hb
