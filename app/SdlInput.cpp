/*
 * Translates SDL keyboard, text, mouse and touch events into calls on the input service, one event
 * per Handle call. Mouse buttons take the same press and release path as keys. Touches are
 * renumbered by FingerSlot into small slots, and each slot keeps its last position so that
 * ReleaseAll can end the touch without an event. Keys, buttons and fingers with no counterpart are
 * dropped.
 */
#include "app/SdlInput.h"

#include <SDL_keyboard.h>
#include <SDL_touch.h>

#include "engine/core/Math.h"
#include "engine/input/InputService.h"

namespace hb {

std::optional<KeyCode> SdlInput::KeyFromSdl(SDL_Keycode key) {
  // The offset arithmetic needs consecutive values in both enums: SDLK_c lies 2 past SDLK_a and
  // becomes KeyCode::A + 2. Digits and F1 to F12 work the same way, so reordering KeyCode would
  // break them.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  switch (key) {
    case SDLK_ESCAPE:
    // Android's back key shares Escape, the key that SdlGamepad also presses for its Back control.
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    default: return std::nullopt;
  }
}

namespace {
// A table rather than arithmetic, because SDL numbers the middle button before the right one while
// here the right is Mouse1.
std::optional<KeyCode> MouseKey(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return KeyCode::Mouse0;
    case SDL_BUTTON_RIGHT: return KeyCode::Mouse1;
    case SDL_BUTTON_MIDDLE: return KeyCode::Mouse2;
    default: return std::nullopt;
  }
}
}  // namespace

// Matches finger and device together, since two touch devices may use the same finger id. Only a
// finger going down passes create; with it false, an unknown finger yields -1.
int SdlInput::FingerSlot(SDL_TouchID device, SDL_FingerID id, bool create) {
  for (size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i].used && fingers_[i].sdlId == id && fingers_[i].device == device) return static_cast<int>(i);
  if (!create) return -1;
  for (size_t i = 0; i < fingers_.size(); ++i)
    if (!fingers_[i].used) {
      // The lowest free slot is reused: with slots 0 and 1 taken, lifting the first finger gives 0
      // to the next one.
      fingers_[i] = Finger{true, id, device, {0, 0}};
      return static_cast<int>(i);
    }
  return -1;  // more fingers than the game tracks: the extra ones are ignored
}

void SdlInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
      // The system's auto-repeat is ignored, so holding a key counts as one press.
      if (e.key.repeat) break;
      if (auto k = KeyFromSdl(e.key.keysym.sym)) input_.PressKey(*k);
      break;
    case SDL_KEYUP:
      if (auto k = KeyFromSdl(e.key.keysym.sym)) input_.ReleaseKey(*k);
      break;
    case SDL_TEXTINPUT:
      input_.AddText(e.text.text);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers arrive as touches
      input_.SetMousePosition(ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      // SDL's y grows downwards, so the sign is turned to make upward motion positive.
      input_.AddMouseMotion(Vector2{static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel)} /
                            kPixelsPerLookUnit);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      auto k = MouseKey(e.button.button);
      if (!k) break;
      // The position is set before the button, so a click counts where it happened even if no
      // motion event came first.
      input_.SetMousePosition(ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      if (e.type == SDL_MOUSEBUTTONDOWN)
        input_.PressKey(*k);
      else
        input_.ReleaseKey(*k);
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      float notches = e.wheel.preciseY;
      // A flipped wheel reports its values reversed; negating them gives both settings the same
      // direction.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      input_.AddScroll(notches * kScrollPerNotch);
      break;
    }
    case SDL_FINGERDOWN: {
      int slot = FingerSlot(e.tfinger.touchId, e.tfinger.fingerId, true);
      // A finger refused here stays ignored until it lifts, as its later events find no slot
      // either.
      if (slot < 0) break;
      fingers_[slot].last = FingerPosition(e.tfinger);
      input_.BeginTouch(slot, fingers_[slot].last);
      break;
    }
    case SDL_FINGERMOTION: {
      int slot = FingerSlot(e.tfinger.touchId, e.tfinger.fingerId, false);
      if (slot < 0) break;
      fingers_[slot].last = FingerPosition(e.tfinger);
      input_.MoveTouch(slot, fingers_[slot].last);
      break;
    }
    case SDL_FINGERUP: {
      int slot = FingerSlot(e.tfinger.touchId, e.tfinger.fingerId, false);
      if (slot < 0) break;
      input_.EndTouch(slot, FingerPosition(e.tfinger));
      // The slot is freed only after the touch has ended, because its number identifies the touch.
      fingers_[slot].used = false;
      break;
    }
    default: break;
  }
}

void SdlInput::ReleaseAll() {
  // A button comes up off screen, so the press in progress clicks nothing.
  input_.SetMousePosition({-1, -1});
  input_.ReleaseAllKeys();
  for (size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i].used) {
      // There is no event to take a position from, so the last known one is used.
      input_.EndTouch(static_cast<int>(i), fingers_[i].last, true);
      // Once the slot is free, later motion or lift events of the same finger find nothing, so its
      // touch is not ended twice. The finger has to come down again to count.
      fingers_[i].used = false;
    }
}

}  // namespace hb
