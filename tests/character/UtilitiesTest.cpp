#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "character/FrameRateSetting.h"
#include "character/fps3.h"
#include "frontend/scriptToClose.h"
#include "character/vehicleResetMenu.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Sprite.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/CrossPromoClientController.h"
#include "support/TestEngine.h"

namespace hb {
namespace {

using test::TestEngine;

TEST(fps3, ShowsTheRateEverySixTenthsAndPauseWhenTimeStops) {
  TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects": [{"name": "Fps", "components": [{"type": "fps3",
    "fields": {"gui1": {"fontSize": 20}}}]}]})"));
  auto* f = t.Get<fps3>("/Fps");
  t.Frame();
  // The label stays empty at first because a reading follows a short wait; it is there by the end
  // of the next 0.11 s.
  EXPECT_EQ(f->label, "");
  t.RunSeconds(0.11);
  EXPECT_EQ(f->label, "FPS :60");
  EXPECT_NEAR(f->count, 60, 1e-2);
  // Drawn every frame in its rectangle, at depth 2.
  GuiService* gui = t.engine().Get<GuiService>();
  // Many frames have been drawn by now and there is still one label, so the service holds the
  // current frame's labels and does not pile them up.
  ASSERT_EQ(gui->count(), 1u);
  EXPECT_EQ(gui->labels()[0].text, "FPS :60");
  EXPECT_EQ(gui->labels()[0].rect.y, 40);
  EXPECT_EQ(gui->labels()[0].rect.width, 100);
  EXPECT_EQ(gui->labels()[0].style.fontSize, 20);
  EXPECT_EQ(gui->labels()[0].depth, 2);

  // The next reading comes 0.6 s later, at the rate of that frame.
  t.RunSeconds(0.5, 1.0 / 30);
  // Only 0.5 s have passed, so the old text stands although frames now take twice as long. The
  // 0.15 s below bring the next reading, 1 / (1/30) = 30.
  EXPECT_EQ(f->label, "FPS :60");
  t.RunSeconds(0.15, 1.0 / 30);
  EXPECT_EQ(f->label, "FPS :30");

  Time::SetTimeScale(0);  // paused mid-wait
  t.Frame();
  // The pause shows on the very next frame, without waiting for the running interval to end.
  EXPECT_EQ(f->label, "Pause");
  t.RunSeconds(3);
  EXPECT_EQ(f->label, "Pause");
  EXPECT_EQ(gui->labels()[0].text, "Pause");
  Time::SetTimeScale(1);
  // Longer than the 0.6 s between readings, so a fresh one is certain to replace the pause text.
  t.RunSeconds(0.7);
  EXPECT_EQ(f->label, "FPS :60");
}

TEST(Utilities, SpinResetZoneAndFrameRateTarget) {
  TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects": [
    {"name": "Spin", "components": [{"type": "objectrotate"}, {"type": "targetFrameRate"}]},
    {"name": "Back", "transform": {"position": [3, 0, 4]}},
    {"name": "Edge", "transform": {"position": [100, 0, 0]}, "components": [
      {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [4, 4, 4]}},
      {"type": "vResetPos", "fields": {"startPos": "/Back"}}]},
    {"name": "Cart", "tag": "Untagged", "transform": {"position": [50, 0, 0], "rotation": [0, 30, 0]}, "components": [
      {"type": "BoxCollider"}, {"type": "Rigidbody", "fields": {"isKinematic": true}}]}
  ]})"));
  Time::SetTimeScale(0.5f);
  t.Frame();
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);  // the spinner runs time normally
  EXPECT_EQ(Application::targetFrameRate(), 300);
  t.Frames(9);
  Vector3 f = t.Find("/Spin")->transform()->forward();
  EXPECT_NEAR(std::atan2(f.x, f.z) * math::kRad2Deg, 50, 1e-3);  // 10 frames × 5°

  // Any collider entering the zone goes back; it keeps facing as it was.
  t.Find("/Cart")->transform()->SetPosition({100, 0, 0});
  t.Frames(3, 0.02);
  Transform* cart = t.Find("/Cart")->transform();
  EXPECT_NEAR(glm::length(cart->position() - Vector3(3, 0, 4)), 0, 1e-4);
  EXPECT_NEAR(cart->eulerAngles().y, 30, 1e-3);

  // The frame rate goes with the object that asked for it.
  t.engine().world().Destroy(t.Find("/Spin"));
  t.Frame();
  EXPECT_EQ(Application::targetFrameRate(), -1);
}

