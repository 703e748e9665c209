#include <stb/stb_image_write.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "services/CrossPromoBanner.h"
#include "services/CrossPromoClientController.h"
#include "services/CrossPromoInterstitial.h"
#include "services/CrossPromotionServerController.h"
#include "support/LocalHttpServer.h"
#include "support/PictureMaker.h"
#include "tests/services/ServicesFixture.h"

namespace hb::test {
namespace {

// Makes an 8 by 8 picture of one grey in memory. The stb writers may hand over their output in
// several pieces, so the sink appends each to out. The last arguments differ in meaning: 90 is the
// JPEG quality, while 8 * 3 = 24 is the length of a PNG row in bytes.
std::string EncodePicture(bool jpeg) {
  std::vector<unsigned char> px(8 * 8 * 3, 200);
  std::string out;
  auto sink = [](void* ctx, void* data, int size) {
    static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (jpeg) stbi_write_jpg_to_func(sink, &out, 8, 8, 3, px.data(), 90);
  else stbi_write_png_to_func(sink, &out, 8, 8, 3, px.data(), 8 * 3);
  return out;
}

// Starts with a comma because it is appended to the scene's own objects. References have the form
// path#Component. Start() looks for the server controller's entry by its exact text, so that entry
// must keep its spelling.
constexpr const char* kPromoObjects = R"(,
  {"name":"CrossPromo","components":[{"type":"CrossPromotionServerController"},
     {"type":"CrossPromoInterstitial","fields":{"_interstitialPanel":"/InterPanel","_adImage":"/InterPanel#Image"}},
     {"type":"CrossPromoClientController","fields":{"_crossPromoBtn":"/IconPanel/IconButton#Button","_Bagde":"/IconPanel/Badge#Image",
        "_CrossPromoPannel":"/IconPanel","_hideButton":"/IconPanel/Close","_crossPromoModel":[
          {"_screenName":"MainMenu","hideButtonShowstatus":"YES","iconPosition":[10,20,0],"iconSize":[80,80]},
          {"_screenName":"Loading","hideButtonShowstatus":"NO","iconPosition":[-150,40,0],"iconSize":[120,90]},
          {"_screenName":"GamePlay","hideButtonShowstatus":"YES","iconPosition":[0,0,0],"iconSize":[60,60]},
          {"_screenName":"ItemSelection","hideButtonShowstatus":"YES","iconPosition":[5,5,0],"iconSize":[70,70]}]}},
     {"type":"CrossPromoBanner","fields":{"_crossPromoBtn":"/BannerPanel/BannerButton#Button","_CrossPromoPannel":"/BannerPanel"}}]},
  {"name":"InterPanel","active":false,"components":[{"type":"Image"}]},
  {"name":"IconPanel","children":[{"name":"IconButton","components":[{"type":"Button"},{"type":"Image"}]},
     {"name":"Badge","components":[{"type":"Image"}]},{"name":"Close"}]},
  {"name":"BannerPanel","children":[{"name":"BannerButton","components":[{"type":"Button"},{"type":"Image"}]}]})";

class CrossPromotionTest : public ServicesTest {
 protected:
  // What the server answers; set before Start().
  std::string groupAnswer = "Group2";
  std::string switchAnswer = "1";
  std::string moreApps =
      R"({"Group1": ["com.nobody"], "Group2": ["com.hoofbeat.game", "com.alpha", "com.beta", "com.gamma"]})";
  std::set<std::string> brokenPictures;  // request paths answered with 404
  std::set<std::string> corruptPictures;  // request paths answered with bytes that are no picture
  std::map<std::string, std::string> pictures;  // request paths answered with these bytes
  std::string serverFields;  // designer fields of the server controller, as JSON members

