#include "frontend/SeasonChoice.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/prefs/PlayerPrefs.h"

namespace hb {

int SeasonChoice::Stored() { return PlayerPrefs::GetInt(kKey, 0); }

void SeasonChoice::Choose(int season) {
  if (season < 0) season = 0;
  PlayerPrefs::SetInt(kKey, season);
  Log::Info("Season: " + std::to_string(season));
}

HB_REGISTER(SeasonChoice) { t.Method("Choose", &SeasonChoice::Choose); }

}  // namespace hb
