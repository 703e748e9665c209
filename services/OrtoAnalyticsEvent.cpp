/*
 * Turns an event value, plus a number for the numbered events, into the text the analytics back
 * ends receive. It keeps no state, so the same input gives the same name.
 */
#include "services/OrtoAnalyticsEvent.h"

namespace hb {

std::string OrtoAnalyticsEventWireName(OrtoAnalyticsEvent event, int number) {
  // Widen before negating so the most negative int has a magnitude too.
  long long magnitude = number < 0 ? -static_cast<long long>(number) : number;
  // The sign is dropped: -7 and 7 both give "7", so PlayerPurchased becomes "player_7_purchased"
  // for either.
  std::string n = std::to_string(magnitude);
  using E = OrtoAnalyticsEvent;
  // There is no default label, which lets a compiler that checks enum switches point out a new
  // enumerator without a case. The returned text often differs from the enumerator's name, so
  // EnumName() cannot replace this table.
  switch (event) {
    case E::DomainName: return "DomainName";
    case E::VersionNo: return "VersionNo";
    case E::GameLaunch: return "GameLaunch";
    case E::PlayBtn: return "play_btn_click";
    case E::SettingsBtn: return "settings_btn_click";
    case E::RateUsBtn: return "rateus_btn_click";
    case E::RateUsInGame: return "rateus_in_game";
    case E::RateUsYes: return "rateus_yes";
    case E::RateUsNo: return "rateus_no";
    case E::MoreGamesBtn: return "moregames_btn_click";
    case E::ExitBtn: return "exit_btn_click";
    case E::HelpBtn: return "help_ban_click";
    case E::ShopOpen: return "shop_open";
    case E::WatchVideoUnlockLvl: return "watch_video_UnlcokLVL";
    case E::WatchVideoEarnCoins: return "watch_video_EarnCoins";
    case E::PlayerPurchased: return "player_" + n + "_purchased";
    case E::PlayerSelect: return "player_" + n + "_selected";
    case E::VehiclePurchased: return "vehicle_" + n + "_purchased";
    case E::VehicleSelect: return "vehicle_" + n + "_selected";
    case E::WeaponPurchased: return "weapon_" + n + "_purchased";
    case E::WeaponSelect: return "weapon_" + n + "_selected";
    case E::ToolPurchased: return "tool_" + n + "_purchased";
    case E::ToolSelect: return "tool_" + n + "_selected";
    case E::ItemPurchased: return "item_" + n + "_purchased";
    case E::ItemSelect: return "item_" + n + "_selected";
    case E::LevelPlay: return "level_" + n + "_play";
    case E::LevelFailed: return "level_" + n + "_failed";
    case E::LevelComplete: return "level_" + n + "_complete";
    case E::GameModeSelected: return "gamemode_" + n + "_selected";
    case E::OnApplicationPause: return "OnApplicationPause";
    case E::OnApplicationResume: return "OnApplicationResume";
    case E::OnApplicationQuit: return "OnApplicationQuit";
  }
  // Reached by a value without a case, such as 25 cast to the enum, which has a gap between
  // ItemSelect (24) and LevelPlay (26).
  return "unrecognized";
}

}  // namespace hb
