// A traffic light that runs through its colours by itself, lighting one of
// three glowing lamp materials. Each lit phase lasts the time named after the
// colour that follows it: red lasts yellowLightTime, yellow greenLightTime,
// green redLightTime; the first change comes redLightTime after start.
#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "gameplay/SignalInfo.h"

namespace hb {

class Material;

class SignalController : public Component {
  HB_COMPONENT(SignalController)
 public:
  using LightType = SignalInfo::SignalLightType;

  std::shared_ptr<Material> redMat, yellowMat, greenMat;
  Color redMatColorOn{0}, redMatColorOff{0};
  Color yellowMatColorOn{0}, yellowMatColorOff{0};
  Color greenMatColorOn{0}, greenMatColorOff{0};
  float redLightTime = 20;
  float yellowLightTime = 2;
  float greenLightTime = 10;

  float tmpTime = 0;                       // left in the current phase
  LightType activeLight = LightType::RED;  // lit at the next change

  // Every lamp dark, then the one of `cLType` lit.
  void changeLightState(LightType cLType);
  // RED → YELLOW → GREEN → RED; other values stay.
  void changeLightVar();

  void Start() override;
  void Update() override;
};

}  // namespace hb