TEST(Utilities, MenuElementReturnsHomeAndHidesWithItsPanel) {
  TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects": [{"name": "Panel"},
    {"name": "Car", "transform": {"position": [1, 2, 3]}, "components": [
      {"type": "vehicleResetMenu", "fields": {"vehicleSelec": "/Panel"}}]},
    {"name": "Loose", "components": [{"type": "vehicleResetMenu"}]}]})"));
  GameObject* car = t.Find("/Car");
  // The home position has been recorded by the end of this frame, so it has to run before the car
  // is moved away.
  t.Frame();
  car->transform()->SetLocalPosition({9, 9, 9});
  car->SetActive(false);
  Time::SetTimeScale(0);
  // Switching the object on does the reset at once: position and time scale are checked with no
  // frame in between.
  car->SetActive(true);
  EXPECT_EQ(car->transform()->localPosition(), Vector3(1, 2, 3));
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  // The car hides itself when it finds its panel inactive, which takes a frame. Loose names no
  // panel and must stay visible.
  t.Find("/Panel")->SetActive(false);
  t.Frame();
  EXPECT_FALSE(car->activeSelf());
  EXPECT_TRUE(t.Find("/Loose")->activeSelf());  // no panel to follow
}

TEST(Utilities, TestSwitchStoresItsLevelOnlyWhenOn) {
  std::string dir = testing::TempDir() + "/hb_testscripttemp";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  TestEngine t(test::TestConfig(dir));
  ASSERT_TRUE(t.Load(R"({"objects": [
    {"name": "Off", "components": [{"type": "TestScriptTemp", "fields": {"tempLevelNum": 4}}]}]})"));
  t.Frame();
  // The fallback of -1 comes back only when the key is missing, so this tells a level that was
  // never stored from any stored one.
  EXPECT_EQ(PlayerPrefs::GetInt("Level_Num", -1), -1);
  ASSERT_TRUE(t.Load(R"({"objects": [
    {"name": "On", "components": [{"type": "TestScriptTemp", "fields": {"tempLevelNum": 7, "isTemp": true}}]}]})"));
  t.Frame();
  EXPECT_EQ(PlayerPrefs::GetInt("Level_Num", -1), 7);
}

// A panel that closes itself, with the cash overlay open and the promotion
// icon, in a scene called `name`.
std::string ClosingScene() {
  return R"({"objects": [
    {"name": "Cash", "components": [{"type": "cashBundlesManager", "fields": {"canvasGameobject": "/Overlay"}}]},
    {"name": "Overlay"},
    {"name": "CrossPromo", "components": [{"type": "CrossPromoClientController", "fields": {
      "_CrossPromoPannel": "/IconPanel", "_crossPromoModel": [
        {"_screenName": "MainMenu", "hideButtonShowstatus": "YES", "iconPosition": [10, 20, 0], "iconSize": [80, 80]}]}}]},
    {"name": "IconPanel"},
    {"name": "Popup", "components": [{"type": "scriptToClose"}]}]})";
}

// Runs the closing scene under a chosen name, because the popup's behaviour depends on which scene
// is loaded. The scene file is written first and its directory set in the configuration before the
// engine is built; that is why the engine sits behind a pointer instead of being a plain member.
struct ClosingRig {
  std::string dir = testing::TempDir() + "/hb_closing";
  std::unique_ptr<TestEngine> t;
  explicit ClosingRig(const std::string& sceneName) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/" + sceneName + ".json") << ClosingScene();
    EngineConfig cfg = test::TestConfig();
    cfg.sceneDirs = {dir};
    t = std::make_unique<TestEngine>(cfg);
    SceneManager::LoadScene(sceneName);
    t->Frame();
    t->Frame();
  }
  // The icon is hidden by scale and not by deactivation: 0 means hidden and 1 means shown.
  float iconScale() { return t->Find("/IconPanel")->transform()->localScale().x; }
};

