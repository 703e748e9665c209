#include "engine/core/Time.h"

#include "engine/core/RunningEngine.h"

namespace hb {

static TimeState* T() {
  Engine* e = RunningEngine();
  return e ? &e->time() : nullptr;
}

// In a fixed step of 0.02 this returns 0.02, whatever the frame's own delta is.
float Time::deltaTime() {
  TimeState* t = T();
  if (!t) return 0;
  return static_cast<float>(t->inFixedStep ? t->fixedDeltaTime : t->deltaTime);
}
float Time::time() {
  TimeState* t = T();
  if (!t) return 0;
  return static_cast<float>(t->inFixedStep ? t->fixedTime : t->time);
}
float Time::unscaledDeltaTime() { return T() ? static_cast<float>(T()->unscaledDeltaTime) : 0; }
float Time::unscaledTime() { return T() ? static_cast<float>(T()->unscaledTime) : 0; }
float Time::realtimeSinceStartup() { return T() ? static_cast<float>(T()->realtimeSinceStartup) : 0; }
float Time::fixedDeltaTime() { return T() ? static_cast<float>(T()->fixedDeltaTime) : 0.02f; }
float Time::timeScale() { return T() ? static_cast<float>(T()->timeScale) : 1; }
// Negative scales are stored as 0, so -1 pauses scaled time; without an engine the call does
// nothing.
void Time::SetTimeScale(float scale) {
  if (TimeState* t = T()) t->timeScale = scale < 0 ? 0 : scale;
}
int64_t Time::frameCount() { return T() ? T()->frameCount : 0; }

}  // namespace hb
