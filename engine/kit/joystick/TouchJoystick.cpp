/*
 * Turns one touch or mouse button 0 into a stick direction or a per-frame drag. Update captures a
 * press that lands on the control, follows that pointer until it lifts, and writes the stick or
 * pad result that value() hands out. An unheld stick falls back to the input axes. Release resets
 * the pointer, both results and the handle together.
 */
#include "engine/kit/joystick/TouchJoystick.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiLayout.h"

namespace hb {

namespace {

Vector2 ScreenSize(const Engine& engine) {
  if (auto* es = engine.Get<EventSystem>()) return es->screenSize();
  return {1280, 720};
}

// Only longer vectors are scaled: (3, 4) becomes (0.6, 0.8), while a half tilt stays a half tilt.
// A NaN or infinite part gives zero.
Vector2 ClampToUnitCircle(Vector2 v) {
  if (!std::isfinite(v.x) || !std::isfinite(v.y)) return {0, 0};
  float len = glm::length(v);
  return len > 1 ? v / len : v;
}

}  // namespace

Vector2 TouchJoystick::value() const {
  if (!isActiveAndEnabled()) return {0, 0};
  if (mode == JoystickMode::Pad) return padDelta_;
  if (isHeld()) return stick_;
  Vector2 axes{horizontalAxis.empty() ? 0.0f : Input::GetAxis(horizontalAxis),
               verticalAxis.empty() ? 0.0f : Input::GetAxis(verticalAxis)};
  axes = ClampToUnitCircle(axes);
  return glm::length(axes) < deadZone ? Vector2{0, 0} : axes;
}

bool TouchJoystick::Accepts(Vector2 p) const {
  Vector2 screen = ScreenSize(engine());
  auto rect = UiLayout::ScreenRect(gameObject(), screen);
  if (!rect || !rect->Contains(p)) return false;
  // A widget drawn over the stick keeps the press for itself.
  auto* es = engine().Get<EventSystem>();
  GameObject* top = es ? es->RaycastAt(p) : nullptr;
  // A hit on a child counts as a hit on the control, so a handle placed under it does not block
  // the press.
  return !top || top == gameObject() || top->transform()->IsChildOf(transform());
}

bool TouchJoystick::PointerPosition(Vector2& pos, bool& began) const {
  began = false;
  if (pointer_ == kMousePointer) {
    if (!Input::GetMouseButton(0)) return false;
    pos = Input::mousePosition();
    return true;
  }
  for (int i = 0; i < Input::touchCount(); ++i) {
    Touch t = Input::GetTouch(i);
    if (t.fingerId != pointer_) continue;
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) return false;
    pos = t.position;
    return true;
  }
  // A finger no longer in the touch list counts as lifted, which makes Update release the stick.
  return false;
}

void TouchJoystick::Update() {
  Vector2 pos{0, 0};
  bool began = false;
  if (pointer_ == kNoPointer) {
    for (int i = 0; i < Input::touchCount() && pointer_ == kNoPointer; ++i) {
      Touch t = Input::GetTouch(i);
      // Only a touch that begins here is taken; a finger sliding in from elsewhere is ignored.
      if (t.phase == TouchPhase::Began && Accepts(t.position)) {
        pointer_ = t.fingerId;
        pos = t.position;
      }
    }
    if (pointer_ == kNoPointer && Input::GetMouseButtonDown(0) && Accepts(Input::mousePosition())) {
      pointer_ = kMousePointer;
      pos = Input::mousePosition();
    }
    if (pointer_ == kNoPointer) return;
    began = true;
    lastPos_ = pos;
  } else if (!PointerPosition(pos, began)) {
    Release();
    return;
  }

  if (mode == JoystickMode::Pad) {
    // The first frame has no earlier position, so it yields zero. After that, a move from 100 to
    // 112 at sensitivity 0.5 gives 6, and a resting finger gives 0.
    padDelta_ = began ? Vector2{0, 0} : (pos - lastPos_) * padSensitivity;
    lastPos_ = pos;
    return;
  }
  auto rect = UiLayout::ScreenRect(gameObject(), ScreenSize(engine()));
  if (!rect) {
    Release();
    return;
  }
  // The offset that means full tilt: a rectangle 200 wide with `handleRange` 0.5 gives 50, so a
  // pointer 25 right of centre reads 0.5.
  Vector2 reach = rect->size() * 0.5f * handleRange;
  Vector2 off = pos - rect->center();
  Vector2 v{reach.x > 0 ? off.x / reach.x : 0.0f, reach.y > 0 ? off.y / reach.y : 0.0f};
  v = ClampToUnitCircle(v);
  stick_ = glm::length(v) < deadZone ? Vector2{0, 0} : v;
  // The handle gets the value from before the dead zone, so it follows small moves that the output
  // reports as zero.
  PlaceHandle(v);
}

void TouchJoystick::OnDisable() { Release(); }

void TouchJoystick::Release() {
  pointer_ = kNoPointer;
  stick_ = {0, 0};
  padDelta_ = {0, 0};
  PlaceHandle({0, 0});
}

void TouchJoystick::PlaceHandle(Vector2 v) {
  GameObject* h = handle.get();
  if (!h || !h->rect()) return;
  Vector2 screen = ScreenSize(engine());
  auto rect = UiLayout::ScreenRect(gameObject(), screen);
  if (!rect) return;
  const Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
  float scale = canvas ? canvas->ScaleFactor(screen) : 1.0f;
  // Written as a negation so that NaN also falls back to 1, as zero and negative scales do.
  if (!(scale > 0)) scale = 1;
  // Dividing by the canvas scale turns screen pixels into canvas units: a 50 pixel reach at scale
  // 2 moves the handle 25.
  h->rect()->anchoredPosition = v * (rect->size() * 0.5f * handleRange / scale);
}

HB_REGISTER(TouchJoystick) {
  t.Field("mode", &TouchJoystick::mode)
      .Field("handleRange", &TouchJoystick::handleRange)
      .Field("deadZone", &TouchJoystick::deadZone)
      .Field("horizontalAxis", &TouchJoystick::horizontalAxis)
      .Field("verticalAxis", &TouchJoystick::verticalAxis)
      .Field("padSensitivity", &TouchJoystick::padSensitivity)
      .Field("handle", &TouchJoystick::handle);
}

}  // namespace hb
