#include "gameplay/LevelThings.h"

#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "foundation/SessionManager.h"

namespace hb {

void LevelThings::levels::Reflect(TypeBuilder<levels>& t) {
  t.Field("Name", &levels::Name)
      .Field("level", &levels::level)
      .Field("useTime", &levels::useTime)
      .Field("time", &levels::time)
      .Field("useObjective", &levels::useObjective)
      .Field("Objective", &levels::Objective)
      .Field("HaveCutscene", &levels::HaveCutscene)
      .Field("Cutscene", &levels::Cutscene)
      .Field("CutsceneTime", &levels::CutsceneTime)
      .Field("PlayOnLast", &levels::PlayOnLast);
}

// The pointer leads into LevelData itself, so it must not be kept across a change to that vector,
// which may move the records.
const LevelThings::levels* LevelThings::CurrentRecord() const {
  const int level = SessionManager::CurrentLevel;
  return HasRecord(level) ? &LevelData[static_cast<size_t>(level)] : nullptr;
}

LevelThings::levels LevelThings::getInfo() const {
  const levels* r = CurrentRecord();
  // Without a record the defaults apply: useTime, useObjective and HaveCutscene are false, so a
  // caller that tests them first needs no null check.
  return r ? *r : levels{};
}

void LevelThings::Awake() {
  const levels* r = CurrentRecord();
  if (!r) {
    HB_CONTENT_ERROR("no level record for level " + std::to_string(SessionManager::CurrentLevel) + " (table has " +
               std::to_string(LevelData.size()) + ")");
    return;
  }
  if (GameObject* content = r->level.get()) content->SetActive(true);
}

HB_REGISTER(LevelThings) { t.Field("LevelData", &LevelThings::LevelData); }

}  // namespace hb
