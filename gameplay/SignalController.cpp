/*
 * Runs a traffic light as a repeating countdown that switches the emission colour of three
 * materials. Update counts tmpTime down; when it reaches zero it reloads the timer, lights the
 * lamp named by activeLight and moves activeLight on. Between switches activeLight therefore names
 * the lamp to be lit next.
 */
#include "gameplay/SignalController.h"

#include "engine/core/TypeBuilder.h"

#include "engine/core/Time.h"
#include "engine/render/Material.h"

namespace hb {

namespace {
constexpr const char* kEmission = "_EmissionColor";

// A lamp without a material is skipped, so a signal may have fewer than three.
void Glow(const std::shared_ptr<Material>& m, const Color& c) {
  if (m) m->SetColor(kEmission, c);
}
}  // namespace

void SignalController::changeLightState(LightType cLType) {
  // All three lamps go dark first, so whichever was lit before, only the requested one ends up
  // with its "on" colour.
  Glow(redMat, redMatColorOff);
  Glow(yellowMat, yellowMatColorOff);
  Glow(greenMat, greenMatColorOff);
  switch (cLType) {
    case LightType::RED: Glow(redMat, redMatColorOn); break;
    case LightType::YELLOW: Glow(yellowMat, yellowMatColorOn); break;
    case LightType::GREEN: Glow(greenMat, greenMatColorOn); break;
  }
}

// The cycle is red, yellow, green and back to red. It changes only the variable; no material is
// touched until changeLightState runs.
void SignalController::changeLightVar() {
  switch (activeLight) {
    case LightType::RED: activeLight = LightType::YELLOW; break;
    case LightType::YELLOW: activeLight = LightType::GREEN; break;
    case LightType::GREEN: activeLight = LightType::RED; break;
  }
}

void SignalController::Start() {
  tmpTime = redLightTime;
  activeLight = LightType::RED;
}

void SignalController::Update() {
  tmpTime -= Time::deltaTime();
  // A timer of exactly 0 counts as expired. At most one switch happens per frame, however long the
  // frame was.
  if (tmpTime > 0) return;
  // The overshoot is dropped: the next phase runs its full time from this frame.
  switch (activeLight) {
    case LightType::RED: tmpTime = yellowLightTime; break;
    case LightType::YELLOW: tmpTime = greenLightTime; break;
    case LightType::GREEN: tmpTime = redLightTime; break;
  }
  // Showing comes before advancing: the other way round, the first switch after Start would light
  // yellow instead of red.
  changeLightState(activeLight);
  changeLightVar();
}

HB_REGISTER(SignalController) {
  t.Field("redMat", &SignalController::redMat)
      .Field("yellowMat", &SignalController::yellowMat)
      .Field("greenMat", &SignalController::greenMat)
      .Field("redMatColorOn", &SignalController::redMatColorOn)
      .Field("redMatColorOff", &SignalController::redMatColorOff)
      .Field("yellowMatColorOn", &SignalController::yellowMatColorOn)
      .Field("yellowMatColorOff", &SignalController::yellowMatColorOff)
      .Field("greenMatColorOn", &SignalController::greenMatColorOn)
      .Field("greenMatColorOff", &SignalController::greenMatColorOff)
      .Field("redLightTime", &SignalController::redLightTime)
      .Field("yellowLightTime", &SignalController::yellowLightTime)
      .Field("greenLightTime", &SignalController::greenLightTime)
      .Field("tmpTime", &SignalController::tmpTime)
      .Field("activeLight", &SignalController::activeLight);
  // Calling changeLightState by name alters neither tmpTime nor activeLight, so the lamp it lights
  // lasts only until the running countdown ends.
  t.Method("changeLightState", &SignalController::changeLightState)
      .Method("changeLightVar", &SignalController::changeLightVar);
}

}  // namespace hb
