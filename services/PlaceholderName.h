// Ad placements named in every interstitial and rewarded request; the remote
// ad document names placements with the same words.
#pragma once

#include <cstdint>

#include "engine/core/Enum.h"

namespace hb {

enum class PlaceholderName : int32_t {
  NONE = -1,
  MainMenuPlay = 0,
  LvlSelectNext = 1,
  ItemSelectNext = 2,
  GamePlayComplete = 3,
  GamePlayFail = 4,
  SettingsBtn = 5,
  HomeBtn = 6,
  RetryBtn = 7,
  PauseBtn = 8,
  Location1 = 9,
  Location2 = 10,
  Location3 = 11,
  Location4 = 12,
  MainMenuRewarded = 13,
  LvlSelectionRewarded = 14,
  ItemSelectionRewarded = 15,
  LvlRetryRewarded = 16,
  RewardedLocation1 = 17,
  RewardedLocation2 = 18,
  RewardedLocation3 = 19,
};
HB_ENUM_NAMES(PlaceholderName, NONE, MainMenuPlay, LvlSelectNext, ItemSelectNext, GamePlayComplete, GamePlayFail,
              SettingsBtn, HomeBtn, RetryBtn, PauseBtn, Location1, Location2, Location3, Location4, MainMenuRewarded,
              LvlSelectionRewarded, ItemSelectionRewarded, LvlRetryRewarded, RewardedLocation1, RewardedLocation2,
              RewardedLocation3)

}  // namespace hb
