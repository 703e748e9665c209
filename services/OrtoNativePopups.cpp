#include "engine/core/Application.h"
#include "engine/core/RunningEngine.h"
#include "engine/core/TypeBuilder.h"
#include "engine/kit/alert/NativeAlert.h"
#include "services/OrtoNativeAlert.h"
#include "services/OrtoNativePopup_Example.h"
#include "services/OrtoNativeRateUs.h"
#include "services/OrtoUtils.h"

namespace hb {

void OrtoNativeAlert::showAlertBox(const std::string& msg) {
  if (NativeAlert* alert = RunningService<NativeAlert>()) alert->ShowAlertBox(msg);
}

void OrtoNativeRateUs::openNativeRateUs() {
  std::string id = Application::identifier();
  // Without an identifier the store link would name no application, so nothing is opened.
  if (id.empty()) return;
  Application::OpenURL(kStoreDeepLink + OrtoUtils::EncodePathSegment(id));
}

void OrtoNativePopup_Example::showPopup() { OrtoNativeAlert::showAlertBox(kTestMessage); }

HB_REGISTER(OrtoNativePopup_Example) { t.Method("showPopup", &OrtoNativePopup_Example::showPopup); }

}  // namespace hb
