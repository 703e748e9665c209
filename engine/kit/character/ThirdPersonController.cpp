#include "engine/kit/character/ThirdPersonController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/kit/character/CharacterCamera.h"
#include "engine/kit/character/TriggerAction.h"
#include "engine/kit/joystick/TouchJoystick.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace hb {

namespace {

// Turns `from` toward `to` by at most `maxDegrees`.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  // A quaternion and its negative are the same rotation, so the sign is dropped; the clamp keeps
  // rounding from pushing acos out of its domain.
  float d = std::clamp(std::fabs(glm::dot(from, to)), 0.0f, 1.0f);
  float angle = 2.0f * std::acos(d) * math::kRad2Deg;
  // Close enough, or too close to divide by. Otherwise slerp covers the allowed share: 90 degrees
  // apart with 9 allowed gives 0.1 of the way.
  if (angle <= maxDegrees || angle < 1e-4f) return to;
  return glm::slerp(from, to, maxDegrees / angle);
}

Vector3 Flat(Vector3 v) {
  v.y = 0;
  // A vector pointing almost straight up or down has no heading, so the result is zero and callers
  // must check for it.
  float len = glm::length(v);
  return len > 1e-5f ? v / len : Vector3{0, 0, 0};
}

}  // namespace

ThirdPersonController* ThirdPersonController::Of(Engine& engine) {
  return engine.world().FindObjectOfType<ThirdPersonController>();
}

void ThirdPersonController::SetStartingHealth(float health) {
  startingHealth = health;
  currentHealth = health;
}

void ThirdPersonController::RequestCameraState(std::string_view state, std::string_view lookPoint, bool smooth) {
  smoothCameraState = smooth;
  customCameraState = state;
  customlookAtPoint = lookPoint;
  // An empty state name withdraws the request and returns the camera to the states RequestCamera
  // picks.
  changeCameraState = !state.empty();
}

