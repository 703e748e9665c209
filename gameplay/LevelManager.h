// The table of driving levels, one LevelDetail per level from 0.
#pragma once

#include <vector>

#include "engine/core/Reflection.h"

namespace hb {

class LevelDetail;

class LevelManager : public Component {
  HB_COMPONENT(LevelManager)
 public:
  std::vector<Ref<LevelDetail>> levelsInfo;

  // The current level's detail; null when the table has none for it.
  LevelDetail* getCurrentLevel() const;
};

}  // namespace hb
