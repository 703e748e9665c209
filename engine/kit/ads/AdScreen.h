// The one full-screen ad the simulated networks can have up at a time. In the
// windowed host the player closes it (a rewarded ad counts down first and
// rewards only when watched to the end); headless it completes by itself
// after its length. Time is real time: ads run while the game is frozen.
#pragma once

#include <functional>
#include <string>

#include "engine/core/FrameHooks.h"
#include "engine/core/Fwd.h"

namespace hb {

class AdScreen : public FrameHooks {
 public:
  enum class Kind { Interstitial, Rewarded };
  using Finished = std::function<void(bool watchedToEnd)>;

  explicit AdScreen(Engine& engine);
  static AdScreen* Of(Engine& engine);  // null in an engine without one

  // False when another ad is already up.
  bool Present(Kind kind, std::string label, double lengthSeconds, Finished finished);
  // The player closes the ad; a rewarded ad closed before its end is not watched.
  void Close();

  bool showing() const { return showing_; }
  Kind kind() const { return kind_; }
  const std::string& label() const { return label_; }
  double remaining() const { return remaining_; }
  // Completes ads by itself after their length (default: headless engines).
  bool autoComplete;

  void FrameEnd() override;

 private:
  void Finish(bool watched);
  Engine& engine_;
  bool showing_ = false;
  Kind kind_ = Kind::Interstitial;
  std::string label_;
  double remaining_ = 0;
  Finished finished_;
};

}  // namespace hb
