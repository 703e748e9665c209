// Registration of the economy module: every type, static field, service,
// scenario step and asset loader it brings.
#include "engine/core/Registry.h"

#include "economy/IN_APP_GameCont.h"
#include "economy/cashBundlesManager.h"
#include "economy/cashPlusButton.h"
#include "economy/rewardsByVideos.h"

namespace hb {

void RegisterEconomy(Registry& r) {
  if (!r.Begin("Economy")) return;
  r.Type<IN_APP_GameCont>();
  r.Type<cashBundlesManager>();
  r.Type<cashPlusButton>();
  r.Type<rewardsByVideos>();
  r.StaticField("cashBundlesManager", "CASH_STR", cashBundlesManager::CASH_STR);
}

}  // namespace hb
