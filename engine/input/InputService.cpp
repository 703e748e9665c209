#include "engine/input/InputService.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace hb {

void InstallInputService(Engine& engine) { engine.Provide(std::make_shared<InputService>(engine)); }

// Index 0 is KeyCode::None and is refused, as is anything past the table. A key already down
// returns early, so repeated presses from a host make no second down edge, and the click edges
// kept for a frame alternate between press and release.
void InputService::PressKey(KeyCode key) {
  size_t i = Index(key);
  if (i == 0 || i >= kKeyCount || target_[i]) return;
  target_[i] = true;
  pressedSince_[i] = true;
  RecordClickEdge(key, true);
}

void InputService::ReleaseKey(KeyCode key) {
  size_t i = Index(key);
  if (i == 0 || i >= kKeyCount || !target_[i]) return;
  target_[i] = false;
  releasedSince_[i] = true;
  RecordClickEdge(key, false);
}

void InputService::RecordClickEdge(KeyCode key, bool down) {
  // Hosts set the pointer position from the button event before the press.
  if (key != KeyCode::Mouse0 || clickPendingCount_ >= kMaxClickEdges) return;
  clicksPending_[static_cast<size_t>(clickPendingCount_++)] = ClickEdge{down, mousePending_};
}

InputService::ClickEdge InputService::clickEdge(int index) const {
  if (index < 0 || index >= clickCount_) return ClickEdge{};
  return clicks_[static_cast<size_t>(index)];
}

void InputService::ReleaseAllKeys() {
  for (size_t i = 1; i < kKeyCount; ++i) ReleaseKey(static_cast<KeyCode>(i));
}

// A lifted finger no longer matches, even while its slot still waits to show its last phase. The
// same id coming down again therefore gets a slot of its own.
InputService::TouchSlot* InputService::FindTouch(int fingerId) {
  for (TouchSlot& s : slots_)
    if (s.used && s.fingerId == fingerId && !s.endedPending && !s.endedShown) return &s;
  return nullptr;
}

void InputService::BeginTouch(int fingerId, Vector2 screen) {
  if (FindTouch(fingerId)) return MoveTouch(fingerId, screen);
  for (TouchSlot& s : slots_) {
    if (s.used) continue;
    // Starting from a fresh slot clears the previous touch's flags; a leftover endedShown would
    // make FrameBegin drop the new touch at once.
    s = TouchSlot{};
    s.used = true;
    s.beganPending = true;
    s.fingerId = fingerId;
    s.position = s.shownPosition = screen;
    s.order = ++touchOrder_;
    return;
  }
  // More fingers than the device tracks: the extra one is not seen.
}

void InputService::MoveTouch(int fingerId, Vector2 screen) {
  if (TouchSlot* s = FindTouch(fingerId)) {
    if (s->position != screen) s->movedPending = true;
    s->position = screen;
  }
}

void InputService::EndTouch(int fingerId, Vector2 screen, bool canceled) {
  if (TouchSlot* s = FindTouch(fingerId)) {
    s->position = screen;
    s->endedPending = true;
    s->canceled = canceled;
  }
}

void InputService::SetAxisOverride(std::string_view axis, float value) {
  if (!std::isfinite(value) || value == 0) return ClearAxisOverride(axis);
  for (AxisHold& h : holds_)
    if (h.name == axis) {
      h.value = value;
      h.held = true;
      return;
    }
  holds_.push_back({std::string(axis), value, true});
}

void InputService::ClearAxisOverride(std::string_view axis) {
  // The entry stays in the list with held off, so holding the same axis again reuses it and the
  // list grows only with distinct names.
  for (AxisHold& h : holds_)
    if (h.name == axis) h.held = false;
}

const InputService::AxisHold* InputService::FindHold(std::string_view axis) const {
  for (const AxisHold& h : holds_)
    if (h.held && h.name == axis) return &h;
  return nullptr;
}

float InputService::KeyTarget(KeyCode positive, KeyCode altPositive, KeyCode negative, KeyCode altNegative) const {
  float t = 0;
  if (GetKey(positive) || GetKey(altPositive)) t += 1;
  if (GetKey(negative) || GetKey(altNegative)) t -= 1;
  return t;
}

