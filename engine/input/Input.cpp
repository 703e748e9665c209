#include "engine/input/Input.h"

#include "engine/core/RunningEngine.h"
#include "engine/input/InputService.h"

namespace hb {

InputService* Input::Service() { return RunningService<InputService>(); }

namespace {
// An unknown name becomes KeyCode::None, which is still passed on to the service like any other
// key.
KeyCode Named(std::string_view name) { return KeyFromName(name).value_or(KeyCode::None); }
KeyCode MouseKey(int button) {
  switch (button) {
    case 0: return KeyCode::Mouse0;
    case 1: return KeyCode::Mouse1;
    case 2: return KeyCode::Mouse2;
    default: return KeyCode::None;
  }
}
}  // namespace

bool Input::GetKey(KeyCode key) { return Service() && Service()->GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return Service() && Service()->GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return Service() && Service()->GetKeyUp(key); }
bool Input::GetKey(std::string_view name) { return GetKey(Named(name)); }
bool Input::GetKeyDown(std::string_view name) { return GetKeyDown(Named(name)); }
bool Input::GetKeyUp(std::string_view name) { return GetKeyUp(Named(name)); }

float Input::GetAxis(std::string_view name) { return Service() ? Service()->GetAxis(name) : 0; }
float Input::GetAxisRaw(std::string_view name) { return Service() ? Service()->GetAxisRaw(name) : 0; }

int Input::touchCount() { return Service() ? Service()->touchCount() : 0; }
Touch Input::GetTouch(int index) { return Service() ? Service()->GetTouch(index) : Touch{}; }

Vector2 Input::mousePosition() { return Service() ? Service()->mousePosition() : Vector2{0, 0}; }
bool Input::GetMouseButton(int button) { return GetKey(MouseKey(button)); }
bool Input::GetMouseButtonDown(int button) { return GetKeyDown(MouseKey(button)); }
bool Input::GetMouseButtonUp(int button) { return GetKeyUp(MouseKey(button)); }
// The result is a view, not a copy, so it must not outlive the characters the service exposes.
std::string_view Input::inputString() { return Service() ? Service()->inputString() : std::string_view{}; }

}  // namespace hb
