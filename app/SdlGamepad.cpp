/*
 * Turns controller events into touches, key presses and axis values for the input service. Handle
 * mostly stores: sticks go to left_ and right_, buttons to pending_, and Update applies them once
 * a frame. Press finds the on-screen object for a control by name, and Touch puts a virtual finger
 * on its centre. held_ and lookDown_ remember what is down, so that ReleaseAll can let go of it
 * without further events.
 */
#include "app/SdlGamepad.h"

#include <SDL.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/UiLayout.h"

namespace hb {

namespace {

// Searches depth first, testing a parent before its children. An inactive object, or one about to
// be destroyed, hides everything below it.
GameObject* FindIn(GameObject* go, std::string_view name) {
  if (!go->activeInHierarchy() || go->destroyRequested()) return nullptr;
  if (go->name() == name) return go;
  for (Transform* t : go->transform()->children())
    if (GameObject* found = FindIn(t->gameObject(), name)) return found;
  return nullptr;
}

}  // namespace

SdlGamepad::~SdlGamepad() {
  // Controllers are closed while their subsystem still runs. It is quit only if Init succeeded,
  // because SDL counts starts and quits.
  for (SDL_GameController* p : pads_) SDL_GameControllerClose(p);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlGamepad::Init() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Info(std::string("Gamepads: not available: ") + SDL_GetError());
    return false;
  }
  started_ = true;
  return true;
}

float SdlGamepad::Stick(int raw) {
  // SDL reports -32768 to 32767, so the lowest reading falls just under -1 and is clamped. A raw
  // 16384 is about 0.5 and comes out as 0.375, from 0.3 / 0.8.
  float v = static_cast<float>(raw) / 32767.0f;
  v = std::max(-1.0f, std::min(1.0f, v));
  float a = std::fabs(v);
  if (a < kDeadZone) return 0;
  // Rescaled so that the edge of the dead zone reads 0, not a jump to 0.2.
  return std::copysign((a - kDeadZone) / (1 - kDeadZone), v);
}

std::optional<SdlGamepad::Control> SdlGamepad::ControlFor(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return Control::Run;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_X: return Control::Kick;
    case SDL_CONTROLLER_BUTTON_START: return Control::Pause;
    case SDL_CONTROLLER_BUTTON_BACK: return Control::Back;
    default: return std::nullopt;
  }
}

std::vector<std::string_view> SdlGamepad::TargetsOf(Control c) {
  switch (c) {
    case Control::Run: return {"RunButton"};
    case Control::Kick: return {"AttackButton"};
    case Control::Pause: return {"Resume", "PauseButton"};  // while paused, Start resumes
    case Control::Back: return {};
  }
  return {};
}

GameObject* SdlGamepad::FindActive(Engine& engine, std::string_view name) {
  for (GameObject* root : engine.world().roots())
    if (GameObject* found = FindIn(root, name)) return found;
  return nullptr;
}

void SdlGamepad::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // Here the event carries a device index, but on removal it carries an instance id, which is
      // why the removal branch searches the open pads.
      if (SDL_GameController* p = SDL_GameControllerOpen(e.cdevice.which)) {
        pads_.push_back(p);
        Log::Info(std::string("Gamepad connected: ") + (SDL_GameControllerName(p) ? SDL_GameControllerName(p) : "?"));
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      for (size_t i = 0; i < pads_.size(); ++i) {
        SDL_Joystick* j = SDL_GameControllerGetJoystick(pads_[i]);
        if (j && SDL_JoystickInstanceID(j) == e.cdevice.which) {
          SDL_GameControllerClose(pads_[i]);
          pads_.erase(pads_.begin() + static_cast<long>(i));
          // A pad that is gone sends no more button releases, so everything held is let go at
          // once, including what another pad holds.
          ReleaseAll();
          // The erase has shifted the list, so the loop must stop here.
          break;
        }
      }
      break;
    case SDL_CONTROLLERAXISMOTION: {
      float v = Stick(e.caxis.value);
      switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: left_.x = v; break;
        case SDL_CONTROLLER_AXIS_LEFTY: left_.y = -v; break;  // the engine's y points up
        case SDL_CONTROLLER_AXIS_RIGHTX: right_.x = v; break;
        case SDL_CONTROLLER_AXIS_RIGHTY: right_.y = -v; break;
        default: break;
      }
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (auto c = ControlFor(e.cbutton.button)) pending_[static_cast<size_t>(*c)] = e.type == SDL_CONTROLLERBUTTONDOWN;
      break;
    default: break;
  }
}