float InputService::GetAxis(std::string_view axis) const {
  if (const AxisHold* h = FindHold(axis)) return h->value;
  if (axis == "Horizontal") return horizontal_.value;
  if (axis == "Vertical") return vertical_.value;
  return GetAxisRaw(axis);
}

float InputService::GetAxisRaw(std::string_view axis) const {
  if (const AxisHold* h = FindHold(axis)) return h->value;
  if (axis == "Horizontal") return horizontal_.raw;
  if (axis == "Vertical") return vertical_.raw;
  if (axis == "Mouse X") return mouseDelta_.x;
  if (axis == "Mouse Y") return mouseDelta_.y;
  if (axis == "Mouse ScrollWheel") return scroll_;
  return 0;
}

Touch InputService::GetTouch(int index) const {
  if (index < 0 || index >= touchCount_) return Touch{};
  return touches_[static_cast<size_t>(index)];
}

bool InputService::anyKey() const {
  // down_ counts as well, because a key tapped between two frames has held_ false in the frame
  // that reports it.
  for (size_t i = 1; i < kKeyCount; ++i)
    if (held_[i] || down_[i]) return true;
  return touchCount_ > 0;
}

void InputService::FrameBegin() {
  // Keys: last frame's edges end here; what happened since becomes this frame's.
  held_ = target_;
  down_ = pressedSince_;
  up_ = releasedSince_;
  pressedSince_.fill(false);
  releasedSince_.fill(false);

  // Smoothing runs on unscaled time so menus under a frozen world still feel the same.
  float dt = static_cast<float>(engine_.time().unscaledDeltaTime);
  // Has to follow the refresh of held_, which KeyTarget reads through GetKey. With D held from
  // rest, a 0.02 s frame gives raw 1 and a smoothed value of 3 * 0.02 = 0.06; D and A together
  // give a target of 0.
  horizontal_.Step(KeyTarget(KeyCode::D, KeyCode::RightArrow, KeyCode::A, KeyCode::LeftArrow), dt);
  vertical_.Step(KeyTarget(KeyCode::W, KeyCode::UpArrow, KeyCode::S, KeyCode::DownArrow), dt);

  mouse_ = mousePending_;
  clicks_ = clicksPending_;
  clickCount_ = clickPendingCount_;
  clickPendingCount_ = 0;
  mouseDelta_ = mouseDeltaPending_;
  mouseDeltaPending_ = {0, 0};
  scroll_ = scrollPending_;
  scrollPending_ = 0;

  text_.swap(textPending_);
  textPending_.clear();

  // Touches: a touch read as Ended goes away; the others take their next phase.
  for (TouchSlot& s : slots_) {
    if (!s.used) continue;
    if (s.endedShown) {
      s.used = false;
      continue;
    }
    // Began is tested first so that a tap made entirely between two frames is still seen whole:
    // Began in the first frame, Ended in the second, slot freed in the third. Movement before the
    // first frame is already in position, so movedPending is dropped.
    if (s.beganPending) {
      s.phase = TouchPhase::Began;
      s.beganPending = false;
      s.movedPending = false;
    } else if (s.endedPending) {
      s.phase = s.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
      s.endedPending = false;
      s.endedShown = true;
    } else if (s.movedPending) {
      s.phase = TouchPhase::Moved;
      s.movedPending = false;
    } else {
      s.phase = TouchPhase::Stationary;
    }
  }
  // Fingers in the order they came down.
  std::array<size_t, kMaxTouches> live{};
  int n = 0;
  for (size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].used) live[static_cast<size_t>(n++)] = i;
  std::sort(live.begin(), live.begin() + n, [this](size_t a, size_t b) { return slots_[a].order < slots_[b].order; });
  for (int i = 0; i < n; ++i) {
    TouchSlot& s = slots_[live[static_cast<size_t>(i)]];
    Touch& t = touches_[static_cast<size_t>(i)];
    t.fingerId = s.fingerId;
    t.phase = s.phase;
    // Measured from the position last shown, so several moves between frames add up: x going 100,
    // 110, 130 reads as one delta of 30.
    t.deltaPosition = s.phase == TouchPhase::Began ? Vector2{0, 0} : s.position - s.shownPosition;
    t.position = s.position;
    s.shownPosition = s.position;
  }
  touchCount_ = n;
}

}  // namespace hb
