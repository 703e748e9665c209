// What the daily-reward popup shows: the day tiles with the prize on offer
// lit, the day's prize or the time to wait, and a notice after a claim. The
// calendar (engine/kit/daily) keeps the days and pays; this only draws them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace hb {

class DailyRewards;
class Image;
class Text;

class DailyRewardView : public Component {
  HB_COMPONENT(DailyRewardView)
 public:
  Ref<DailyRewards> calendar;
  std::vector<Ref<Image>> tiles;  // one per day, day 1 first
  std::vector<Ref<Text>> labels;  // one per day: "DAY n" and its prize
  Ref<Text> statusText;           // the prize on offer, or the time to wait
  Color tileColor{0.3f, 0.2f, 0.1f, 1};
  Color offerColor{0.85f, 0.6f, 0.12f, 1};  // the tile of the prize on offer
  std::string cashFormat = "{##}";
  Ref<GameObject> claimedNotice;  // shown after a claim
  Ref<Text> claimedText;

  void Refresh();
  // Wired to the calendar's claim, after the cash is credited.
  void ShowClaimed();
  void HideClaimed();

  void OnEnable() override;
  void Update() override;

 private:
  int shownDay_ = -1;
  long long shownWait_ = -1;
};

}  // namespace hb
