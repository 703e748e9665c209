// Analytics events the game sends, and the names the back ends receive.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Enum.h"

namespace hb {

enum class OrtoAnalyticsEvent : int32_t {
  DomainName = 0,
  VersionNo = 1,
  GameLaunch = 2,
  PlayBtn = 3,
  SettingsBtn = 4,
  RateUsBtn = 5,
  RateUsInGame = 6,
  RateUsYes = 7,
  RateUsNo = 8,
  MoreGamesBtn = 9,
  ExitBtn = 10,
  HelpBtn = 11,
  ShopOpen = 12,
  WatchVideoUnlockLvl = 13,
  WatchVideoEarnCoins = 14,
  PlayerPurchased = 15,
  PlayerSelect = 16,
  VehiclePurchased = 17,
  VehicleSelect = 18,
  WeaponPurchased = 19,
  WeaponSelect = 20,
  ToolPurchased = 21,
  ToolSelect = 22,
  ItemPurchased = 23,
  ItemSelect = 24,
  LevelPlay = 26,
  LevelFailed = 27,
  LevelComplete = 28,
  GameModeSelected = 29,
  OnApplicationPause = 30,
  OnApplicationResume = 31,
  OnApplicationQuit = 32,
};
HB_ENUM_NAMES(OrtoAnalyticsEvent, DomainName, VersionNo, GameLaunch, PlayBtn, SettingsBtn, RateUsBtn, RateUsInGame,
              RateUsYes, RateUsNo, MoreGamesBtn, ExitBtn, HelpBtn, ShopOpen, WatchVideoUnlockLvl, WatchVideoEarnCoins,
              PlayerPurchased, PlayerSelect, VehiclePurchased, VehicleSelect, WeaponPurchased, WeaponSelect,
              ToolPurchased, ToolSelect, ItemPurchased, ItemSelect, LevelPlay, LevelFailed, LevelComplete,
              GameModeSelected, OnApplicationPause, OnApplicationResume, OnApplicationQuit)

// The name sent for an event; numbered events carry |number| in decimal.
// Values outside the table give "unrecognized".
std::string OrtoAnalyticsEventWireName(OrtoAnalyticsEvent event, int number = 0);

}  // namespace hb