TEST(scriptToClose, ClosesAfterItsTimeAndShowsTheIconOnlyInTheMainMenu) {
  for (const char* scene : {"MainMenu", "VehicleSelection"}) {
    ClosingRig r(scene);
    GameObject* popup = r.t->Find("/Popup");
    ASSERT_TRUE(popup) << scene;
    EXPECT_EQ(r.iconScale(), 0);  // hidden as it opened
    // The popup is still open after 2.4 s and closed after another 0.15 s, so the two checks
    // bracket its closing time from both sides.
    r.t->RunSeconds(2.4);
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_TRUE(r.t->Find("/Overlay")->activeSelf());
    r.t->RunSeconds(0.15);
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_FALSE(r.t->Find("/Overlay")->activeSelf());
    // The overlay closes in both scenes, but the icon returns only in the main menu and stays at
    // scale 0 elsewhere.
    EXPECT_EQ(r.iconScale(), std::string(scene) == "MainMenu" ? 1 : 0) << scene;
  }
}

TEST(Jugar, ShowsTheStoredCashOnTheMenuAndKeepsTheIconHidden) {
  std::string dir = testing::TempDir() + "/hb_jugar";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  TestEngine t(test::TestConfig(dir));
  // Stored after the engine has been set up with its directory and before the scene loads, so the
  // menu finds the amount when it starts.
  PlayerPrefs::SetInt("PlayerCash", 1234);
  ASSERT_TRUE(t.Load(R"({"objects": [
    {"name": "Coins", "components": [{"type": "Text", "fields": {"text": "0"}}]},
    {"name": "IconPanel"},
    {"name": "CrossPromo", "components": [{"type": "CrossPromoClientController", "fields": {
      "_CrossPromoPannel": "/IconPanel", "_crossPromoModel": [
        {"_screenName": "MainMenu", "hideButtonShowstatus": "YES", "iconPosition": [0, 0, 0], "iconSize": [80, 80]}]}}]},
    {"name": "Menu", "components": [{"type": "Jugar"}, {"type": "SharedContent", "fields": {"coins": "/Coins"}}]}]})"));
  t.Frame();
  EXPECT_EQ(t.Get<Text>("/Coins")->text, "1234");
  // Asks for the icon after the menu has opened. It has to be hidden again one frame later, so
  // hiding it once at the start would not be enough.
  CrossPromoClientController::Instance()->ShowIcons(ScreeName::MainMenu);
  t.Frame();
  EXPECT_EQ(t.Find("/IconPanel")->transform()->localScale().x, 0);
}

TEST(FrameRateSetting, SettingsSwitchFlipsTheStoredChoiceAndTheMissionFollowsIt) {
  std::string dir = testing::TempDir() + "/hb_fpsswitch";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string menu = R"({"objects": [{"name": "Indicator", "components": [{"type": "Image"}]},
    {"name": "Switch", "components": [{"type": "FrameRateSetting", "fields": {"indicator": "/Indicator",
      "onSprite": "textures/ui_disc.png", "offSprite": "textures/ui_ring.png"}}]}]})";
  // Here the component has a label and no indicator, so it shows or hides the meter; in the menu
  // scene it drives the indicator's sprite instead.
  const std::string mission = R"({"objects": [{"name": "Panel", "components": [
    {"type": "FrameRateSetting", "fields": {"label": "/Panel/Meter"}}],
    "children": [{"name": "Meter", "components": [{"type": "fps3"}]}]}]})";
  {
    // Each block has its own engine, destroyed at the closing brace before the next one is built.
    // The choice can reach the last block only through what was stored in `dir`.
    TestEngine t(test::TestConfig(dir));
    ASSERT_TRUE(t.Load(mission));
    t.Frame();
    EXPECT_FALSE(t.Find("/Panel/Meter")->activeSelf());  // off until asked for
  }
  {
    TestEngine t(test::TestConfig(dir));
    ASSERT_TRUE(t.Load(menu));
    t.Frame();
    auto* img = t.Get<Image>("/Indicator");
    ASSERT_TRUE(img->overrideSprite);
    EXPECT_EQ(img->overrideSprite->texture->path, "textures/ui_ring.png");
    t.Get<FrameRateSetting>("/Switch")->Toggle();
    // The sprite changes within the call to Toggle, before another frame runs, and the stored
    // value goes from missing to 1.
    EXPECT_EQ(img->overrideSprite->texture->path, "textures/ui_disc.png");
    EXPECT_EQ(PlayerPrefs::GetInt("ShowFPS", 0), 1);
  }
  {
    TestEngine t(test::TestConfig(dir));
    ASSERT_TRUE(t.Load(mission));
    t.Frame();
    EXPECT_TRUE(t.Find("/Panel/Meter")->activeSelf());
  }
}

}  // namespace
}  // namespace hb
