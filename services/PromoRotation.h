// Which promoted app a cross-promotion rotation shows next. The banner and the
// icon take turns through the apps the server delivered, one every few seconds
// of real time, wrapping after the last. The position is the component's own
// currentIndex (scenes and scenarios read it), so it is passed in.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Coroutine.h"
#include "services/AppDetails.h"

namespace hb {

// The app at `index`, or null for an empty list. An index outside the list
// (the list shrank, or a designer value) is moved back to the first app.
const AppDetails* PromoAt(const std::vector<AppDetails>& apps, int& index);

class PromoRotation {
 public:
  static constexpr double kSeconds = 5;  // real time between turns

  // A list from the server replaces the one before; an empty one is ignored.
  // True only the first time a list is kept: the caller starts Run() then.
  bool Take(const std::vector<AppDetails>& apps);
  // The app whose turn it is at `index`, with index moved on to the next one
  // (after the last, the first); null while no app is loaded.
  const AppDetails* Turn(int& index) const;
  const std::vector<AppDetails>& apps() const { return apps_; }

  // `turn` now and every kSeconds of real time after, for the rest of the
  // owner's life (start it with the owner's StartCoroutine).
  static Task Run(std::function<void()> turn);

 private:
  std::vector<AppDetails> apps_;
  bool started_ = false;
};

}  // namespace hb