void SdlGamepad::Touch(int finger, GameObject* target, Vector2 screen) {
  // A null target, or one without a screen rectangle, gets no touch.
  auto rect = target ? UiLayout::ScreenRect(target, screen) : std::nullopt;
  if (!rect) return;
  pressedAt_[static_cast<size_t>(finger - kFirstFinger)] = rect->center();
  input_.BeginTouch(finger, rect->center());
}

void SdlGamepad::Press(Control c, bool down, Vector2 screen) {
  const size_t i = static_cast<size_t>(c);
  // Drops repeated states, which also lets ReleaseAll call this for every control and affect only
  // those that are held.
  if (held_[i] == down) return;
  held_[i] = down;
  if (c == Control::Back) {
    if (down) input_.PressKey(KeyCode::Escape);
    else input_.ReleaseKey(KeyCode::Escape);
    return;
  }
  // Each control has its own finger, so they can be down together: 100 for Run, 101 for Kick, 102
  // for Pause.
  const int finger = kFirstFinger + static_cast<int>(i);
  if (!down) {
    input_.EndTouch(finger, pressedAt_[i]);
    return;
  }
  for (std::string_view name : TargetsOf(c))
    if (GameObject* target = FindActive(engine_, name)) return Touch(finger, target, screen);
}

void SdlGamepad::Update(float dt, Vector2 screen) {
  // An empty entry means no event arrived; a stored false is a release and still has to reach
  // Press.
  for (size_t i = 0; i < pending_.size(); ++i)
    if (pending_[i]) {
      Press(static_cast<Control>(i), *pending_[i], screen);
      pending_[i].reset();
    }
  // Set every frame, zeros included, and ahead of the look code, which may return early.
  input_.SetAxisOverride("Horizontal", left_.x);
  input_.SetAxisOverride("Vertical", left_.y);

  // The right stick drags a finger across the look pad; let go, it lifts.
  const int finger = kFirstFinger + 10;
  // Comparing with 0 works because Stick returns exactly 0 inside the dead zone.
  const bool looking = right_.x != 0 || right_.y != 0;
  if (!looking) {
    if (lookDown_) input_.EndTouch(finger, lookAt_);
    lookDown_ = false;
    return;
  }
  // The first frame only puts the finger down at the middle of the pad; dragging starts with the
  // next. While no pad is active this is tried again each frame the stick is held.
  if (!lookDown_) {
    GameObject* pad = FindActive(engine_, "TrackPad");
    auto rect = pad ? UiLayout::ScreenRect(pad, screen) : std::nullopt;
    if (!rect) return;
    lookFrom_ = lookAt_ = rect->center();
    input_.BeginTouch(finger, lookAt_);
    lookDown_ = true;
    return;
  }
  // At full deflection and 60 frames a second this moves 15 pixels a frame.
  lookAt_ += right_ * (kLookPixelsPerSecond * dt);
  input_.MoveTouch(finger, lookAt_);
  // Far from where it started, the finger lifts and comes down again at the
  // middle, so it never runs off the pad.
  if (std::fabs(lookAt_.x - lookFrom_.x) > 200 || std::fabs(lookAt_.y - lookFrom_.y) > 120) {
    input_.EndTouch(finger, lookAt_);
    // With the flag cleared, the next Update takes the touch-down branch again if the stick is
    // still held.
    lookDown_ = false;
  }
}

void SdlGamepad::ReleaseAll() {
  // The screen size is not used for a release, which takes its position from pressedAt_.
  for (size_t i = 0; i < held_.size(); ++i) Press(static_cast<Control>(i), false, {0, 0});
  // Queued presses are dropped too, or the next Update would apply them after the release.
  pending_ = {};
  left_ = right_ = {0, 0};
  input_.SetAxisOverride("Horizontal", 0);
  input_.SetAxisOverride("Vertical", 0);
  if (lookDown_) input_.EndTouch(kFirstFinger + 10, lookAt_);
  lookDown_ = false;
}

}  // namespace hb