  void Start() {
    server_.Get("/AdsMediation/(.*)", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"OrtoLogs": true, "AllEnabled": false})", "application/json");
    });
    server_.Get("/CrossPromotion/GroupsController.php", [this](const httplib::Request& req, httplib::Response& res) {
      Note(req.path + "?" + req.get_param_value("unique_identifier"));
      res.set_content(groupAnswer, "text/plain");
    });
    server_.Get("/CrossPromotion/EnableController.php", [this](const httplib::Request& req, httplib::Response& res) {
      Note(req.path);
      res.set_content(switchAnswer, "text/plain");
    });
    server_.Get("/CrossPromotion/MoreApps.json", [this](const httplib::Request& req, httplib::Response& res) {
      Note(req.path);
      res.set_content(moreApps, "application/json");
    });
    server_.Get("/CrossPromotion/(Icons|Interstitials|Banner)/(.*)", [this](const httplib::Request& req,
                                                                             httplib::Response& res) {
      Note(req.path);
      if (brokenPictures.count(req.path)) {
        res.status = 404;
        return;
      }
      if (corruptPictures.count(req.path)) return res.set_content("not a picture", "image/png");
      if (auto it = pictures.find(req.path); it != pictures.end()) return res.set_content(it->second, "image/jpeg");
      bool jpeg = req.path.ends_with(".jpg");
      res.set_content(jpeg ? jpg_ : png_, jpeg ? "image/jpeg" : "image/png");
    });
    server_.Start();
    PointAt(server_.Url("/"));
    ServicesScene scene;
    scene.extraObjects = kPromoObjects;
    if (!serverFields.empty()) {
      const std::string plain = R"({"type":"CrossPromotionServerController"})";
      scene.extraObjects.replace(scene.extraObjects.find(plain), plain.size(),
                                 R"({"type":"CrossPromotionServerController","fields":{)" + serverFields + "}}");
    }
    scene_ = scene;
    LoadScene(scene);
    t.Frame();
  }
  // The same scene loaded again: its own promotion object wakes beside the
  // one that survived from the first load.
  void LoadAgain() {
    LoadScene(scene_);
    t.Frame();
  }
  ServicesScene scene_;
  void Note(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    paths_.push_back(path);
  }
  std::vector<std::string> Paths() {
    std::lock_guard<std::mutex> lock(mutex_);
    return paths_;
  }
  // Frames on real time until `done` holds (the downloads run on worker threads).
  bool PumpUntil(const std::function<bool()>& done, double seconds = 5) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      t.Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }

  // Looked up afresh on each call, so no pointer is kept across a scene reload.
  CrossPromoInterstitial* inter() { return t.Get<CrossPromoInterstitial>("/CrossPromo"); }
  CrossPromoClientController* icons() { return t.Get<CrossPromoClientController>("/CrossPromo"); }
  CrossPromoBanner* banner() { return t.Get<CrossPromoBanner>("/CrossPromo"); }

  std::mutex mutex_;
  std::vector<std::string> paths_;
  // Encoded once for each test; the handlers only read them.
  std::string png_ = EncodePicture(false), jpg_ = EncodePicture(true);
  // Last, so it stops before the members its handlers write to are gone.
  LocalHttpServer server_;
};

// Three of the four names in Group2 are promoted, because this game's own is left out. The first
// three requests come in a fixed order, since each step depends on the answer before it.
TEST_F(CrossPromotionTest, GroupAnswerPicksTheListAndSkipsThisGame) {
  Start();
  // The three kinds of picture arrive independently, so the test waits for all of them.
  ASSERT_TRUE(PumpUntil([&] { return inter()->isLoaded() && !icons()->currentPackage.empty() &&
                                     !banner()->currentPackage.empty(); }))
      << AllLog();
  std::vector<std::string> paths = Paths();
  ASSERT_GE(paths.size(), 3u);
  EXPECT_EQ(paths[0], "/CrossPromotion/GroupsController.php?com.hoofbeat.game");
  EXPECT_EQ(paths[1], "/CrossPromotion/EnableController.php");
  EXPECT_EQ(paths[2], "/CrossPromotion/MoreApps.json");
  EXPECT_FALSE(Logged("For Package .... com.hoofbeat.game"));
  EXPECT_FALSE(Logged("com.nobody"));
  EXPECT_TRUE(Logged("icon Loading start For Package .... com.alpha"));
  EXPECT_TRUE(Logged("interstitial Loading start For Package .... com.gamma"));
  EXPECT_TRUE(Logged("Banner Loading start For Package .... com.beta"));
  EXPECT_TRUE(Logged("OrtoLogsManager: CrossPromoClientController: onCrossPromoIconLoaded"));
  EXPECT_TRUE(Logged("OrtoLogsManager: CrossPromoBanner: onCrossPromoBannerLoaded"));

  EXPECT_EQ(inter()->_crossPromoAppsData.size(), 3u);
  // Three apps, each offered twice: 3 * 2 = 6.
  EXPECT_EQ(inter()->maxCount, 6);
  EXPECT_EQ(inter()->currentPackage, "com.alpha");
  EXPECT_EQ(inter()->currentURL, "market://details?id=com.alpha");
  auto* picture = t.Find("/InterPanel")->GetComponent<Image>()->sprite.get();
  ASSERT_NE(picture, nullptr);
  // The served file is 8 by 8, so the size of 100 by 100 is set by the game and not read from the
  // picture.
  EXPECT_EQ(picture->texture->width, 100);
  EXPECT_EQ(picture->texture->height, 100);
  EXPECT_EQ(picture->pivot, Vector2(0.5f, 0.5f));
  // The icon rotation started: panel active, images on, first icon shown.
  EXPECT_TRUE(t.Find("/IconPanel")->activeSelf());
  EXPECT_TRUE(t.Find("/IconPanel/IconButton")->GetComponent<Image>()->enabled());
  EXPECT_EQ(icons()->currentPackage, "com.alpha");
}

