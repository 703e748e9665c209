/*
 * Fixes the text that each analytics event number turns into. The table works with plain integers
 * cast to the enum, so it holds the numeric values in place as well as the names, and it also
 * covers numbers outside the known events.
 */
#include <gtest/gtest.h>

#include <climits>

#include "services/OrtoAnalyticsEvent.h"
#include "services/OrtoAnalyticsManager.h"

namespace hb {
namespace {

TEST(WireNamesTest, EveryEventHasItsWireName) {
  struct Case {
    int value;
    int n;
    const char* wire;
  };
  using E = OrtoAnalyticsEvent;
  // Names with a number in them use n without its sign, so 28 with -7 gives "level_7_complete";
  // the others ignore n, so 1 with 5 is just "VersionNo". INT_MIN is the edge case: its magnitude,
  // 2147483648, does not fit in an int.
  const Case cases[] = {
      {0, 0, "DomainName"},
      {1, 5, "VersionNo"},
      {2, 0, "GameLaunch"},
      {3, 0, "play_btn_click"},
      {4, 0, "settings_btn_click"},
      {5, 0, "rateus_btn_click"},
      {6, 0, "rateus_in_game"},
      {7, 0, "rateus_yes"},
      {8, 0, "rateus_no"},
      {9, 0, "moregames_btn_click"},
      {10, 0, "exit_btn_click"},
      {11, 0, "help_ban_click"},
      {12, 0, "shop_open"},
      {13, 0, "watch_video_UnlcokLVL"},
      {14, 0, "watch_video_EarnCoins"},
      {15, 2, "player_2_purchased"},
      {16, -3, "player_3_selected"},
      {17, 4, "vehicle_4_purchased"},
      {18, 0, "vehicle_0_selected"},
      {19, 1, "weapon_1_purchased"},
      {20, 9, "weapon_9_selected"},
      {21, 3, "tool_3_purchased"},
      {22, 8, "tool_8_selected"},
      {23, 6, "item_6_purchased"},
      {24, 7, "item_7_selected"},
      {25, 0, "unrecognized"},
      {26, 0, "level_0_play"},
      {27, 4, "level_4_failed"},
      {28, 12, "level_12_complete"},
      {28, -7, "level_7_complete"},
      {29, 2, "gamemode_2_selected"},
      {30, 0, "OnApplicationPause"},
      {31, 0, "OnApplicationResume"},
      {32, 0, "OnApplicationQuit"},
      {99, 0, "unrecognized"},
      {-1, 3, "unrecognized"},
      {26, INT_MIN, "level_2147483648_play"},
  };
  // The value and n are printed on failure because several rows share the text "unrecognized".
  for (const Case& c : cases)
    EXPECT_EQ(OrtoAnalyticsManager::getStringFromEventType(static_cast<E>(c.value), c.n), c.wire)
        << c.value << " " << c.n;
  EXPECT_EQ(OrtoAnalyticsEventWireName(E::LevelPlay), "level_0_play");  // no number means 0
}

}  // namespace
}  // namespace hb
