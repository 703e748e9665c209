// The level table of the gameplay scene: one record per level, indexed by
// level number from 0. Switches on the content of the level being played.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace hb {

class LevelThings : public Component {
  HB_COMPONENT(LevelThings)
 public:
  struct levels {
    std::string Name;         // designer label only
    Ref<GameObject> level;    // content root, switched on when the scene wakes
    bool useTime = false;
    float time = 0;           // seconds
    bool useObjective = false;
    std::string Objective;
    bool HaveCutscene = false;
    Ref<GameObject> Cutscene;
    float CutsceneTime = 0;   // seconds
    bool PlayOnLast = false;  // play the cutscene when the level is completed

    static void Reflect(TypeBuilder<levels>& t);
  };

  std::vector<levels> LevelData;

  // A copy of the current level's record; an all-off record when the table
  // has none for it.
  levels getInfo() const;
  // The current level's record, or null; no copy, for per-step readers.
  const levels* CurrentRecord() const;
  bool HasRecord(int level) const { return level >= 0 && static_cast<size_t>(level) < LevelData.size(); }

  void Awake() override;
};

}  // namespace hb