Vector2 ThirdPersonController::moveInput() const {
  Vector2 v = joystick ? joystick->value()  // a disabled stick steers nothing
                       : Vector2{Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")};
  if (!std::isfinite(v.x) || !std::isfinite(v.y)) return {0, 0};
  // Only lengths above 1 are scaled: (1, 1) becomes about (0.71, 0.71), so diagonals are no
  // faster, while a half-pushed stick still gives half speed.
  float len = glm::length(v);
  return len > 1 ? v / len : v;
}

CharacterCamera* ThirdPersonController::camera() const { return camera_.get(); }

void ThirdPersonController::Start() {
  // Found once here; a camera, animator or motor added later goes unnoticed, and each use copes
  // with a missing one.
  camera_ = gameObject()->world().FindObjectOfType<CharacterCamera>();
  animator_ = GetComponent<Animator>();
  motor_ = GetComponent<CharacterMotor>();
  currentHealth = startingHealth;
  currentStamina = std::max(0.0f, std::min(currentStamina, maxStamina));
}

void ThirdPersonController::FixedUpdate() {
  float dt = Time::deltaTime();
  Vector2 input = moveInput();
  float amount = glm::length(input);
  bool moving = amount > 1e-3f;

  // Running dry ends the sprint until the switch is let go, so the horse
  // does not stutter between run and walk on the last drops of stamina.
  if (!sprintSwitch) exhausted_ = false;
  sprinting_ = sprintSwitch && moving && !exhausted_ && currentStamina > 0;
  if (sprinting_) {
    currentStamina = std::max(0.0f, currentStamina - staminaDrain * dt);
    if (currentStamina <= 0) exhausted_ = true;
  } else {
    currentStamina = std::min(maxStamina, currentStamina + staminaRecovery * dt);
  }

  Move(input, dt);

  // A walk at full input sends 1; with walk speed 2 and sprint speed 6 a full sprint sends 3. A
  // walk speed of zero skips the division.
  if (Animator* a = animator_.get(); a && a->HasParameter("Speed"))
    a->SetFloat("Speed", moving ? amount * (sprinting_ && walkSpeed > 0 ? sprintSpeed / walkSpeed : 1.0f) : 0.0f);

  if (GameObject* bar = StaminaBar.get())
    if (auto* img = bar->GetComponent<Image>()) img->SetFillAmount(currentStamina / 100.0f);

  StepAction(dt);
  RequestCamera();
}

void ThirdPersonController::ShowPrompt(bool on) {
  Text* prompt = actionPrompt.get();
  if (!prompt) return;
  TriggerAction* action = currentAction_.get();
  if (on && action) prompt->text = action->message;
  prompt->gameObject()->SetActive(on);
}

void ThirdPersonController::OnTriggerEnter(Collider& other) {
  GameObject* go = other.gameObject();
  if (!go->CompareTag("Action")) return;
  auto* action = go->GetComponent<TriggerAction>();
  if (!action) {
    Log::Info("ThirdPersonController: action object '" + go->name() + "' has no TriggerAction; ignored");
    return;
  }
  // With overlapping triggers the last one entered wins, and OnTriggerExit ignores the others.
  currentAction_ = action;
  ShowPrompt(!action->autoAction);
}

void ThirdPersonController::OnTriggerExit(Collider& other) {
  if (!currentAction_ || other.gameObject() != currentAction_->gameObject()) return;
  currentAction_.reset();
  ShowPrompt(false);
}

void ThirdPersonController::StepAction(float dt) {
  // Taken and cleared on every step, so a press made during a running action or away from any
  // trigger is not saved up for later.
  bool pressed = std::exchange(actionPressed_, false);
  if (actionRunning) {
    actionLeft_ -= dt;
    if (actionLeft_ > 0) return;
    actionRunning = false;
  }
  TriggerAction* action = currentAction_.get();
  if (!action || !(action->autoAction || pressed)) return;
  ShowPrompt(false);
  actionTarget = action->target;
  // Move has already turned the character in this step, so the action's facing is the one that
  // stands at its end.
  transform()->SetRotation(action->transform()->rotation());
  actionRunning = true;
  actionLeft_ = actionDuration;
  if (Animator* a = animator_.get(); a && a->HasParameter("Action")) a->SetTrigger("Action");
  // One go per visit: walking in again offers it anew.
  currentAction_.reset();
}

bool ThirdPersonController::KeysSteer() const {
  if (keyTurnSpeed <= 0) return false;
  if (TouchJoystick* stick = joystick.get(); stick && stick->isHeld()) return false;
  for (KeyCode k : {KeyCode::W, KeyCode::A, KeyCode::S, KeyCode::D, KeyCode::UpArrow, KeyCode::DownArrow,
                    KeyCode::LeftArrow, KeyCode::RightArrow})
    if (Input::GetKey(k)) return true;
  return false;
}

void ThirdPersonController::Move(Vector2 input, float dt) {
  Vector3 fwd = math::kForward, right = math::kRight;
  const bool moving = glm::length(input) > 1e-3f;
  Transform* t = transform();
  // The keys' axes ease out after the keys come up: the keys steer until then.
  const bool wasKeys = keySteering_;
  if (!moving) keySteering_ = false;
  else if (KeysSteer()) keySteering_ = true;
  else if (TouchJoystick* stick = joystick.get(); stick && stick->isHeld()) keySteering_ = false;
  if (keySteering_) {
    // The keys take up the horse's own heading, or where the player has
    // looked since they last steered.
    if (!wasKeys || looking_) {
      Vector3 f = lookedAround_ && camera_ ? Flat(camera_->transform()->forward()) : Vector3{0, 0, 0};
      if (glm::length(f) == 0) f = Flat(t->forward());
      if (glm::length(f) > 0) steerForward_ = f;
      lookedAround_ = false;
    }
    steerHeld_ = true;
    float yaw = std::atan2(steerForward_.x, steerForward_.z) * math::kRad2Deg + input.x * keyTurnSpeed * dt;
    steerForward_ = math::AngleAxis(yaw, math::kUp) * math::kForward;
    Vector3 dir = steerForward_ * input.y;
    Vector3 face = std::fabs(input.y) > 1e-3f ? Flat(dir) : steerForward_;
    t->SetRotation(RotateTowards(t->rotation(), math::LookRotation(face), rotationSpeed * dt));
    Step(dir * (sprinting_ ? sprintSpeed : walkSpeed) * dt, dt);
    return;
  }
  if (CharacterCamera* cam = camera_.get()) {
    Vector3 f = Flat(cam->transform()->forward());
    if (holdSteerFrame && moving) {
      if (!steerHeld_ || looking_) steerForward_ = glm::length(f) > 0 ? f : steerForward_;
      steerHeld_ = true;
      f = steerForward_;
    }
    if (glm::length(f) > 0) {
      fwd = f;
      right = Vector3{f.z, 0, -f.x};
    }
  }
  if (!moving) steerHeld_ = false;
  Vector3 dir = fwd * input.y + right * input.x;
  float speed = sprinting_ ? sprintSpeed : walkSpeed;
  if (glm::length(dir) > 1e-3f)
    t->SetRotation(RotateTowards(t->rotation(), math::LookRotation(Flat(dir)), rotationSpeed * dt));
  Step(dir * speed * dt, dt);
}

void ThirdPersonController::Step(Vector3 step, float dt) {
  Transform* t = transform();
  CharacterMotor* motor = motor_.get();
  if (!motor || !motor->isActiveAndEnabled()) {
    t->Translate(step);
    isGrounded = true;
    return;
  }
  // Keep a little downward speed on the ground so slopes and steps down
  // keep the capsule in contact.
  verticalSpeed_ = isGrounded ? -1.0f : verticalSpeed_ - gravity * dt;
  motor->Move(step + Vector3{0, verticalSpeed_ * dt, 0});
  isGrounded = motor->isGrounded;
  if (isGrounded && verticalSpeed_ < -1.0f) verticalSpeed_ = -1.0f;
}

void ThirdPersonController::RequestCamera() {
  CharacterCamera* cam = camera_.get();
  if (!cam) return;
  // Aiming overrides a custom state, and crouching overrides aiming in the fallback.
  if (changeCameraState && !isAiming) cam->ChangeState(customCameraState, customlookAtPoint, smoothCameraState);
  else cam->ChangeState(isCrouching ? "Crouch" : isAiming ? "Aim" : "Default", true);
}

void ThirdPersonController::LateUpdate() {
  if (CharacterCamera* cam = camera_.get()) {
    if (!lookStarted_) {
      lookStarted_ = true;
      cam->RotateCamera(startLook.x, startLook.y);
    }
    if (TouchJoystick* pad = lookPad.get()) {
      Vector2 look = pad->value();
      looking_ = look.x != 0 || look.y != 0;
      lookedAround_ = lookedAround_ || looking_;
      cam->RotateCamera(look.x, look.y);
    } else {
      float x = Input::GetAxis("Mouse X"), y = Input::GetAxis("Mouse Y");
      looking_ = x != 0 || y != 0;
      lookedAround_ = lookedAround_ || looking_;
      cam->RotateCamera(x, y);
      cam->Zoom(Input::GetAxis("Mouse ScrollWheel"));
    }
  }
  if (Input::GetKeyDown(KeyCode::E)) Action();
  // No confirmation during a mission: the back key leaves the game.
  if (Input::GetKeyDown(KeyCode::Escape)) Application::Quit();
}

HB_REGISTER(ThirdPersonController) {
  t.Field("joystick", &ThirdPersonController::joystick)
      .Field("lookPad", &ThirdPersonController::lookPad)
      .Field("StaminaBar", &ThirdPersonController::StaminaBar)
      .Field("walkSpeed", &ThirdPersonController::walkSpeed)
      .Field("sprintSpeed", &ThirdPersonController::sprintSpeed)
      .Field("rotationSpeed", &ThirdPersonController::rotationSpeed)
      .Field("maxStamina", &ThirdPersonController::maxStamina)
      .Field("staminaDrain", &ThirdPersonController::staminaDrain)
      .Field("staminaRecovery", &ThirdPersonController::staminaRecovery)
      .Field("gravity", &ThirdPersonController::gravity)
      .Field("startingHealth", &ThirdPersonController::startingHealth)
      .Field("actionPrompt", &ThirdPersonController::actionPrompt)
      .Field("actionDuration", &ThirdPersonController::actionDuration)
      .Field("holdSteerFrame", &ThirdPersonController::holdSteerFrame)
      .Field("keyTurnSpeed", &ThirdPersonController::keyTurnSpeed)
      .Field("actionTarget", &ThirdPersonController::actionTarget)
      .Field("actionRunning", &ThirdPersonController::actionRunning)
      .Field("sprintSwitch", &ThirdPersonController::sprintSwitch)
      .Field("isCrouching", &ThirdPersonController::isCrouching)
      .Field("isAiming", &ThirdPersonController::isAiming)
      .Field("currentStamina", &ThirdPersonController::currentStamina)
      .Field("currentHealth", &ThirdPersonController::currentHealth)
      .Field("customCameraState", &ThirdPersonController::customCameraState)
      .Field("customlookAtPoint", &ThirdPersonController::customlookAtPoint)
      .Field("smoothCameraState", &ThirdPersonController::smoothCameraState)
      .Field("changeCameraState", &ThirdPersonController::changeCameraState)
      .Field("startLook", &ThirdPersonController::startLook);
  t.Method("SetStartingHealth", &ThirdPersonController::SetStartingHealth)
      .Method("Sprint", &ThirdPersonController::Sprint)
      .Method("Action", &ThirdPersonController::Action);
}

}  // namespace hb
