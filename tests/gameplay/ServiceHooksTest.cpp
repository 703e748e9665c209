// The publisher-service calls of the mission scene, one row per moment: the
// level session's and the mission outcome's, over the shipped scene with
// the services configured as they are after the start scene.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "engine/kit/analytics/NamedEventAnalyticsBackend.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/UIManager.h"
#include "services/CrossPromoBanner.h"
#include "services/CrossPromoClientController.h"
#include "services/OrtoAdsManager.h"
#include "tests/gameplay/MissionFixture.h"

namespace hb::test {
namespace {

// Reads a whole scene document into a string. The stream is not checked here, so a file that
// cannot be opened comes back as an empty string.
std::string ShippedScene(const char* name) {
  std::ifstream in(std::string(HB_CONTENT_DIR) + "/scenes/" + name + ".json");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// What the services show after a moment; -1 where the row does not care.
struct Shown {
  int banner = -1;       // the ad banner
  int nativeRect = -1;   // the native rectangle
  int icons = -1;        // the cross-promotion icon
  int promoBanner = -1;  // the cross-promotion banner
};

// One moment to test. The loop loads the level, runs before if it is set, then act, and compares
// the services, the log and the analytics with the last three fields.
struct HookRow {
  const char* moment;
  int level;
  std::function<void()> before;  // puts the services in the opposite state first
  std::function<void()> act;
  Shown shown;
  const char* interstitial;  // placement asked for, or null for none
  const char* event;         // analytics event sent, or null
};

class ServiceHooksTest : public MissionTest {
 protected:
  // Sets the saved level number and the session's current level before loading, so objects that
  // wake during the load already see the right level. A failed ASSERT here returns from Load
  // alone, not from the test that called it.
  void Load(int level) {
    PlayerPrefs::SetInt("Level_Num", level);
    SessionManager::CurrentLevel = level;
    std::string err;
    ASSERT_TRUE(t.Load(scene_, &err)) << err;
    t.Frame(kFrame);
  }
  OrtoAdsManager* ads() { return OrtoAdsManager::Instance(); }
  GameStat* outcome() { return GameStat::instance.get(); }
  GamePlayManager* session() { return GamePlayManager::Instance.get(); }
  // The promotion panels are hidden by scale, so x reads 1 when shown and 0 when hidden. A missing
  // panel gives -2, which differs from both expected values and from the -1 that means "do not
  // care".
  static int Scale(const Ref<GameObject>& panel) {
    return panel ? static_cast<int>(panel->transform()->localScale().x) : -2;
  }
  // The ad flags record hiding, so they are inverted to make 1 mean shown. The values must stay in
  // the field order of Shown, because the braces fill it by position.
  Shown Now() {
    return {ads()->_isDevBannerHide ? 0 : 1, ads()->_isDevNativeHide ? 0 : 1,
            Scale(CrossPromoClientController::Instance()->_CrossPromoPannel),
            Scale(CrossPromoBanner::Instance()->_CrossPromoPannel)};
  }
  // Collects the placement names asked for since log line from. The name is the word after the
  // key: a line ending in "PlaceholderName PauseBtn" gives "PauseBtn", and anything after the next
  // space is cut off.
  std::vector<std::string> Interstitials(size_t from) {
    std::vector<std::string> out;
    const std::string key = "ShowInterstitial(): PlaceholderName ";
    const auto& lines = t.log().lines();
    for (size_t i = from; i < lines.size(); ++i) {
      size_t at = lines[i].text.find(key);
      if (at == std::string::npos) continue;
      std::string rest = lines[i].text.substr(at + key.size());
      out.push_back(rest.substr(0, rest.find(' ')));
    }
    return out;
  }
  // For rows that expect play to go on, {1, 0, 1, 0}: all four services start the other way round,
  // so a missing call leaves a value that fails the row.
  void ServicesOppositeOfShown() {
    ads()->hideBanner();
    ads()->showNativeRect();
    CrossPromoClientController::Instance()->HideIcons();
    CrossPromoBanner::Instance()->ShowCrossPromoBanner();
  }
  // The mirror image, for rows that expect a panel over the game, {0, 1, 0, 1}.
  void ServicesAsAtPlay() {
    ads()->showBanner();
    ads()->hideNativeRect();
    CrossPromoClientController::Instance()->ShowIcons(ScreeName::GamePlay);
    CrossPromoBanner::Instance()->HideCrossPromoBanner();
  }

  std::string scene_ = ShippedScene("GamePlay");
};

TEST_F(ServiceHooksTest, EachMomentMakesItsServiceCalls) {
  // The start scene brings the services, which survive into every mission.
  std::string err;
  ASSERT_TRUE(t.Load(ShippedScene("Splash"), &err)) << err;
  t.Frame(kFrame);
  Load(2);
  ASSERT_TRUE(ads()->IsLive());
  ASSERT_TRUE(ads()->_AllEnabled) << "the packaged ad document enables ads";

  const HookRow rows[] = {
      {"outcome controller wakes", 2, [&] { ServicesOppositeOfShown(); }, [&] { Load(2); }, {1, 0, 0, -1}, nullptr,
       nullptr},
      {"pause", 2, [&] { ServicesAsAtPlay(); }, [&] { outcome()->Pause(); }, {0, 1, 0, 1}, "PauseBtn", nullptr},
      {"resume", 2, [&] { ServicesOppositeOfShown(); }, [&] { outcome()->Resume(); }, {1, 0, -1, 0}, nullptr,
       nullptr},
      {"complete panel", 4, [&] { ServicesAsAtPlay(); }, [&] { outcome()->CompleteFun3(); }, {0, 1, 0, 1},
       "GamePlayFail", "level_4_complete"},
      {"fail panel", 6, [&] { ServicesAsAtPlay(); }, [&] { outcome()->FailFun2(); }, {0, 1, 0, 1}, "GamePlayFail",
       "level_6_failed"},
      {"chain takes the controls", 3, [&] { ServicesAsAtPlay(); }, [&] { outcome()->CompleteFun2(); },
       {-1, -1, 0, -1}, nullptr, nullptr},
      {"next", 2, [&] { ServicesOppositeOfShown(); }, [&] { outcome()->Next(); }, {1, 0, 1, 0}, nullptr, nullptr},
      {"home", 2, [&] { ServicesOppositeOfShown(); }, [&] { outcome()->Home(); }, {1, 0, 1, 0}, nullptr, nullptr},
      {"restart", 2, [&] { ServicesOppositeOfShown(); }, [&] { outcome()->Restart(); }, {1, 0, 1, 0}, nullptr,
       nullptr},
      {"level session paused", 2, nullptr, [&] { session()->OnGamePause(); }, {}, "PauseBtn", nullptr},
      {"level session complete", 2, nullptr, [&] { session()->OnLevelComplete(); }, {}, "GamePlayComplete",
       nullptr},
      {"level session failed", 2, nullptr, [&] { session()->OnLevelFailed(); }, {}, "GamePlayFail", nullptr},
  };
  for (const HookRow& row : rows) {
    SCOPED_TRACE(row.moment);
    Load(row.level);
    ASSERT_NE(outcome(), nullptr);
    ASSERT_NE(session(), nullptr);
    if (row.before) row.before();
    const size_t from = t.log().lines().size();
    const auto& events = t.engine().Get<NamedEventAnalyticsBackend>()->delivered().events();
    const size_t eventsBefore = events.size();
    row.act();
    const Shown now = Now();
    if (row.shown.banner >= 0) {
      EXPECT_EQ(now.banner, row.shown.banner) << "banner";
    }
    if (row.shown.nativeRect >= 0) {
      EXPECT_EQ(now.nativeRect, row.shown.nativeRect) << "native rectangle";
    }
    if (row.shown.icons >= 0) {
      EXPECT_EQ(now.icons, row.shown.icons) << "cross-promotion icon";
    }
    if (row.shown.promoBanner >= 0) {
      EXPECT_EQ(now.promoBanner, row.shown.promoBanner) << "promotion banner";
    }
    const std::vector<std::string> asked = Interstitials(from);
    if (row.interstitial) EXPECT_EQ(asked, std::vector<std::string>{row.interstitial});
    else EXPECT_TRUE(asked.empty()) << asked.front();
    if (row.event) {
      ASSERT_GT(events.size(), eventsBefore);
      EXPECT_EQ(events.back(), row.event);
    }
    t.Frame(kFrame);  // a requested load runs; the next row loads afresh anyway
  }
}

}  // namespace
}  // namespace hb::test
