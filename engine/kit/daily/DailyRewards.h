// A daily-reward calendar: a table of daily prizes claimed one a day, on the
// device's calendar time. The claim time is stored, so the wait survives a
// restart; a clock turned back only makes the wait longer, so no prize is
// paid twice. A claim stores the prize under "MyReward", runs `onClaim` once
// (the game wires its cash update there) and hides the window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/ui/UiEvent.h"

namespace hb {

class Button;
class Text;

class DailyRewards : public Component {
  HB_COMPONENT(DailyRewards)
 public:
  static constexpr const char* kMyReward = "MyReward";

  std::vector<int> prizes{50, 100, 150, 200, 250, 300, 500};  // day 1 first
  int claimIntervalSeconds = 24 * 60 * 60;
  std::string keyPrefix = "DailyReward";  // its own keys: prefix + "Day", prefix + "LastClaim"
  Ref<GameObject> window;                 // hidden after a claim
  Ref<Button> claimButton;
  Ref<Text> statusText;                   // the day's prize, or the time to wait
  std::vector<Ref<Text>> dayLabels;       // one per day: "DAY n" and its prize
  std::vector<Ref<GameObject>> dayClaimed;  // one per day: shown once that day is claimed
  UiEvent onClaim;

  void Claim();
  void Refresh();
  void Close();

  // The day (0-based) whose prize is next, and whether it can be claimed now.
  int NextDay() const;
  bool CanClaim() const;
  // Seconds until the next claim; 0 when it can be claimed.
  int64_t SecondsToWait() const;

  void OnEnable() override;
  void Update() override;

 private:
  std::string Key(const char* what) const { return keyPrefix + what; }
  bool LastClaim(int64_t& at) const;
  int64_t Now() const;
  int64_t WaitFrom(bool hasLast, int64_t last) const;
  int64_t shownWait_ = -1;
  bool hasLast_ = false;  // the stored claim time as Refresh last read it
  int64_t last_ = 0;
  mutable bool reportedBehind_ = false;
};

}  // namespace hb
