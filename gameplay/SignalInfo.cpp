/*
 * Lights one lamp object of a traffic light by switching all three off before the chosen one goes
 * on, so the lamp of an earlier call cannot stay lit; a lamp reference that yields null is
 * skipped.
 */
#include "gameplay/SignalInfo.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"

namespace hb {

namespace {
void Switch(const Ref<GameObject>& lamp, bool on) {
  if (GameObject* go = lamp.get()) go->SetActive(on);
}
}  // namespace

void SignalInfo::onLight(SignalLightType sType) {
  Switch(red, false);
  Switch(yellow, false);
  Switch(green, false);
  switch (sType) {
    case SignalLightType::RED: Switch(red, true); break;
    case SignalLightType::YELLOW: Switch(yellow, true); break;
    case SignalLightType::GREEN: Switch(green, true); break;
  }
}

HB_REGISTER(SignalInfo) {
  t.Field("red", &SignalInfo::red).Field("yellow", &SignalInfo::yellow).Field("green", &SignalInfo::green);
  t.Method("onLight", &SignalInfo::onLight);
}

}  // namespace hb
