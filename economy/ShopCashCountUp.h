// The character shop's cash count-up, reachable from the cash store without
// the store depending on the front end: the shop installs the way to its
// live instance once, when its type registers.
#pragma once

namespace hb {

class ShopCashCountUp {
 public:
  ShopCashCountUp() = delete;

  // Starts the count-up on the live shop; false when no shop is live.
  using Fn = bool (*)(int addCash);
  static void Install(Fn fn) { fn_ = fn; }
  static bool Run(int addCash) { return fn_ && fn_(addCash); }

 private:
  static inline Fn fn_ = nullptr;
};

}  // namespace hb
