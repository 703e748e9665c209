#include "engine/kit/character/ButtonKey.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"

namespace hb {

namespace {
bool Down(KeyCode k) { return k != KeyCode::None && Input::GetKeyDown(k); }
bool Held(KeyCode k) { return k != KeyCode::None && Input::GetKey(k); }
}  // namespace

bool ButtonKey::Usable() const {
  if (auto* b = GetComponent<Button>()) return b->IsInteractable();
  return true;
}

void ButtonKey::Update() {
  const bool pressed = Down(key) || Down(altKey);
  const bool holding = Held(key) || Held(altKey);
  if (pressed && Usable()) {
    if (auto* b = GetComponent<Button>()) b->OnPointerClick();
    if (auto* trigger = GetComponent<EventTrigger>(); trigger && trigger->isActiveAndEnabled() && !held_) {
      held_ = true;
      trigger->onPointerDown.Invoke();
    }
  }
  if (held_ && !holding) Release();
}

// A control that goes away under a held key lets go, as under a finger.
void ButtonKey::OnDisable() { Release(); }

void ButtonKey::Release() {
  if (!held_) return;
  held_ = false;
  if (auto* trigger = GetComponent<EventTrigger>()) trigger->onPointerUp.Invoke();
}

HB_REGISTER(ButtonKey) { t.Field("key", &ButtonKey::key).Field("altKey", &ButtonKey::altKey); }

}  // namespace hb
