// Sends the frame's pointer presses (mouse button 0 and touches, from the
// input service) to the UI, at the start of every frame before any Update.
//
// A press goes to the topmost raycast target under the point; from there the
// nearest object (itself or an ancestor) with a Selectable or an
// EventTrigger handles it. An EventTrigger gets down and up; a Button is
// clicked when the pointer comes up over the object it went down on, and only
// if that Button is enabled and interactable. A press on a widget that is not
// interactable (or disabled) does nothing, not even its EventTrigger, and
// nothing beneath it gets the press either.
// A press on an InputField focuses it: typed text, Backspace and Return
// (ends editing) go to it. A Slider follows the pointer while it is held.
#pragma once

#include <array>
#include <vector>

#include "engine/core/FrameHooks.h"
#include "engine/core/Fwd.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UiDrawItem.h"

namespace hb {

class GameObject;
class InputField;

class EventSystem : public FrameHooks {
 public:
  static constexpr int kMousePointer = -1;

  explicit EventSystem(Engine& engine) : engine_(engine) {}

  // The host tells the size of the screen the UI is drawn on (pixels).
  void SetScreenSize(Vector2 pixels) { screen_ = pixels; }
  Vector2 screenSize() const { return screen_; }

  // The topmost raycast target at a screen point (null over empty screen).
  GameObject* RaycastAt(Vector2 screen);
  // The object that handles a press landing on `hit`.
  static GameObject* HandlerOf(GameObject* hit);

  // Pointer events, as FrameBegin derives them from the input service;
  // public for hosts that deliver presses themselves.
  void PointerDown(int pointerId, Vector2 screen);
  void PointerDrag(int pointerId, Vector2 screen);
  void PointerUp(int pointerId, Vector2 screen, bool canceled = false);

  InputField* focusedField() const;
  // Focusing another field (or none) ends editing of the current one.
  void Focus(InputField* field);

  void FrameBegin() override;

 private:
  struct Pointer {
    int id = 0;
    bool down = false;
    Ref<GameObject> pressed;
  };
  Pointer* Slot(int pointerId, bool create);
  void Typing();

  Engine& engine_;
  Vector2 screen_{1280, 720};
  std::array<Pointer, 11> pointers_{};
  std::vector<UiDrawItem> items_;
  Ref<Component> focused_;
};

}  // namespace hb
