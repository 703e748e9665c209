#include "economy/cashBundlesManager.h"

#include "economy/IN_APP_GameCont.h"
#include "economy/cashPlusButton.h"
#include "engine/core/ContentError.h"
#include "engine/core/TypeBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "foundation/Progress.h"
#include "foundation/SingleInstance.h"

namespace hb {

cashBundlesManager* cashBundlesManager::Live() { return instance.get(); }

void cashBundlesManager::Awake() { ClaimInstance(instance, this, SingletonVariant::SurvivesDuplicatesReported); }

void cashBundlesManager::Start() {
  if (!Progress::IsCashRecord(CASH_STR_ASSIGN)) {
    HB_CONTENT_ERROR("CASH_STR_ASSIGN \"" + CASH_STR_ASSIGN + "\" is not a cash record; the cash key stays \"" +
                     CASH_STR + "\"");
    return;
  }
  CASH_STR = CASH_STR_ASSIGN;
}

// The key setCash and getCash use: CASH_STR while it names a cash record.
// Anything else would let the overlay write over some other progress.
std::string_view cashBundlesManager::CashKey() {
  if (Progress::IsCashRecord(CASH_STR)) return CASH_STR;
  HB_CONTENT_ERROR_AT("cashBundlesManager", "CASH_STR \"" + CASH_STR + "\" is not a cash record; using PlayerCash");
  return Progress::kPlayerCash;
}

void cashBundlesManager::setCash(int cashi) {
  Progress::Write(CashKey(), cashi);
  Log::Info("prefs   " + std::to_string(cashi));
  if (cashBundlesManager* m = Live()) m->allRefreshes();
}

void cashBundlesManager::addCash(int cashi) {
  Progress::Add(Progress::kPlayerCash, cashi);
  if (cashBundlesManager* m = Live()) m->allRefreshes();
}

int cashBundlesManager::getCash() { return Progress::Read(CashKey()); }

void cashBundlesManager::showCashBundle() {
  if (cashBundlesManager* m = Live()) m->showHideCashBundle(true);
}

void cashBundlesManager::hideCashBundleS() {
  if (cashBundlesManager* m = Live()) m->hideCashBundle();
}

void cashBundlesManager::popub_message(const std::string& msg) {
  cashBundlesManager* m = Live();
  if (!m) return;
  if (IN_APP_GameCont* store = m->InAppScript.get()) store->popup_dg(msg);
  else HB_CONTENT_ERROR_AT("cashBundlesManager", "InAppScript is not set; \"" + msg + "\" is not shown");
}

// Replaces the previous step, so one is held at a time; an empty function turns it off.
void cashBundlesManager::setRefreshDelegate(noParDelegate methodName) { refreshDelegate = std::move(methodName); }

void cashBundlesManager::showHideCashBundle(bool booleanV) {
  GameObject* overlay = canvasGameobject.get();
  if (!overlay) {
    HB_CONTENT_ERROR("canvasGameobject is not set; the cash store cannot open");
    return;
  }
  if (!booleanV) {
    overlay->SetActive(false);
    return;
  }
  overlay->SetActive(true);
  const auto& children = overlay->transform()->children();
  if (!children.empty()) children.front()->gameObject()->SetActive(true);
}

void cashBundlesManager::hideCashBundle() {
  if (GameObject* overlay = canvasGameobject.get()) overlay->SetActive(false);
}

void cashBundlesManager::allRefreshes() {
  if (AudioSource* coin = coinRefreshSound.get()) coin->Play();
  // True asks for the animated count-up rather than an immediate text change.
  cashPlusButton::refreshSt(true);
  // The extra step is someone else's code: whatever goes wrong in it, the
  // refresh itself has been done.
  try {
    if (refreshDelegate) refreshDelegate();
  } catch (...) {
  }
}

HB_REGISTER(cashBundlesManager) {
  t.Field("CASH_STR_ASSIGN", &cashBundlesManager::CASH_STR_ASSIGN)
      .Field("canvasGameobject", &cashBundlesManager::canvasGameobject)
      .Field("cashRewards_Videos", &cashBundlesManager::cashRewards_Videos)
      .Field("coinRefreshSound", &cashBundlesManager::coinRefreshSound)
      .Field("InAppScript", &cashBundlesManager::InAppScript);
  t.Method("setCash", &cashBundlesManager::setCashOp)
      .Method("addCash", &cashBundlesManager::addCashOp)
      .Method("showCashBundle", &cashBundlesManager::showCashBundleOp)
      .Method("hideCashBundleS", &cashBundlesManager::hideCashBundleSOp)
      .Method("popub_message", &cashBundlesManager::popubMessageOp)
      .Method("showHideCashBundle", &cashBundlesManager::showHideCashBundle)
      .Method("hideCashBundle", &cashBundlesManager::hideCashBundle)
      .Method("allRefreshes", &cashBundlesManager::allRefreshes);
}

}  // namespace hb
