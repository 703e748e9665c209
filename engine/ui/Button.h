// A push button. A press runs `onClick`: the scene's wired calls in order,
// then the listeners added by game code.
#pragma once

#include <functional>

#include "engine/core/Reflection.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace hb {

class Button : public Selectable {
  HB_COMPONENT(Button)
 public:
  UiEvent onClick;

  Connection AddListener(std::function<void()> fn) { return onClick.AddListener(std::move(fn)); }
  // A click, as the pointer's release over the button gives it; nothing
  // happens unless the button is interactable.
  void Press();
  void OnPointerClick() { Press(); }
};

}  // namespace hb
