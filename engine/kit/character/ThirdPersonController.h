// The player's character: walks and sprints relative to the camera, keeps
// stamina and health, drives the animator float "Speed", and steers the
// character camera (look input every frame, a state request every physics
// step). In the gameplay scene the back key quits the game at once.
//
// Moves through a CharacterMotor on the same object when there is one
// (capsule slide with gravity); otherwise it moves the transform directly.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/kit/character/TriggerAction.h"

namespace hb {

class Animator;
class CharacterCamera;
class CharacterMotor;
class Text;
class TouchJoystick;

class ThirdPersonController : public Component {
  HB_COMPONENT(ThirdPersonController)
 public:
  // Designer inputs.
  Ref<TouchJoystick> joystick;  // movement; none: the "Horizontal"/"Vertical" axes
  Ref<TouchJoystick> lookPad;   // look drag; none: the mouse axes, and the wheel zooms
  Ref<GameObject> StaminaBar;   // carries the Image whose fill shows stamina / 100
  float walkSpeed = 2.5f;       // units per second at full input
  float sprintSpeed = 5.5f;
  float rotationSpeed = 720;    // degrees per second toward the move direction
  float maxStamina = 100;
  float staminaDrain = 20;      // per second while sprinting
  float staminaRecovery = 10;   // per second otherwise
  float gravity = 20;           // with a motor only
  float startingHealth = 100;
  Ref<Text> actionPrompt;     // HUD line of the action on offer; its object shows while there is one
  float actionDuration = 1;   // seconds an action runs before the next may start
  // Steer in the camera's frame as it stood when the stick was pushed, kept
  // until the stick is let go or the player looks around: a camera that
  // swings in behind the horse then does not bend its path.
  bool holdSteerFrame = false;
  // Keyboard only (0: the keys steer as the stick does): W and S go along
  // the horse's heading (or, after the player has looked around, along the
  // camera's view), and A and D turn that heading by this many degrees per
  // second, so a held key never chases a camera that swings in behind.
  float keyTurnSpeed = 0;

  // Run-time state.
  bool sprintSwitch = false;  // the Run button
  bool isCrouching = false;
  bool isAiming = false;
  float currentStamina = 100;
  float currentHealth = 100;
  bool isGrounded = true;

  // Camera-state request written by the level's camera zones.
  std::string customCameraState;
  std::string customlookAtPoint;
  bool smoothCameraState = true;
  bool changeCameraState = false;
  // Look input given to the camera once, on the first frame: where the
  // camera starts looking (say, down over the horse's back at the way ahead).
  Vector2 startLook{0, 0};

  // Context actions: objects tagged "Action" whose TriggerAction the
  // character has walked into. The alignment point of the running action.
  Ref<GameObject> actionTarget;
  bool actionRunning = false;

  // The controller of the engine's scene (first live one found), or null.
  static ThirdPersonController* Of(Engine& engine);

  void SetStartingHealth(float health);  // also refills current health
  void Sprint(bool on) { sprintSwitch = on; }
  // The action button: starts the action on offer at the next physics step.
  void Action() { actionPressed_ = true; }
  TriggerAction* currentAction() const { return currentAction_.get(); }
  // As a zone hands it over: an empty state name switches the request off.
  void RequestCameraState(std::string_view state, std::string_view lookPoint, bool smooth);

  // Sprinting this step: switch on, moving, and stamina left. Once stamina
  // runs out the horse walks until the switch is let go.
  bool sprinting() const { return sprinting_; }
  Vector2 moveInput() const;
  CharacterCamera* camera() const;

  void Start() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  void StepAction(float dt);
  void ShowPrompt(bool on);

  void Move(Vector2 input, float dt);
  bool KeysSteer() const;  // movement keys held, no finger on the stick
  void Step(Vector3 step, float dt);  // through the motor when there is one
  void RequestCamera();

  Ref<CharacterCamera> camera_;
  Ref<Animator> animator_;
  Ref<CharacterMotor> motor_;
  float verticalSpeed_ = 0;
  bool sprinting_ = false;
  bool lookStarted_ = false;
  bool exhausted_ = false;
  Ref<TriggerAction> currentAction_;
  Vector3 steerForward_{0, 0, 1};
  bool steerHeld_ = false;
  bool keySteering_ = false;
  bool lookedAround_ = false;  // look input since the keys last took a heading
  bool looking_ = false;  // look input this frame
  bool actionPressed_ = false;
  float actionLeft_ = 0;
};

}  // namespace hb
