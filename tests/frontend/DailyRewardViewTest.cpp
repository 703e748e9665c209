#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/kit/daily/DailyRewards.h"
#include "engine/kit/daily/WallClock.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/DailyRewardView.h"
#include "support/TestEngine.h"

namespace hb {
namespace {

constexpr int64_t kDay = 24 * 60 * 60;
constexpr int64_t kStart = 1798761600;  // a fixed morning, so runs agree

// The calendar pays; the view draws three tiles, the status and the notice.
const std::string kScene = R"({"objects": [
  {"name": "Popup", "children": [
    {"name": "Window", "components": [
      {"type": "DailyRewards", "fields": {"prizes": [50, 100, 500], "window": "/Popup/Window",
        "claimButton": "/Popup/Window/Claim#Button", "dayClaimed": ["/Popup/Window/D0/M", "/Popup/Window/D1/M"],
        "onClaim": [{"target": "/Popup/Window#DailyRewardView", "method": "ShowClaimed"}]}},
      {"type": "DailyRewardView", "fields": {"calendar": "/Popup/Window#DailyRewards",
        "tiles": ["/Popup/Window/D0#Image", "/Popup/Window/D1#Image", "/Popup/Window/D2#Image"],
        "labels": ["/Popup/Window/D0/L#Text", "/Popup/Window/D1/L#Text", "/Popup/Window/D2/L#Text"],
        "statusText": "/Popup/Window/Status#Text", "tileColor": [0, 0, 0, 1], "offerColor": [1, 1, 0, 1],
        "cashFormat": "{##}$", "claimedNotice": "/Popup/Claimed", "claimedText": "/Popup/Claimed/Text#Text"}}],
     "children": [
       {"name": "Claim", "components": [{"type": "Button"}]},
       {"name": "Status", "components": [{"type": "Text"}]},
       {"name": "D0", "components": [{"type": "Image"}], "children": [
         {"name": "L", "components": [{"type": "Text"}]}, {"name": "M", "active": false}]},
       {"name": "D1", "components": [{"type": "Image"}], "children": [
         {"name": "L", "components": [{"type": "Text"}]}, {"name": "M", "active": false}]},
       {"name": "D2", "components": [{"type": "Image"}], "children": [
         {"name": "L", "components": [{"type": "Text"}]}]}]},
    {"name": "Claimed", "active": false, "children": [{"name": "Text", "components": [{"type": "Text"}]}]}]}
]})";

struct Popup {
  test::TestEngine t;
  Popup() {
    t.engine().Get<WallClock>()->Set(kStart);
    std::string err;
    EXPECT_TRUE(t.Load(kScene, &err)) << err;
    t.Frame();
  }
  // Which tiles are lit, as "x.." for the first one.
  std::string Lit() {
    std::string out;
    for (int i = 0; i < 3; ++i)
      out += t.Get<Image>("/Popup/Window/D" + std::to_string(i))->color == Color(1, 1, 0, 1) ? 'x' : '.';
    return out;
  }
  std::string Text(const std::string& path) { return t.Get<hb::Text>(path)->text; }
  void Claim() { t.Get<DailyRewards>("/Popup/Window")->Claim(); }
  void Open() {
    t.Find("/Popup/Window")->SetActive(true);
    t.Frame();
  }
  void Wait(int64_t seconds) {
    t.engine().Get<WallClock>()->Advance(seconds);
    t.Frame();
  }
};

// A first visit lights day 1 (not the big last day); each claim confirms
// the day and the prize and moves the light on; after the last day the
// light goes back to day 1.
TEST(DailyRewardView, LightsThePrizeOnOfferAndConfirmsEachClaim) {
  Popup p;
  EXPECT_EQ(p.Lit(), "x..");
  EXPECT_EQ(p.Text("/Popup/Window/D2/L"), "DAY 3\n500$");
  EXPECT_EQ(p.Text("/Popup/Window/Status"), "TODAY: DAY 1, 50$");
  const char* lit[] = {".x.", "..x", "x.."};
  const char* claimed[] = {"DAY 1 CLAIMED\n+50$", "DAY 2 CLAIMED\n+100$", "DAY 3 CLAIMED\n+500$"};
  for (int day = 0; day < 3; ++day) {
    p.Claim();
    EXPECT_TRUE(p.t.Find("/Popup/Claimed")->activeSelf()) << day;
    EXPECT_EQ(p.Text("/Popup/Claimed/Text"), claimed[day]);
    EXPECT_FALSE(p.t.Find("/Popup/Window")->activeSelf()) << day;
    p.t.Get<DailyRewardView>("/Popup/Window")->HideClaimed();
    EXPECT_FALSE(p.t.Find("/Popup/Claimed")->activeSelf()) << day;
    p.Open();
    EXPECT_EQ(p.Lit(), lit[day]) << day;
    EXPECT_EQ(p.Text("/Popup/Window/Status"), "NEXT PRIZE IN 24:00:00") << day;
    p.Wait(kDay - 61);
    EXPECT_EQ(p.Text("/Popup/Window/Status"), "NEXT PRIZE IN 00:01:01") << day;
    p.Wait(61);
  }
  EXPECT_EQ(p.Text("/Popup/Window/Status"), "TODAY: DAY 1, 50$");
}

}  // namespace
}  // namespace hb
