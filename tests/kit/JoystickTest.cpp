/*
 * Plays touches, mouse presses and axis values into a loaded canvas and checks what its touch
 * stick and look pad report. A gesture is handed to the input service first and its effect is read
 * after the next t.Frame(), so the tests alternate the two. JoystickRig owns the engine and the
 * pointers into it, and each test builds its own, so fingers and axis overrides never carry over.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/input/InputService.h"
#include "engine/kit/joystick/TouchJoystick.h"
#include "support/TestEngine.h"

namespace hb {
namespace {

using test::TestEngine;

// A 200 × 200 stick centred at (150, 150) on a 1280 × 720 canvas (one unit
// per pixel), a look pad over the right half, and a button drawn over the
// stick's top-right corner.
const char* kScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Stick", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [150, 150],
                               "sizeDelta": [200, 200]},
     "components": [{"type": "Image"}, {"type": "TouchJoystick", "fields": {"handle": "/Canvas/Stick/Knob"}}],
     "children": [{"name": "Knob", "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [40, 40]}}]},
    {"name": "Over", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [240, 240],
                              "sizeDelta": [20, 20]},
     "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "Pad", "rect": {"anchorMin": [0.5, 0], "anchorMax": [1, 1]},
     "components": [{"type": "TouchJoystick", "fields": {"mode": "Pad", "padSensitivity": 0.5}}]}
  ]}
]})";

struct JoystickRig {
  TestEngine t;
  TouchJoystick* stick = nullptr;
  TouchJoystick* pad = nullptr;
  InputService* input = nullptr;
  JoystickRig() {
    std::string err;
    // Not an ASSERT, because a fatal assertion returns from the function and does not compile in a
    // constructor.
    EXPECT_TRUE(t.Load(kScene, &err)) << err;
    stick = t.Get<TouchJoystick>("/Canvas/Stick");
    pad = t.Get<TouchJoystick>("/Canvas/Pad");
    input = t.engine().Get<InputService>();
    // One frame runs before the test gives any input.
    t.Frame();
  }
};

// Compared with a margin, as values such as 1/sqrt(2) are not exact in floats.
void ExpectValue(Vector2 v, Vector2 expected) {
  EXPECT_NEAR(v.x, expected.x, 1e-4);
  EXPECT_NEAR(v.y, expected.y, 1e-4);
}

TEST(Joystick, FingerOnTheStickSteersWithinTheUnitCircle) {
  JoystickRig r;
  r.input->BeginTouch(3, {150, 150});
  r.t.Frame();
  ExpectValue(r.stick->value(), {0, 0});
  EXPECT_TRUE(r.stick->isHeld());
  // 50 units right of the centre over a radius of 100 gives 0.5, and the knob shifts by the same
  // 50 units.
  r.input->MoveTouch(3, {200, 150});
  r.t.Frame();
  ExpectValue(r.stick->value(), {0.5f, 0});
  EXPECT_NEAR(r.t.Find("/Canvas/Stick/Knob")->rect()->anchoredPosition.x, 50, 1e-3);
  // Dragged far out (even off the stick) the value stays on the rim.
  r.input->MoveTouch(3, {150, 600});
  // The finger is 450 units above the centre, 4.5 times the radius, yet the value is cut to length
  // 1.
  r.t.Frame();
  ExpectValue(r.stick->value(), {0, 1});
  r.input->EndTouch(3, {150, 600});
  r.t.Frame();
  ExpectValue(r.stick->value(), {0, 0});
  EXPECT_FALSE(r.stick->isHeld());
  EXPECT_NEAR(r.t.Find("/Canvas/Stick/Knob")->rect()->anchoredPosition.x, 0, 1e-3);
}

TEST(Joystick, PressesElsewhereOrUnderAWidgetAreNotTaken) {
  JoystickRig r;
  r.input->BeginTouch(1, {400, 150});  // beside the stick
  // The stick spans 50 to 250 on both axes and the button 230 to 250, so this point lies in both
  // and the upper widget wins.
  r.input->BeginTouch(2, {245, 245});  // on the button drawn over the stick
  r.t.Frame();
  EXPECT_FALSE(r.stick->isHeld());
  ExpectValue(r.stick->value(), {0, 0});
}

TEST(Joystick, MouseWorksLikeAFinger) {
  JoystickRig r;
  r.input->SetMousePosition({100, 150});
  r.input->PressKey(KeyCode::Mouse0);
  r.t.Frame();
  ExpectValue(r.stick->value(), {-0.5f, 0});
  r.input->ReleaseKey(KeyCode::Mouse0);
  r.t.Frame();
  EXPECT_FALSE(r.stick->isHeld());
}

TEST(Joystick, UntouchedStickReadsTheAxesAndADisabledOneNothing) {
  JoystickRig r;
  r.input->SetAxisOverride("Horizontal", 1);
  r.input->SetAxisOverride("Vertical", 1);
  r.t.Frame();
  // Both axes at 1 would make a vector of length 1.41; scaled back to length 1, each part is about
  // 0.707.
  const float d = 1 / std::sqrt(2.0f);
  ExpectValue(r.stick->value(), {d, d});  // diagonals are no faster
  ExpectValue(r.pad->value(), {0, 0});    // a look pad has no keyboard fallback

  r.stick->SetEnabled(false);
  // No frame has run since the switch, so the value must drop to zero at once.
  ExpectValue(r.stick->value(), {0, 0});
  r.input->BeginTouch(5, {200, 150});
  r.t.Frame();
  ExpectValue(r.stick->value(), {0, 0});
  r.stick->SetEnabled(true);
  r.t.Frame();
  ExpectValue(r.stick->value(), {d, d});  // the finger that came while it was off is not taken
}

TEST(Joystick, DisablingLetsGoOfTheFinger) {
  JoystickRig r;
  r.input->BeginTouch(3, {150, 150});
  r.t.Frame();
  r.input->MoveTouch(3, {200, 150});
  r.t.Frame();
  // With no frame between off and on, the disabling itself has to drop the finger, which is still
  // down.
  r.stick->SetEnabled(false);
  r.stick->SetEnabled(true);
  EXPECT_FALSE(r.stick->isHeld());
  ExpectValue(r.stick->value(), {0, 0});
}

TEST(Joystick, PadGivesThisFramesDrag) {
  JoystickRig r;
  r.input->BeginTouch(7, {900, 300});
  r.t.Frame();
  ExpectValue(r.pad->value(), {0, 0});
  // The finger moves by (10, -4), which padSensitivity 0.5 turns into (5, -2); a pad's value is
  // not held to the unit circle.
  r.input->MoveTouch(7, {910, 296});
  r.t.Frame();
  ExpectValue(r.pad->value(), {5, -2});
  r.t.Frame();  // the finger rests
  ExpectValue(r.pad->value(), {0, 0});
  ExpectValue(r.stick->value(), {0, 0});
}

}  // namespace
}  // namespace hb