// Every reload of a scene that carries its own services must not query the
// publisher's server again while the surviving controller lives.
TEST_F(CrossPromotionTest, AScenesOwnCopyDownloadsNothingWhileTheSurvivingOneLives) {
  Start();
  // Matches by prefix, because the noted path also carries the identifier.
  auto groupQueries = [&] {
    int n = 0;
    for (const std::string& p : Paths()) n += p.starts_with("/CrossPromotion/GroupsController.php");
    return n;
  };
  ASSERT_TRUE(PumpUntil([&] { return inter()->isLoaded(); })) << AllLog();
  for (int reload = 0; reload < 3; ++reload) LoadAgain();
  // A condition that stays false turns this into a plain 0.3 s of frames, time enough for an
  // unwanted second query to reach the server.
  PumpUntil([] { return false; }, 0.3);
  EXPECT_EQ(groupQueries(), 1);
  EXPECT_TRUE(Logged("no second download"));
  // The copies are gone; the survivor still serves the scene.
  EXPECT_TRUE(inter()->isLoaded());
}

// The fields replace the list's file name and the banner's folder and extension. A banner's path
// is built as folder, package name, extension: "Wide/" + "com.alpha" + ".png". The extra routes
// are added first because Start() starts the server.
TEST_F(CrossPromotionTest, ServerFileNamesAreDesignerFields) {
  serverFields = R"("packagesURL":"Promo.json","BannerURL":"Wide/","BannerExtention":".png")";
  server_.Get("/CrossPromotion/Promo.json", [this](const httplib::Request& req, httplib::Response& res) {
    Note(req.path);
    res.set_content(R"({"Group2": ["com.alpha"]})", "application/json");
  });
  server_.Get("/CrossPromotion/Wide/(.*)", [this](const httplib::Request& req, httplib::Response& res) {
    Note(req.path);
    res.set_content(png_, "image/png");
  });
  Start();
  // A failed ASSERT inside a helper leaves only that helper, so the test has to stop itself here.
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(PumpUntil([&] { return !banner()->currentPackage.empty(); })) << AllLog();
  std::vector<std::string> paths = Paths();
  auto seen = [&](const std::string& p) { return std::find(paths.begin(), paths.end(), p) != paths.end(); };
  EXPECT_TRUE(seen("/CrossPromotion/Promo.json"));
  EXPECT_FALSE(seen("/CrossPromotion/MoreApps.json"));
  EXPECT_TRUE(seen("/CrossPromotion/Wide/com.alpha.png"));
  EXPECT_EQ(banner()->currentPackage, "com.alpha");
}

// The switch is asked after the group, so two requests are made and the list is not fetched.
TEST_F(CrossPromotionTest, SwitchOffLoadsNothing) {
  switchAnswer = "0";
  Start();
  ASSERT_TRUE(PumpUntil([&] { return Logged("Cross Promotion Is Disabled From Server Side"); })) << AllLog();
  // A few more frames, so that a request made in spite of the switch would be noticed.
  t.Frames(5);
  EXPECT_EQ(Paths().size(), 2u);  // group and switch, no list
  EXPECT_FALSE(inter()->isLoaded());
  EXPECT_FALSE(t.Find("/IconPanel")->activeSelf());
}

// The answer names no group, so it is reported as an error. The request count stops at 2, as it
// does with the switch off, so no list is fetched.
TEST_F(CrossPromotionTest, WrongGroupAnswerIsAMismatch) {
  groupAnswer = "<html>oops</html>";
  Start();
  ASSERT_TRUE(PumpUntil([&] { return LoggedError("Package name missmatch"); })) << AllLog();
  EXPECT_EQ(Paths().size(), 2u);
}

