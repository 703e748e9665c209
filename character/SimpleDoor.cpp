/*
 * Drives the door from trigger events through two coroutines that share currentAngle and the state
 * flags. OnTriggerStay picks the side and starts _Open, or flags a running _Close to stop;
 * OnTriggerExit starts _Close. Both coroutines turn the pivot a little per frame through Apply.
 */
#include "character/SimpleDoor.h"

#include "engine/core/Coroutine.h"
#include "engine/core/TypeBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

namespace hb {

namespace {
// Degrees between two directions. Near-zero vectors give 0 instead of a division by zero, and the
// clamp keeps rounding such as 1.0000001 out of acos, which would return NaN.
float AngleBetween(const Vector3& a, const Vector3& b) {
  float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-6f || lb < 1e-6f) return 0;
  return std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)) * math::kRad2Deg;
}
}  // namespace

void SimpleDoor::Start() {
  if (!pivot) SetEnabled(false);
}

bool SimpleDoor::Listed(const GameObject& go) const {
  return std::find(tagsToOpen.begin(), tagsToOpen.end(), go.tag()) != tagsToOpen.end();
}

void SimpleDoor::SetDirection(bool invert) {
  // A door caught mid-swing keeps its way unless it is nearly shut.
  if (!isInTransition || (-angleToInvert < currentAngle.y && currentAngle.y < angleToInvert)) invertAngle = invert;
}

void SimpleDoor::Apply() {
  if (GameObject* p = pivot.get()) p->transform()->SetLocalEulerAngles(currentAngle);
}

void SimpleDoor::OnTriggerStay(Collider& other) {
  // Without a hinge the door is switched off and never moves.
  if (!pivot || !enabled()) return;
  GameObject& c = *other.gameObject();
  if (!Listed(c)) return;
  if (autoOpen && !isOpen) {
    Transform* self = transform();
    float a = AngleBetween(self->forward(), c.transform()->position() - self->position());
    // Under 60 degrees the character is on the forward side and the door swings to positive
    // angles; from 120 up it is behind and the door swings to negative ones.
    if (a < 60) SetDirection(false);
    else if (a < 120) return;  // at the side: no way to tell which way to swing
    else SetDirection(true);
    StartCoroutine(_Open());
  } else if (isInTransition && isOpen) {
    // Clearing isOpen lets the next physics step start _Open, while stop makes the closing
    // coroutine give up on its next frame.
    isOpen = false;
    stop = true;
  }
}

void SimpleDoor::OnTriggerExit(Collider& other) {
  if (!pivot || !enabled()) return;
  if (autoClose && isOpen && Listed(*other.gameObject())) StartCoroutine(_Close());
}

Task SimpleDoor::_Open() {
  isInTransition = true;
  // Exact comparison works because the clamp ends the swing on the limit itself.
  while (currentAngle.y != (invertAngle ? -angleOfOpen : angleOfOpen)) {
    // At speed 2 and a 0.02 s frame this is 4 degrees, so one sequence alone needs 23 frames for
    // 90 degrees.
    float step = speedOpen * 100 * Time::deltaTime();
    if (invertAngle) currentAngle.y = std::clamp(currentAngle.y - step, -angleOfOpen, 0.0f);
    else currentAngle.y = std::clamp(currentAngle.y + step, 0.0f, angleOfOpen);
    Apply();
    co_await NextFrame{};
  }
  isOpen = true;
  isInTransition = false;
}

Task SimpleDoor::_Close() {
  // isInTransition is still false during this wait, so a character who comes back does not cancel
  // it; the closing can be stopped only once it moves.
  co_await Seconds{timeToClose};
  isInTransition = true;
  bool stopped = false;
  while (currentAngle.y != 0) {
    if (stop) {
      stopped = true;
      break;
    }
    // The same step as in opening, but toward 0 from whichever side the door stands on.
    float step = speedClose * 100 * Time::deltaTime();
    if (invertAngle) currentAngle.y = std::clamp(currentAngle.y + step, -angleOfOpen, 0.0f);
    else currentAngle.y = std::clamp(currentAngle.y - step, 0.0f, angleOfOpen);
    Apply();
    co_await NextFrame{};
  }
  // A stopped door stays in transition until the next opening finishes.
  if (!stopped) isInTransition = false;
  // isOpen stays true until here, which is how OnTriggerStay recognises a closing door.
  isOpen = false;
  stop = false;
}

HB_REGISTER(SimpleDoor) {
  t.Field("pivot", &SimpleDoor::pivot)
      .Field("autoOpen", &SimpleDoor::autoOpen)
      .Field("autoClose", &SimpleDoor::autoClose)
      .Field("angleOfOpen", &SimpleDoor::angleOfOpen)
      .Field("angleToInvert", &SimpleDoor::angleToInvert)
      .Field("speedClose", &SimpleDoor::speedClose)
      .Field("speedOpen", &SimpleDoor::speedOpen)
      .Field("timeToClose", &SimpleDoor::timeToClose)
      .Field("tagsToOpen", &SimpleDoor::tagsToOpen)
      .Field("isOpen", &SimpleDoor::isOpen)
      .Field("isInTransition", &SimpleDoor::isInTransition)
      .Field("currentAngle", &SimpleDoor::currentAngle)
      .Field("invertAngle", &SimpleDoor::invertAngle)
      .Field("stop", &SimpleDoor::stop);
}

}  // namespace hb
