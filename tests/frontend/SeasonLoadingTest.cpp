// The shipped track panel's season loading screen: it shows how far it has
// come, and a tap made while it covers the panel is given to the panel once
// it lifts instead of being lost.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/InputService.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiLayout.h"
#include "support/TestEngine.h"

namespace hb::test {
namespace {

constexpr const char* kTrack = "/Canvas/TrackPanel";

class SeasonLoadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ifstream in(std::string(HB_CONTENT_DIR) + "/scenes/MainMenu.json");
    std::stringstream ss;
    ss << in.rdbuf();
    std::string err;
    ASSERT_TRUE(t.Load(ss.str(), &err)) << err;
    t.Frame();
    t.Find("/Canvas/MainMenuPanel")->SetActive(false);
    t.Find(kTrack)->SetActive(true);
    t.Frame();
  }
  void Tap(const std::string& path) {
    const Vector2 at = UiLayout::ScreenRect(t.Find(path), {1280, 720})->center();
    InputService* in = t.engine().Get<InputService>();
    in->SetMousePosition(at);
    in->PressKey(KeyCode::Mouse0);
    in->ReleaseKey(KeyCode::Mouse0);
    t.Frame();
  }
  bool Shown(const std::string& path) { return t.Find(path)->activeInHierarchy(); }
  float Filled() { return t.Get<Image>("/Canvas/LoadingScreen/Bar")->fillAmount(); }

  TestEngine t;
};

TEST_F(SeasonLoadingTest, TheBarFillsOverTheWaitAndGoesWithTheScreen) {
  Tap(std::string(kTrack) + "/Box/Season1");
  ASSERT_TRUE(Shown("/Canvas/LoadingScreen"));
  ASSERT_TRUE(Shown("/Canvas/LoadingScreen/Bar"));
  t.RunSeconds(1.0);
  const float early = Filled();
  t.RunSeconds(1.0);
  EXPECT_GT(early, 0.2f);
  EXPECT_GT(Filled(), early);
  EXPECT_LT(Filled(), 1.0f);
  t.RunSeconds(1.2);
  EXPECT_FALSE(Shown("/Canvas/LoadingScreen"));
  EXPECT_TRUE(Shown(kTrack));
  // The menu's other loading (a level chosen) shows no season bar.
  t.Find("/Canvas/LoadingScreen")->SetActive(true);
  EXPECT_FALSE(Shown("/Canvas/LoadingScreen/Bar"));
}

TEST_F(SeasonLoadingTest, ATapOnTheLoadingScreenReachesThePanelAfterIt) {
  Tap(std::string(kTrack) + "/Box/Season1");
  t.RunSeconds(1.0);
  // BACK, pressed where it is while the screen still covers it.
  Tap(std::string(kTrack) + "/Box/BackToBus");
  EXPECT_TRUE(Shown(kTrack));
  t.RunSeconds(2.5);
  EXPECT_FALSE(Shown("/Canvas/LoadingScreen"));
  EXPECT_FALSE(Shown(kTrack));
  EXPECT_TRUE(Shown("/Canvas/BusPanel"));
}

TEST_F(SeasonLoadingTest, WithoutATapThePanelStaysAsItWas) {
  Tap(std::string(kTrack) + "/Box/Season0");
  t.RunSeconds(3.5);
  EXPECT_FALSE(Shown("/Canvas/LoadingScreen"));
  EXPECT_TRUE(Shown(kTrack));
  EXPECT_FALSE(Shown("/Canvas/BusPanel"));
}

}  // namespace
}  // namespace hb::test