// Shows and hides the interstitial until it reports nothing loaded. Two rounds through three games
// give six showings in list order, after which a further request opens nothing.
TEST_F(CrossPromotionTest, ThreeGamesAreOfferedSixTimesInTurn) {
  Start();
  ASSERT_TRUE(PumpUntil([&] { return inter()->isLoaded(); })) << AllLog();
  std::vector<std::string> shown;
  // The limit of 10 ends the loop if the interstitial stays loaded; the comparison below then
  // fails instead of the test hanging.
  while (inter()->isLoaded() && shown.size() < 10) {
    inter()->showInterstitial();
    EXPECT_TRUE(t.Find("/InterPanel")->activeSelf());
    // Read between showing and hiding, so it names the game actually on the panel.
    shown.push_back(inter()->currentPackage);
    inter()->hideInterstitial();
    EXPECT_FALSE(t.Find("/InterPanel")->activeSelf());
  }
  const std::vector<std::string> expected{"com.alpha", "com.beta", "com.gamma", "com.alpha", "com.beta", "com.gamma"};
  EXPECT_EQ(shown, expected);
  inter()->showInterstitial();  // no longer loaded: nothing opens
  EXPECT_FALSE(t.Find("/InterPanel")->activeSelf());
}

// com.beta fails in two ways: its icon is missing with a 404, and its interstitial arrives but
// cannot be decoded. Each failure is logged and drops only that picture, so the interstitial keeps
// com.alpha and com.gamma, in that order.
TEST_F(CrossPromotionTest, FailingPicturesAreSkippedWithTheirErrors) {
  brokenPictures = {"/CrossPromotion/Icons/com.beta.png"};
  corruptPictures = {"/CrossPromotion/Interstitials/com.beta.jpg"};
  Start();
  ASSERT_TRUE(PumpUntil([&] { return inter()->isLoaded() && !icons()->currentPackage.empty() &&
                                     !banner()->currentPackage.empty(); }))
      << AllLog();
  EXPECT_TRUE(Logged("Load Cross Promo Icon Error: "));
  EXPECT_TRUE(Logged("LoadInterstitials: picture refused"));
  EXPECT_EQ(inter()->_crossPromoAppsData.size(), 2u);
  EXPECT_EQ(inter()->_crossPromoAppsData[1].packageName, "com.gamma");
}

// Pictures that cost far more to decode than to download are refused by the
// limits of a 100 x 100 display, each with its reason, and the others keep
// the server's order.
TEST_F(CrossPromotionTest, CostlyPicturesAreRefusedAndTheRestKeepTheirOrder) {
  pictures["/CrossPromotion/Icons/com.alpha.png"] = FlatPng(4096, 4096);
  pictures["/CrossPromotion/Interstitials/com.alpha.jpg"] = ProgressiveJpeg(2048, 2048, CrossPromotionServerController::kMaxPictureScans);
  pictures["/CrossPromotion/Interstitials/com.beta.jpg"] = ProgressiveJpeg(1024, 1024, 1000);
  pictures["/CrossPromotion/Banner/com.gamma.jpg"] = BaselineJpeg(1920, 1080);
  Start();
  ASSERT_TRUE(PumpUntil([&] { return inter()->isLoaded() && !icons()->currentPackage.empty() &&
                                     !banner()->currentPackage.empty(); }))
      << AllLog();
  EXPECT_TRUE(Logged("Load Cross Promo Icon Error: picture refused: image of 4096x4096 pixels exceeds the limit of "
                     "4194304 pixels"))
      << AllLog();
  EXPECT_TRUE(Logged("LoadInterstitials: picture refused: JPEG exceeds the limit of 64 scans")) << AllLog();
  ASSERT_EQ(inter()->_crossPromoAppsData.size(), 2u);
  EXPECT_EQ(inter()->_crossPromoAppsData[0].packageName, "com.alpha");
  EXPECT_EQ(inter()->_crossPromoAppsData[1].packageName, "com.gamma");
  for (const AppDetails& app : inter()->_crossPromoAppsData) {
    ASSERT_TRUE(app.icon && app.icon->texture);
    EXPECT_EQ(app.icon->texture->width, 100);
    EXPECT_EQ(app.icon->texture->height, 100);
  }
  EXPECT_EQ(icons()->currentPackage, "com.beta");
  EXPECT_EQ(banner()->currentPackage, "com.alpha");
}

