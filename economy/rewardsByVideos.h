// A row of rewarded-video offers on the cash store overlay: offer 0 is a
// one-time free claim, offer 1 pays after every third completed video, offer
// 2 after a run of six. Progress lives in the preference store.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace hb {

class Text;

class rewardsByVideos : public Component {
  HB_COMPONENT(rewardsByVideos)
 public:
  static constexpr const char* kFirstTime = "first_time_198452";
  static constexpr const char* kClaimer = "claimer1";

  std::string ppVids = "ppVids";
  std::vector<int> arrayIntVids{0, 0, 0};  // display values, rebuilt by every refresh
  std::vector<Ref<GameObject>> buttons;  // [0] the free claim
  std::vector<Ref<Text>> texts_;         // [0] the free claim's label, [1] offer 1's

  void functionVideo(int i);
  void watchVideoTime(int i);
  void resumeFromVideo(int i);
  void ShowIcons();
  void oneTimeOnly();

  void Start() override;

 private:
  void Refresh();
  std::string CounterKey(int i) const;
};

}  // namespace hb
