// The cash account's manager: stores and reads the player's cash, refreshes
// every cash display after a change, and opens and closes the cash store
// overlay. One manager lives for the whole run (it survives scene loads); a
// later one is reported and stays in its scene, unregistered.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflection.h"

namespace hb {

class AudioSource;
class IN_APP_GameCont;

using noParDelegate = std::function<void()>;

class cashBundlesManager : public Component {
  HB_COMPONENT(cashBundlesManager)
 public:
  static inline Ref<cashBundlesManager> instance;
  static inline noParDelegate refreshDelegate;  // one extra step after every refresh
  static inline std::string CASH_STR = "PlayerCash";

  std::string CASH_STR_ASSIGN = "PlayerCash";
  Ref<GameObject> canvasGameobject;  // the overlay; its first child is the content panel
  std::vector<int> cashRewards_Videos{100, 1000};
  Ref<AudioSource> coinRefreshSound;
  Ref<IN_APP_GameCont> InAppScript;

  static void setCash(int cashi);
  static void addCash(int cashi);
  static int getCash();
  static void showCashBundle();
  static void hideCashBundleS();
  static void popub_message(const std::string& msg);
  static void setRefreshDelegate(noParDelegate methodName);

  void showHideCashBundle(bool booleanV);
  void hideCashBundle();
  void allRefreshes();

  void Awake() override;
  void Start() override;

  // Scene and scenario entry points of the static operations.
  void setCashOp(int cashi) { setCash(cashi); }
  void addCashOp(int cashi) { addCash(cashi); }
  void showCashBundleOp() { showCashBundle(); }
  void hideCashBundleSOp() { hideCashBundleS(); }
  void popubMessageOp(std::string msg) { popub_message(msg); }

 private:
  static cashBundlesManager* Live();
  static std::string_view CashKey();
};

}  // namespace hb
