/*
 * Looks up the current level's LevelDetail by SessionManager::CurrentLevel.
 */
#include "gameplay/LevelManager.h"

#include "engine/core/TypeBuilder.h"

#include "foundation/SessionManager.h"
#include "gameplay/LevelDetail.h"

namespace hb {

LevelDetail* LevelManager::getCurrentLevel() const {
  const int i = SessionManager::CurrentLevel;
  // With 3 entries, level 3 gives null, and so does a negative level; callers must check.
  if (i < 0 || static_cast<size_t>(i) >= levelsInfo.size()) return nullptr;
  return levelsInfo[static_cast<size_t>(i)].get();
}

HB_REGISTER(LevelManager) { t.Field("levelsInfo", &LevelManager::levelsInfo); }

}  // namespace hb
