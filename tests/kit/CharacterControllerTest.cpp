#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/InputService.h"
#include "engine/kit/character/CharacterCamera.h"
#include "engine/kit/character/ThirdPersonController.h"
#include "engine/kit/joystick/TouchJoystick.h"
#include "engine/ui/Image.h"
#include "support/TestEngine.h"

namespace hb {

// Writes down what the controller asks of its camera.
class RecordingCamera : public CharacterCamera {
  // Needed along with the registration below so that scene JSON can name RecordingCamera as a
  // component type and the engine knows it as a CharacterCamera.
  HB_COMPONENT(RecordingCamera)
 public:
  std::vector<std::string> requests;  // "state/point/smooth"
  Vector2 look{0, 0};
  int lookCalls = 0;
  float zoom = 0;
  void RotateCamera(float x, float y) override {
    look = {x, y};
    ++lookCalls;
  }
  void Zoom(float v) override { zoom += v; }
  void ChangeState(std::string_view s, bool smooth) override {
    requests.push_back(std::string(s) + "//" + (smooth ? "1" : "0"));
  }
  // Both overloads write the same three-part form, so a request without a point reads "Default//1"
  // and one with a point "Bridge/Left/0". The last digit is the smooth flag.
  void ChangeState(std::string_view s, std::string_view p, bool smooth) override {
    requests.push_back(std::string(s) + "/" + std::string(p) + "/" + (smooth ? "1" : "0"));
  }
  void SetTarget(GameObject*) override {}
};
HB_REGISTER_EAGER(RecordingCamera) { t.Base<CharacterCamera>(); }

namespace {

using test::TestEngine;

// Fifty steps make one second, so a speed in units per second can be read straight from the
// distance covered in fifty steps.
constexpr double kStep = 0.02;

// Extra fields are spliced in after StaminaBar, and the comma is added here, so the caller passes
// bare "name": value text. The camera is turned 90 degrees about y to make camera-relative and
// world-relative movement give different results.
std::string Scene(const std::string& controllerFields = "") {
  return R"({"objects": [
    {"name": "Player", "components": [
      {"type": "Animator", "fields": {"parameters": {"Speed": 0.0}}},
      {"type": "ThirdPersonController", "fields": {"StaminaBar": "/Canvas/Stamina")" +
         (controllerFields.empty() ? "" : ", " + controllerFields) + R"(}}]},
    {"name": "Cam", "transform": {"rotation": [0, 90, 0]}, "components": [{"type": "RecordingCamera"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Stamina", "components": [{"type": "Image"}]},
      {"name": "Stick", "components": [{"type": "TouchJoystick"}]}]}
  ]})";
}

// Loads the scene and keeps pointers into it; they are valid as long as the engine t lives and no
// other scene is loaded. The constructor uses EXPECT_TRUE because the ASSERT macros return from
// the function, which a constructor does not allow.
struct PlayerRig {
  TestEngine t;
  ThirdPersonController* player = nullptr;
  RecordingCamera* cam = nullptr;
  InputService* input = nullptr;
  explicit PlayerRig(const std::string& scene = Scene()) {
    std::string err;
    EXPECT_TRUE(t.Load(scene, &err)) << err;
    player = t.Get<ThirdPersonController>("/Player");
    cam = t.Get<RecordingCamera>("/Cam");
    input = t.engine().Get<InputService>();
  }
  void Steps(int n) { t.Frames(n, kStep); }
  Vector3 pos() { return player->transform()->position(); }
  float speedParam() { return t.Get<Animator>("/Player")->GetFloat("Speed"); }
  float staminaFill() { return t.Get<Image>("/Canvas/Stamina")->fillAmount(); }
};

TEST(CharacterController, WalksRelativeToTheCameraAndTurnsThatWay) {
  PlayerRig r;
  r.input->SetAxisOverride("Vertical", 1);
  r.Steps(51);  // input reaches the steps from the second frame on
  // The camera looks along +x, so "forward" walks along +x at walkSpeed.
  EXPECT_NEAR(r.pos().x, 2.5f, 0.06f);
  EXPECT_NEAR(r.pos().z, 0, 1e-3);
  EXPECT_NEAR(r.player->transform()->forward().x, 1, 1e-3);
  EXPECT_NEAR(r.speedParam(), 1, 1e-4);
  EXPECT_EQ(ThirdPersonController::Of(r.t.engine()), r.player);

  r.input->ClearAxisOverride("Vertical");
  r.Steps(2);
  Vector3 stopped = r.pos();
  r.Steps(10);
  EXPECT_NEAR(glm::length(r.pos() - stopped), 0, 1e-5);
  EXPECT_NEAR(r.speedParam(), 0, 1e-6);
}

// A sprinting step costs 0.4 stamina, so fifty take 20 from the full 100; the 0.4 in the expected
// value is one step more, and the tolerance of 0.5 allows for a step either way.
TEST(CharacterController, SprintDrainsStaminaAndRestRefillsIt) {
  PlayerRig r;
  r.Steps(1);
  EXPECT_NEAR(r.staminaFill(), 1, 1e-4);
  r.input->SetAxisOverride("Vertical", 1);
  r.player->Sprint(true);
  r.Steps(1);
  Vector3 before = r.pos();
  r.Steps(50);  // one second of sprinting
  EXPECT_TRUE(r.player->sprinting());
  EXPECT_NEAR(r.pos().x - before.x, 5.5f, 0.06f);
  EXPECT_NEAR(r.player->currentStamina, 80 - 0.4f, 0.5f);
  EXPECT_NEAR(r.staminaFill(), r.player->currentStamina / 100, 1e-5);
  EXPECT_GT(r.speedParam(), 1.5f);

  // Out of stamina: the switch stays on but the horse walks until it is let go.
  r.player->currentStamina = 0.1f;
  // The 0.1 left is less than one step costs, so sprinting ends although sprintSwitch stays on.
  r.Steps(2);
  EXPECT_FALSE(r.player->sprinting());
  EXPECT_TRUE(r.player->sprintSwitch);
  before = r.pos();
  r.Steps(50);
  EXPECT_NEAR(r.pos().x - before.x, 2.5f, 0.06f);
  // Stamina comes back while walking with the switch still held, yet the distance above shows that
  // sprinting did not resume. It takes a release and a new press.
  EXPECT_GT(r.player->currentStamina, 4);
  r.player->Sprint(false);
  r.Steps(1);
  r.player->Sprint(true);
  r.Steps(1);
  EXPECT_TRUE(r.player->sprinting());

  r.player->Sprint(false);
  r.input->ClearAxisOverride("Vertical");
  r.player->currentStamina = 50;
  // At rest the refill is 10 a second, so 50 becomes 60 after fifty steps.
  r.Steps(50);
  EXPECT_NEAR(r.player->currentStamina, 60, 0.3f);
}

TEST(CharacterController, DisabledJoystickStopsSteeringEvenFromTheKeyboard) {
  PlayerRig r(Scene(R"("joystick": "/Canvas/Stick#TouchJoystick")"));
  r.input->SetAxisOverride("Horizontal", 1);
  // Ten moving steps would cover about 0.5 units, so the limit of 0.2 just proves the direction
  // and that steering worked before the joystick was disabled.
  r.Steps(11);
  EXPECT_LT(r.pos().z, -0.2f);  // the camera's right is world -z
  // The axis override stays on, so from here the disabled joystick alone is what holds the player
  // still.
  r.t.Get<TouchJoystick>("/Canvas/Stick")->SetEnabled(false);
  r.Steps(1);
  Vector3 held = r.pos();
  r.Steps(20);
  EXPECT_NEAR(glm::length(r.pos() - held), 0, 1e-5);
  EXPECT_NEAR(r.speedParam(), 0, 1e-6);
}

TEST(CharacterController, FeedsTheCameraEveryFrameAndRequestsItsStateEveryStep) {
  PlayerRig r;
  r.input->SetAxisOverride("Mouse X", 0.25f);
  r.input->SetAxisOverride("Mouse Y", -0.5f);
  r.input->SetAxisOverride("Mouse ScrollWheel", 1);
  r.Steps(1);
  // The first frame's requests are thrown away and its look calls subtracted, which leaves exactly
  // the three frames that follow.
  r.cam->requests.clear();
  int before = r.cam->lookCalls;
  r.Steps(3);
  EXPECT_EQ(r.cam->lookCalls - before, 3);
  EXPECT_FLOAT_EQ(r.cam->look.x, 0.25f);
  EXPECT_FLOAT_EQ(r.cam->look.y, -0.5f);
  EXPECT_GT(r.cam->zoom, 0);
  EXPECT_EQ(r.cam->requests, (std::vector<std::string>{"Default//1", "Default//1", "Default//1"}));

  struct Case {
    bool crouch, aim, zone;
    std::string expected;
  };
  // The table fixes the order of choice: aiming beats a zone, a zone beats crouching, and Default
  // is left when none applies. Crouch and Aim ask for a smooth change, while a zone passes on its
  // own flag, false here.
  const Case cases[] = {
      {true, false, false, "Crouch//1"},
      {false, true, false, "Aim//1"},
      {false, false, true, "Bridge/Left/0"},
      {false, true, true, "Aim//1"},  // aiming wins over a zone
      {true, false, true, "Bridge/Left/0"},
  };
  for (const Case& c : cases) {
    r.player->isCrouching = c.crouch;
    r.player->isAiming = c.aim;
    r.player->RequestCameraState(c.zone ? "Bridge" : "", c.zone ? "Left" : "", false);
    r.cam->requests.clear();
    r.Steps(1);
    EXPECT_EQ(r.cam->requests, std::vector<std::string>{c.expected}) << c.expected;
  }
  // An empty state name switches the zone's request off again.
  r.player->isCrouching = false;
  // The last case left the zone on, so there is a request to cancel. The point "Left" is still
  // given, which shows that the state name alone decides.
  r.player->RequestCameraState("", "Left", true);
  EXPECT_FALSE(r.player->changeCameraState);
  r.cam->requests.clear();
  r.Steps(1);
  EXPECT_EQ(r.cam->requests, std::vector<std::string>{"Default//1"});
}

// The pad is assigned but not touched, so look and zoom must both stay at zero despite the mouse
// values set here.
TEST(CharacterController, LookPadReplacesTheMouse) {
  std::string scene = Scene(R"("lookPad": "/Canvas/Stick#TouchJoystick")");
  PlayerRig r(scene);
  r.t.Get<TouchJoystick>("/Canvas/Stick")->mode = JoystickMode::Pad;
  r.input->SetAxisOverride("Mouse X", 3);
  r.input->SetAxisOverride("Mouse ScrollWheel", 1);
  r.Steps(3);
  EXPECT_FLOAT_EQ(r.cam->look.x, 0);
  EXPECT_FLOAT_EQ(r.cam->zoom, 0);
}

TEST(CharacterController, WithAMotorItFallsToTheGroundAndStopsAtWalls) {
  PlayerRig r(R"({"objects": [
    {"name": "Player", "transform": {"position": [0, 1, 0]}, "components": [
      {"type": "CharacterMotor"}, {"type": "ThirdPersonController"}]},
    {"name": "Cam", "transform": {"rotation": [0, 90, 0]}, "components": [{"type": "RecordingCamera"}]},
    {"name": "Floor", "transform": {"position": [0, -0.5, 0]},
     "components": [{"type": "BoxCollider", "fields": {"size": [40, 1, 40]}}]},
    {"name": "Wall", "transform": {"position": [2, 1, 0]},
     "components": [{"type": "BoxCollider", "fields": {"size": [0.2, 4, 40]}}]}
  ]})");
  // The floor is 1 high and centred at -0.5, so its top is at y = 0. Starting from y = 1, the
  // player gets 1.2 seconds to land.
  r.Steps(60);
  EXPECT_TRUE(r.player->isGrounded);
  EXPECT_NEAR(r.pos().y, 0, 0.05f);
  r.input->SetAxisOverride("Vertical", 1);
  r.Steps(100);  // two seconds would carry it 5 units without the wall
  EXPECT_GT(r.pos().x, 1.2f);
  // The wall is 0.2 thick and centred at x = 2, so its near face is at 1.9; a limit just above 1.4
  // leaves about 0.5 for the capsule.
  EXPECT_LT(r.pos().x, 1.41f);  // the capsule's radius short of the wall's face
  EXPECT_NEAR(r.pos().y, 0, 0.05f);
}

TEST(CharacterController, BackKeyQuitsAtOnce) {
  PlayerRig r;
  r.Steps(2);
  EXPECT_FALSE(r.t.engine().app().quitRequested());
  r.input->PressKey(KeyCode::Escape);
  r.t.Frame();
  EXPECT_TRUE(r.t.engine().app().quitRequested());
}

TEST(CharacterController, AHeldStickKeepsTheFrameItWasPushedInUntilLetGoOrLookedAround) {
  // The camera looks along +x, then swings to +z while the stick stays
  // forward: a held frame walks on along +x until the player looks, a plain
  // one turns with the camera at once.
  for (bool hold : {true, false}) {
    SCOPED_TRACE(hold);
    PlayerRig r(Scene(std::string(R"("holdSteerFrame": )") + (hold ? "true" : "false")));
    r.input->SetAxisOverride("Vertical", 1);
    r.Steps(10);
    r.t.Find("/Cam")->transform()->SetEulerAngles({0, 0, 0});
    Vector3 before = r.pos();
    r.Steps(10);
    Vector3 d = r.pos() - before;
    EXPECT_NEAR(hold ? d.z : d.x, 0, 1e-3);
    EXPECT_GT(hold ? d.x : d.z, 0.4f);

    r.input->SetAxisOverride("Mouse X", 0.5f);  // looking around takes the camera's frame again
    r.Steps(2);
    r.input->ClearAxisOverride("Mouse X");
    before = r.pos();
    r.Steps(10);
    d = r.pos() - before;
    EXPECT_NEAR(d.x, 0, 1e-3);
    EXPECT_GT(d.z, 0.4f);
  }

  // Let go and pushed again: the frame of the camera as it is now.
  PlayerRig r(Scene(R"("holdSteerFrame": true)"));
  r.input->SetAxisOverride("Vertical", 1);
  r.Steps(5);
  r.t.Find("/Cam")->transform()->SetEulerAngles({0, 0, 0});
  r.input->ClearAxisOverride("Vertical");
  r.Steps(3);
  r.input->SetAxisOverride("Vertical", 1);
  r.Steps(2);
  Vector3 before = r.pos();
  r.Steps(10);
  EXPECT_NEAR(r.pos().x - before.x, 0, 1e-3);
  EXPECT_GT(r.pos().z - before.z, 0.4f);
}

// The scene's value becomes the current health at the start. SetStartingHealth changes both values
// at once, with no frame in between.
TEST(CharacterController, StartingHealthIsSetFromOutside) {
  PlayerRig r(Scene(R"("startingHealth": 40)"));
  r.Steps(1);
  EXPECT_FLOAT_EQ(r.player->currentHealth, 40);
  r.player->SetStartingHealth(5);
  EXPECT_FLOAT_EQ(r.player->startingHealth, 5);
  EXPECT_FLOAT_EQ(r.player->currentHealth, 5);
}

}  // namespace
}  // namespace hb
