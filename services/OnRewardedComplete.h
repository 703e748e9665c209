// How a rewarded video reports back. The reward is due only when adState is
// exactly "incentivized_result_complete"; adTag carries no meaning for callers.
// Also reachable as OrtoAdsManager::OnRewardedComplete.
#pragma once

#include <functional>
#include <string>

namespace hb {

using OnRewardedComplete = std::function<void(const std::string& adState, const std::string& adTag)>;

inline constexpr const char* kRewardedResultComplete = "incentivized_result_complete";

}  // namespace hb
