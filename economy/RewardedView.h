// The handler of one rewarded-video request. It pays only for a view the ad
// layer reports as complete, and at most once however often, and in whatever
// order, the ad layer reports back: a network that reports the reward twice,
// or the same view through two of its callbacks, must not pay twice.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "services/OnRewardedComplete.h"

namespace hb {

inline OnRewardedComplete PayOncePerView(std::function<void()> pay) {
  auto spent = std::make_shared<bool>(false);
  return [spent, pay = std::move(pay)](const std::string& adState, const std::string&) {
    if (adState != kRewardedResultComplete || *spent) return;
    *spent = true;
    pay();
  };
}

}  // namespace hb
