#include "frontend/DailyRewardView.h"

#include <cstdio>

#include "economy/CashText.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/kit/daily/DailyRewards.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/Progress.h"

namespace hb {

namespace {

std::string Clock(long long seconds) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return buf;
}

}  // namespace

void DailyRewardView::OnEnable() {
  shownDay_ = -1;
  Refresh();
}

// The countdown moves once a second; nothing to redraw between.
void DailyRewardView::Update() {
  DailyRewards* cal = calendar.get();
  if (!cal) return;
  if (cal->NextDay() != shownDay_ || cal->SecondsToWait() != shownWait_) Refresh();
}

void DailyRewardView::Refresh() {
  DailyRewards* cal = calendar.get();
  if (!cal) return;
  const std::vector<int>& prizes = cal->prizes;
  const int next = cal->NextDay();
  const long long wait = cal->SecondsToWait();
  shownDay_ = next;
  shownWait_ = wait;
  for (size_t i = 0; i < tiles.size(); ++i)
    if (Image* tile = tiles[i].get()) tile->color = static_cast<int>(i) == next ? offerColor : tileColor;
  for (size_t i = 0; i < labels.size() && i < prizes.size(); ++i)
    if (Text* t = labels[i].get()) t->text = "DAY " + std::to_string(i + 1) + "\n" + FormatCash(cashFormat, prizes[i]);
  Text* status = statusText.get();
  if (!status) return;
  if (prizes.empty()) status->text = "";
  else if (wait == 0)
    status->text =
        "TODAY: DAY " + std::to_string(next + 1) + ", " + FormatCash(cashFormat, prizes[static_cast<size_t>(next)]);
  else status->text = "NEXT PRIZE IN " + Clock(wait);
}

void DailyRewardView::ShowClaimed() {
  DailyRewards* cal = calendar.get();
  const int days = cal ? static_cast<int>(cal->prizes.size()) : 0;
  // The calendar has moved on to the next day by now.
  const int claimed = days > 0 ? (cal->NextDay() + days - 1) % days : 0;
  if (Text* t = claimedText.get())
    t->text = "DAY " + std::to_string(claimed + 1) + " CLAIMED\n+" +
              FormatCash(cashFormat, Progress::Read(Progress::kMyReward));
  if (GameObject* notice = claimedNotice.get()) notice->SetActive(true);
  Refresh();
}

void DailyRewardView::HideClaimed() {
  if (GameObject* notice = claimedNotice.get()) notice->SetActive(false);
}

HB_REGISTER(DailyRewardView) {
  t.Field("calendar", &DailyRewardView::calendar)
      .Field("tiles", &DailyRewardView::tiles)
      .Field("labels", &DailyRewardView::labels)
      .Field("statusText", &DailyRewardView::statusText)
      .Field("tileColor", &DailyRewardView::tileColor)
      .Field("offerColor", &DailyRewardView::offerColor)
      .Field("cashFormat", &DailyRewardView::cashFormat)
      .Field("claimedNotice", &DailyRewardView::claimedNotice)
      .Field("claimedText", &DailyRewardView::claimedText);
  t.Method("Refresh", &DailyRewardView::Refresh)
      .Method("ShowClaimed", &DailyRewardView::ShowClaimed)
      .Method("HideClaimed", &DailyRewardView::HideClaimed);
}

}  // namespace hb
