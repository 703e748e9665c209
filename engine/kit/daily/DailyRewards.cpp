#include "engine/core/ContentError.h"
#include "engine/core/TypeBuilder.h"
#include "engine/kit/daily/DailyRewards.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/kit/daily/WallClock.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace hb {

namespace {

// Epoch seconds outgrow the store's 32-bit integers in 2038: kept as text.
bool ParseSeconds(const std::string& s, int64_t& out) {
  // Eighteen digits stay below the int64_t limit of about 9.2e18, so the loop cannot overflow. A
  // sign or a space fails the parse, and `out` is then left untouched.
  if (s.empty() || s.size() > 18) return false;
  int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  return true;
}

// Hours do not wrap into days: 90061 seconds prints as 25:01:01.
std::string Clock(int64_t seconds) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return buf;
}

}  // namespace

int64_t DailyRewards::Now() const {
  WallClock* clock = WallClock::Of(engine());
  return clock ? clock->Now() : 0;
}

bool DailyRewards::LastClaim(int64_t& at) const {
  std::string key = Key("LastClaim");
  if (!PlayerPrefs::HasKey(key)) return false;
  if (ParseSeconds(PlayerPrefs::GetString(key), at)) return true;
  if (!reportedBehind_) HB_CONTENT_ERROR(key + " holds no claim time; the next prize is ready");
  reportedBehind_ = true;
  return false;
}

int DailyRewards::NextDay() const {
  if (prizes.empty()) return 0;
  int day = PlayerPrefs::GetInt(Key("Day"), 0);
  // A stored day outside the table restarts at 0, for instance a saved 6 after the table shrinks
  // to five prizes. Claim relies on this when it indexes `prizes`.
  return day >= 0 && day < static_cast<int>(prizes.size()) ? day : 0;
}

int64_t DailyRewards::SecondsToWait() const {
  int64_t last = 0;
  bool has = LastClaim(last);
  return WaitFrom(has, last);
}

int64_t DailyRewards::WaitFrom(bool hasLast, int64_t last) const {
  if (!hasLast) return 0;
  int64_t now = Now();
  // Update comes through here each frame, so the flag keeps this message from repeating.
  if (now < last && !reportedBehind_) {
    Log::Info("DailyRewards: the clock reads before the last claim; the next prize waits for it");
    reportedBehind_ = true;
  }
  // A negative interval counts as 0. With a last claim at 1000 and an interval of 86400, a clock
  // at 50000 leaves 37400 seconds, and one turned back to 400 leaves 87000.
  int64_t due = last + (claimIntervalSeconds > 0 ? claimIntervalSeconds : 0);
  return now >= due ? 0 : due - now;
}

bool DailyRewards::CanClaim() const { return !prizes.empty() && SecondsToWait() == 0; }

void DailyRewards::Claim() {
  if (prizes.empty()) {
    HB_CONTENT_ERROR("the prize table is empty");
    return;
  }
  if (!CanClaim()) {
    Log::Info("DailyRewards: no prize to claim yet");
    return Refresh();
  }
  int day = NextDay();
  int prize = prizes[static_cast<size_t>(day)];
  {
    // The day used up, the prize and whatever the game credits for it are
    // one change to the store: a crash never leaves a used day unpaid.
    PlayerPrefs::Batch together;
    // Stored before anyone hears of it: a second press finds it claimed.
    PlayerPrefs::SetString(Key("LastClaim"), std::to_string(Now()));
    PlayerPrefs::SetInt(Key("Day"), (day + 1) % static_cast<int>(prizes.size()));
    PlayerPrefs::SetInt(kMyReward, prize);
    Log::Info("DailyRewards: day " + std::to_string(day + 1) + " claimed, " + std::to_string(prize));
    Refresh();
    onClaim.Invoke();
  }
  Close();
}

void DailyRewards::Close() {
  if (GameObject* w = window.get()) w->SetActive(false);
}

void DailyRewards::Refresh() {
  const int next = NextDay();
  const bool ready = CanClaim();
  // After the last day the table starts again, so every mark clears.
  for (size_t i = 0; i < dayClaimed.size(); ++i)
    if (GameObject* mark = dayClaimed[i].get()) mark->SetActive(static_cast<int>(i) < next);
  // Stops at the shorter list, so spare labels keep their text.
  for (size_t i = 0; i < dayLabels.size() && i < prizes.size(); ++i)
    if (Text* t = dayLabels[i].get()) t->text = "DAY " + std::to_string(i + 1) + "\n" + std::to_string(prizes[i]);
  if (Button* b = claimButton.get()) b->SetInteractable(ready);
  hasLast_ = LastClaim(last_);
  int64_t wait = WaitFrom(hasLast_, last_);
  shownWait_ = wait;
  if (Text* t = statusText.get()) {
    if (prizes.empty()) t->text = "";
    else if (ready)
      t->text = "DAY " + std::to_string(next + 1) + ": " + std::to_string(prizes[static_cast<size_t>(next)]) + " CASH";
    else t->text = "NEXT PRIZE IN " + Clock(wait);
  }
}

void DailyRewards::OnEnable() { Refresh(); }

// Works from the claim time Refresh cached, without reading the store each frame. A claim time
// written by other code shows up only at the next Refresh.
void DailyRewards::Update() {
  // The countdown moves once a second; nothing to redo between.
  if (WaitFrom(hasLast_, last_) != shownWait_) Refresh();
}

HB_REGISTER(DailyRewards) {
  t.Field("prizes", &DailyRewards::prizes)
      .Field("claimIntervalSeconds", &DailyRewards::claimIntervalSeconds)
      .Field("keyPrefix", &DailyRewards::keyPrefix)
      .Field("window", &DailyRewards::window)
      .Field("claimButton", &DailyRewards::claimButton)
      .Field("statusText", &DailyRewards::statusText)
      .Field("dayLabels", &DailyRewards::dayLabels)
      .Field("dayClaimed", &DailyRewards::dayClaimed)
      .Field("onClaim", &DailyRewards::onClaim);
  t.Method("Claim", &DailyRewards::Claim).Method("Refresh", &DailyRewards::Refresh).Method("Close", &DailyRewards::Close);
}

}  // namespace hb