// A name holding slashes must be treated as plain text, not as a path. In the store address each
// slash becomes %2F. The noted path shows plain slashes because httplib decodes a path before it
// matches the routes.
TEST_F(CrossPromotionTest, PackageNamesFromTheServerStayInsideTheirFolder) {
  moreApps = R"({"Group2": ["../../AdsMediation/x", "com.alpha"]})";
  Start();
  ASSERT_TRUE(PumpUntil([&] { return inter()->isLoaded(); })) << AllLog();
  std::vector<std::string> paths = Paths();
  EXPECT_NE(std::find(paths.begin(), paths.end(), "/CrossPromotion/Icons/../../AdsMediation/x.png"), paths.end())
      << "the name reaches the server as one segment of the icons folder";
  EXPECT_EQ(inter()->currentURL, "market://details?id=..%2F..%2FAdsMediation%2Fx");
}

// Stopping the game's time must not stop the rotation of icons and banners. Both have shown an app
// before the freeze, so a different package afterwards proves that each has moved on.
TEST_F(CrossPromotionTest, RotationsRunOnRealTimeWhileTheGameIsFrozen) {
  Start();
  ASSERT_TRUE(PumpUntil([&] { return !icons()->currentPackage.empty() && !banner()->currentPackage.empty(); }))
      << AllLog();
  Time::SetTimeScale(0);
  std::string icon = icons()->currentPackage, promo = banner()->currentPackage;
  t.RunSeconds(5.1);
  EXPECT_NE(icons()->currentPackage, icon);
  EXPECT_NE(banner()->currentPackage, promo);
  EXPECT_TRUE(t.Find("/BannerPanel")->activeSelf());
}

// No frame runs between a press and its check, so the rotation cannot change currentURL in
// between. The total of 2 shows that each press opens one address.
TEST_F(CrossPromotionTest, PressingTheIconOrTheBannerOpensTheAppShown) {
  Start();
  ASSERT_TRUE(PumpUntil([&] { return !icons()->currentPackage.empty() && !banner()->currentPackage.empty(); }))
      << AllLog();
  t.Get<Button>("/IconPanel/IconButton")->Press();
  EXPECT_TRUE(Logged("OpenURL: " + icons()->currentURL)) << AllLog();
  t.Get<Button>("/BannerPanel/BannerButton")->Press();
  EXPECT_TRUE(Logged("OpenURL: " + banner()->currentURL)) << AllLog();
  EXPECT_EQ(CountLogged("OpenURL: "), 2u);
}

// The panel is hidden by a scale of 0 while its object stays active. ShowIcons restores the scale
// and applies the layout stored for the screen: for Loading, position (-150, 40), size (120, 90),
// and no close button because its status is "NO".
TEST_F(CrossPromotionTest, IconLayoutFollowsTheScreen) {
  Start();
  GameObject* panel = t.Find("/IconPanel");
  EXPECT_EQ(panel->transform()->localScale().x, 0.0f);  // hidden until asked for
  icons()->ShowIcons(ScreeName::Loading);
  EXPECT_FALSE(t.Find("/IconPanel/Close")->activeSelf());
  EXPECT_EQ(panel->EnsureRect().anchoredPosition, Vector2(-150, 40));
  EXPECT_EQ(panel->EnsureRect().sizeDelta, Vector2(120, 90));
  EXPECT_EQ(panel->transform()->localScale().x, 1.0f);
  icons()->ShowIcons(ScreeName::MainMenu);
  EXPECT_TRUE(t.Find("/IconPanel/Close")->activeSelf());
  icons()->HideIcons();
  EXPECT_EQ(panel->transform()->localScale().x, 0.0f);
  // Only four screens have a layout, and 7 is not one of them, so the position (10, 20) left by
  // MainMenu stays in place.
  icons()->ShowIcons(static_cast<ScreeName>(7));  // no layout: only the scale changes
  EXPECT_EQ(panel->EnsureRect().anchoredPosition, Vector2(10, 20));
  EXPECT_EQ(panel->transform()->localScale().x, 1.0f);
}

// Menus may call these without checking for a controller: with none in the scene, nothing happens
// and nothing is logged.
TEST(CrossPromotionAbsentTest, IconCallsWithoutAControllerDoNothing) {
  TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects":[]})"));
  CrossPromoClientController::Instance()->ShowIcons(ScreeName::MainMenu);
  CrossPromoClientController::Instance()->HideIcons();
  CrossPromoClientController::Instance()->OnClick();
  CrossPromoBanner::Instance()->ShowCrossPromoBanner();
  EXPECT_FALSE(CrossPromoClientController::IsPresent());
  EXPECT_FALSE(CrossPromoBanner::IsPresent());
  EXPECT_TRUE(t.log().lines().empty());
}

}  // namespace
}  // namespace hb::test
