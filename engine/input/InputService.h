// What the player does this frame: keys, named axes, touches and the mouse.
// Hosts and scenarios feed it at any time; what they feed becomes visible at
// the start of the next frame and stays the same for the whole frame.
//
// Axes: "Horizontal" (A/D and Left/Right arrows) and "Vertical" (S/W and
// Down/Up arrows) are smoothed; "Mouse X", "Mouse Y" and "Mouse ScrollWheel"
// are this frame's raw deltas. Any axis, these included, can be held at a
// value with SetAxisOverride; holding 0 hands the axis back to its devices.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FrameHooks.h"
#include "engine/core/Fwd.h"
#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"
#include "engine/input/SmoothedAxis.h"
#include "engine/input/Touch.h"

namespace hb {

class InputService : public FrameHooks {
 public:
  static constexpr int kMaxTouches = 10;
  // Presses and releases of the primary mouse button kept per frame (the
  // first ones, when a frame sees more).
  static constexpr int kMaxClickEdges = 16;

  // One press or release of the primary mouse button, where it happened.
  struct ClickEdge {
    bool down = false;
    Vector2 position{0, 0};
  };

  explicit InputService(Engine& engine) : engine_(engine) {}

  // Feeding. A press and release between two frames still reads as down and
  // up in the next frame.
  void PressKey(KeyCode key);
  void ReleaseKey(KeyCode key);
  void ReleaseAllKeys();  // focus lost: every held key goes up
  void SetMousePosition(Vector2 screen) { mousePending_ = screen; }
  void AddMouseMotion(Vector2 delta) { mouseDeltaPending_ += delta; }
  void AddScroll(float delta) { scrollPending_ += delta; }
  void BeginTouch(int fingerId, Vector2 screen);
  void MoveTouch(int fingerId, Vector2 screen);
  void EndTouch(int fingerId, Vector2 screen, bool canceled = false);
  // Typed characters (UTF-8), for the focused input field.
  void AddText(std::string_view utf8) { textPending_.append(utf8); }
  void SetAxisOverride(std::string_view axis, float value);
  void ClearAxisOverride(std::string_view axis);

  // Reading, for the current frame.
  bool GetKey(KeyCode key) const { return Index(key) < kKeyCount && held_[Index(key)]; }
  bool GetKeyDown(KeyCode key) const { return Index(key) < kKeyCount && down_[Index(key)]; }
  bool GetKeyUp(KeyCode key) const { return Index(key) < kKeyCount && up_[Index(key)]; }
  float GetAxis(std::string_view axis) const;
  float GetAxisRaw(std::string_view axis) const;
  int touchCount() const { return touchCount_; }
  // Out of range reads as a canceled touch with finger id -1.
  Touch GetTouch(int index) const;
  Vector2 mousePosition() const { return mouse_; }
  // This frame's primary-button edges in the order they came, each at the
  // pointer position of its own event: a quick click followed by a move (or
  // two clicks) between frames stays a click where it was made.
  int clickEdgeCount() const { return clickCount_; }
  ClickEdge clickEdge(int index) const;
  Vector2 mouseDelta() const { return mouseDelta_; }
  float mouseScroll() const { return scroll_; }
  std::string_view inputString() const { return text_; }
  // Is anything being held or touched (hosts use it to skip idle frames)?
  bool anyKey() const;

  void FrameBegin() override;

 private:
  static size_t Index(KeyCode k) { return static_cast<size_t>(k); }
  struct TouchSlot {
    bool used = false;
    bool beganPending = false;
    bool movedPending = false;
    bool endedPending = false;
    bool canceled = false;
    bool endedShown = false;  // the Ended phase was read in the last frame
    int fingerId = -1;
    Vector2 position{0, 0};
    Vector2 shownPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
    unsigned order = 0;
  };
  struct AxisHold {
    std::string name;
    float value = 0;
    bool held = false;
  };
  TouchSlot* FindTouch(int fingerId);
  void RecordClickEdge(KeyCode key, bool down);
  const AxisHold* FindHold(std::string_view axis) const;
  float KeyTarget(KeyCode positive, KeyCode altPositive, KeyCode negative, KeyCode altNegative) const;

  Engine& engine_;
  std::array<bool, kKeyCount> target_{};
  std::array<bool, kKeyCount> pressedSince_{};
  std::array<bool, kKeyCount> releasedSince_{};
  std::array<bool, kKeyCount> held_{};
  std::array<bool, kKeyCount> down_{};
  std::array<bool, kKeyCount> up_{};
  SmoothedAxis horizontal_, vertical_;
  Vector2 mousePending_{0, 0}, mouse_{0, 0};
  Vector2 mouseDeltaPending_{0, 0}, mouseDelta_{0, 0};
  float scrollPending_ = 0, scroll_ = 0;
  std::array<TouchSlot, kMaxTouches> slots_{};
  std::array<Touch, kMaxTouches> touches_{};
  std::array<ClickEdge, kMaxClickEdges> clicksPending_{}, clicks_{};
  int clickPendingCount_ = 0, clickCount_ = 0;
  int touchCount_ = 0;
  unsigned touchOrder_ = 0;
  std::string textPending_, text_;
  std::vector<AxisHold> holds_;
};

}  // namespace hb
