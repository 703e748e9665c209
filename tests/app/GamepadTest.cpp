// Game controllers with synthetic SDL events on a headless engine: the
// sticks and buttons must work the game's own on-screen controls.
#include <gtest/gtest.h>

#include "app/SdlGamepad.h"
#include "app/SdlInput.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/kit/joystick/TouchJoystick.h"
#include "engine/ui/InputField.h"
#include "support/TestEngine.h"

namespace hb {
namespace {

constexpr const char* kScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "AttackButton", "rect": {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "sizeDelta": [150, 150]},
     "components": [{"type": "Button", "fields": {"onClick": [
       {"target": "/Canvas/Field#InputField", "method": "SetText", "arg": "kick"}]}}]},
    {"name": "PauseButton", "rect": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [80, 80]},
     "components": [{"type": "Button", "fields": {"onClick": [
       {"target": "/Canvas/Field#InputField", "method": "SetText", "arg": "paused"}]}}]},
    {"name": "Pause", "active": false, "children": [
      {"name": "Resume", "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [300, 70]},
       "components": [{"type": "Button", "fields": {"onClick": [
         {"target": "/Canvas/Field#InputField", "method": "SetText", "arg": "resumed"}]}}]}]},
    {"name": "TrackPad", "rect": {"anchorMin": [0.5, 0.2], "anchorMax": [1, 0.8]},
     "components": [{"type": "TouchJoystick", "fields": {"mode": "Pad", "padSensitivity": 0.1,
       "horizontalAxis": "", "verticalAxis": ""}}]},
    {"name": "Field", "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [300, 60]},
     "components": [{"type": "InputField"}],
     "children": [{"name": "Text", "components": [{"type": "Text"}]}]}
  ]}]})";

class GamepadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(t.Load(kScene));
    input = t.engine().Get<InputService>();
    ASSERT_NE(input, nullptr);
    pad = std::make_unique<SdlGamepad>(t.engine(), *input);
    t.Frame();
  }
  void Frame() {
    pad->Update(1.0f / 60, {1280, 720});
    t.Frame();
  }
  void Button(int button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(button);
    pad->Handle(e);
  }
  void Tap(int button) {
    Button(button, true);
    Frame();
    Button(button, false);
    Frame();
  }
  void Axis(int axis, int value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = static_cast<Sint16>(value);
    pad->Handle(e);
  }
  std::string field() { return t.Get<InputField>("/Canvas/Field")->text(); }

  test::TestEngine t;
  InputService* input = nullptr;
  std::unique_ptr<SdlGamepad> pad;
};

TEST(GamepadStick, DeadZoneIsTakenOutAndTheRangeKept) {
  const struct {
    int raw;
    float value;
  } cases[] = {{0, 0}, {6000, 0}, {-6000, 0}, {32767, 1}, {-32768, -1}, {16384, 0.375f}, {-16384, -0.375f}};
  for (const auto& c : cases) EXPECT_NEAR(SdlGamepad::Stick(c.raw), c.value, 1e-3) << c.raw;
}

TEST_F(GamepadTest, ButtonsPressTheOnScreenControls) {
  Tap(SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(field(), "kick");
  // Start pauses with the pause button, and once paused resumes.
  Tap(SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(field(), "paused");
  t.Find("/Canvas/Pause")->SetActive(true);  // what the pause button does in the game
  Tap(SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(field(), "resumed");
  // Back is the device's back key.
  Button(SDL_CONTROLLER_BUTTON_BACK, true);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  Button(SDL_CONTROLLER_BUTTON_BACK, false);
  Frame();
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  // A control that is not on screen is not pressed.
  t.Find("/Canvas/AttackButton")->SetActive(false);
  t.Get<InputField>("/Canvas/Field")->SetText("");
  Tap(SDL_CONTROLLER_BUTTON_X);
  EXPECT_EQ(field(), "");
}

TEST_F(GamepadTest, LeftStickMovesAndRightStickDragsTheLookPad) {
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed forward
  Frame();
  EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), 1, 1e-3);
  EXPECT_NEAR(Input::GetAxisRaw("Vertical"), 1, 1e-3);
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  Frame();
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);

  auto* look = t.Get<TouchJoystick>("/Canvas/TrackPad");
  Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
  Frame();  // the finger comes down
  Frame();  // and moves: 15 px at 900 px/s
  EXPECT_NEAR(look->value().x, 1.5f, 1e-3);
  EXPECT_NEAR(look->value().y, 0, 1e-3);
  Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
  Frame();
  Frame();
  EXPECT_EQ(look->value(), Vector2(0, 0));
  EXPECT_EQ(input->touchCount(), 0);
}

// Fingers on the window: one drags the look pad while another taps KICK,
// both at once, as on a phone.
TEST_F(GamepadTest, SeveralFingersWorkSeveralControlsAtOnce) {
  SdlInput fingers(*input);
  fingers.SetScreenSize({1280, 720});
  auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    fingers.Handle(e);
  };
  auto* look = t.Get<TouchJoystick>("/Canvas/TrackPad");
  finger(SDL_FINGERDOWN, 7, 0.7f, 0.5f);  // on the look pad
  Frame();
  finger(SDL_FINGERMOTION, 7, 0.72f, 0.5f);  // 25.6 px to the right
  finger(SDL_FINGERDOWN, 8, 0.97f, 0.95f);   // on KICK, bottom right
  Frame();
  EXPECT_NEAR(look->value().x, 2.56f, 1e-3);
  EXPECT_EQ(input->touchCount(), 2);
  finger(SDL_FINGERUP, 8, 0.97f, 0.95f);
  Frame();
  EXPECT_EQ(field(), "kick");
  Frame();
  EXPECT_EQ(input->touchCount(), 1);  // the look finger is still down
}

}  // namespace
}  // namespace hb
