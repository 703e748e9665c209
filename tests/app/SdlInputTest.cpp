// The input bridge with synthetic SDL events on a headless engine: what a
// player does in the window must reach the game as it would in scenarios.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "app/SdlInput.h"
#include "engine/input/InputService.h"
#include "engine/ui/InputField.h"
#include "support/TestEngine.h"

namespace hb {
namespace {

// A 1280 x 720 canvas: a button in the bottom-left corner that writes into a
// field in the middle of the screen.
constexpr const char* kScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Go", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [200, 100]},
     "components": [{"type": "Button", "fields": {"onClick": [
       {"target": "/Canvas/Field#InputField", "method": "SetText", "arg": "clicked"}]}}]},
    {"name": "Field", "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [300, 60]},
     "components": [{"type": "InputField"}],
     "children": [{"name": "Text", "components": [{"type": "Text"}]}]}
  ]}]})";

// Synthetic SDL events go into the bridge through Handle, and t.Frame() then lets the engine act
// on them, so the tests read their results after a frame. Clicks are observed through the text
// field, which the button fills with "clicked".
class SdlInputTest : public ::testing::Test {
 protected:
  // The positions the tests expect are worked out for this 1280 x 720 size. The closing frame runs
  // the scene once before the first event.
  void SetUp() override {
    ASSERT_TRUE(t.Load(kScene));
    input = t.engine().Get<InputService>();
    ASSERT_NE(input, nullptr);
    bridge = std::make_unique<SdlInput>(*input);
    bridge->SetScreenSize({1280, 720});
    t.Frame();
  }

  std::string field() { return t.Get<InputField>("/Canvas/Field")->text(); }

  // Takes window pixels counted from the top-left and runs no frame, so a test can let several
  // events pile up before one t.Frame().
  void Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    bridge->Handle(e);
  }
  void Click(int x, int y) {
    Mouse(SDL_MOUSEBUTTONDOWN, x, y);
    t.Frame();
    Mouse(SDL_MOUSEBUTTONUP, x, y);
    t.Frame();
  }
  void Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    bridge->Handle(e);
  }
  void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    bridge->Handle(e);
  }
  void Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    bridge->Handle(e);
  }

  // Members are destroyed in reverse order, so the bridge, which was built on the engine's input
  // service, goes before the engine.
  test::TestEngine t;
  InputService* input = nullptr;
  std::unique_ptr<SdlInput> bridge;
};

// Two SDL keys may share one KeyCode, as Return and the keypad's Enter do; a key without a
// counterpart gives nullopt, as F13 does.
TEST(SdlInputKeys, NamesFollowTheKeyTable) {
  struct Case {
    SDL_Keycode sdl;
    std::optional<KeyCode> key;
  } cases[] = {
      {SDLK_a, KeyCode::A},           {SDLK_z, KeyCode::Z},           {SDLK_w, KeyCode::W},
      {SDLK_0, KeyCode::Alpha0},      {SDLK_9, KeyCode::Alpha9},      {SDLK_F1, KeyCode::F1},
      {SDLK_F12, KeyCode::F12},       {SDLK_ESCAPE, KeyCode::Escape}, {SDLK_AC_BACK, KeyCode::Escape},
      {SDLK_RETURN, KeyCode::Return}, {SDLK_KP_ENTER, KeyCode::Return}, {SDLK_LSHIFT, KeyCode::LeftShift},
      {SDLK_UP, KeyCode::UpArrow},    {SDLK_SPACE, KeyCode::Space},   {SDLK_F13, std::nullopt},
      {SDLK_CAPSLOCK, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(SdlInput::KeyFromSdl(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
}

TEST_F(SdlInputTest, ClickLandsWhereTheWindowShowsTheButton) {
  // The button sits at the bottom of the screen; window rows count from the top.
  Click(100, 50);  // the mirror image of the button's place
  EXPECT_EQ(field(), "");
  // The button covers the lowest 100 units, window rows 620 to 720, so row 670 is about 50 up from
  // the bottom and hits it.
  Click(100, 670);
  EXPECT_EQ(field(), "clicked");
}

// All three events reach the bridge before one frame, and the pointer ends at (900, 100), off the
// button. The click counts only if press and release keep the place where they happened.
TEST_F(SdlInputTest, AClickThenAMoveBeforeTheNextFrameStillClicksTheButton) {
  // A slow frame: the click and the move on to the next button all wait for it.
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 670);
  Mouse(SDL_MOUSEBUTTONUP, 100, 670);
  Motion(900, 100);
  t.Frame();
  EXPECT_EQ(field(), "clicked");
}

TEST_F(SdlInputTest, AReleaseFollowedByAMoveInTheSameFrameStillClicks) {
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 670);
  t.Frame();
  Mouse(SDL_MOUSEBUTTONUP, 100, 670);
  // The press has already had its frame; the release must still be taken at (100, 670), not at
  // this later place.
  Motion(900, 100);
  t.Frame();
  EXPECT_EQ(field(), "clicked");
}

TEST_F(SdlInputTest, MousePositionIsFlippedToBottomLeftOrigin) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 10;
  e.motion.y = 700;
  e.motion.xrel = 20;
  e.motion.yrel = 30;  // down the window
  bridge->Handle(e);
  t.Frame();
  // Positions are pixel centres: x is 10 + 0.5 and y is 720 - 700 - 0.5 = 19.5. The downward yrel
  // of 30 gives a negative Mouse Y.
  EXPECT_FLOAT_EQ(input->mousePosition().x, 10.5f);
  EXPECT_FLOAT_EQ(input->mousePosition().y, 19.5f);
  EXPECT_FLOAT_EQ(input->GetAxis("Mouse X"), 20 / SdlInput::kPixelsPerLookUnit);
  EXPECT_FLOAT_EQ(input->GetAxis("Mouse Y"), -30 / SdlInput::kPixelsPerLookUnit);

  SDL_Event w{};
  w.type = SDL_MOUSEWHEEL;
  w.wheel.preciseY = -2;
  bridge->Handle(w);
  t.Frame();
  EXPECT_FLOAT_EQ(input->GetAxis("Mouse ScrollWheel"), -2 * SdlInput::kScrollPerNotch);
  // With no new event the wheel falls back to 0: a notch counts for one frame.
  t.Frame();
  EXPECT_FLOAT_EQ(input->GetAxis("Mouse ScrollWheel"), 0);
}

TEST_F(SdlInputTest, FingerTapPressesTheButtonAndTouchesAreCounted) {
  // Finger coordinates are fractions of the window, from its top-left.
  Finger(SDL_FINGERDOWN, 77, 0.05f, 0.95f);
  t.Frame();
  ASSERT_EQ(input->touchCount(), 1);
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Began);
  // 0.05 * 1280 = 64 across and (1 - 0.95) * 720 = 36 up, which is inside the 200 x 100 button.
  EXPECT_NEAR(input->GetTouch(0).position.x, 64, 1e-3);
  EXPECT_NEAR(input->GetTouch(0).position.y, 36, 1e-3);
  Finger(SDL_FINGERUP, 77, 0.05f, 0.95f);
  t.Frame();
  EXPECT_EQ(field(), "clicked");
}

TEST_F(SdlInputTest, ManyFingersGetDistinctSmallIds) {
  for (SDL_FingerID id = 1000; id < 1003; ++id) Finger(SDL_FINGERDOWN, id, 0.5f, 0.1f);
  t.Frame();
  ASSERT_EQ(input->touchCount(), 3);
  std::set<int> ids;
  for (int i = 0; i < 3; ++i) ids.insert(input->GetTouch(i).fingerId);
  // A set ignores the order in which ids were given out, and a repeated id would leave fewer than
  // three.
  EXPECT_EQ(ids, (std::set<int>{0, 1, 2}));
}

TEST_F(SdlInputTest, TypedTextGoesToTheFocusedField) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "ab");
  bridge->Handle(text);  // nothing focused yet
  t.Frame();
  EXPECT_EQ(field(), "");

  Click(640, 360);  // focuses the field
  std::strcpy(text.text.text, "h\xC3\xA9!");
  bridge->Handle(text);
  t.Frame();
  EXPECT_EQ(field(), "h\xC3\xA9!");
  // The accented letter is two bytes in UTF-8; this removes just the "!" after it and must leave
  // both bytes.
  Key(SDL_KEYDOWN, SDLK_BACKSPACE);
  t.Frame();
  Key(SDL_KEYUP, SDLK_BACKSPACE);
  t.Frame();
  EXPECT_EQ(field(), "h\xC3\xA9");
}

TEST_F(SdlInputTest, KeyRepeatsDoNotPressAgain) {
  Key(SDL_KEYDOWN, SDLK_ESCAPE);
  t.Frame();
  EXPECT_TRUE(input->GetKeyDown(KeyCode::Escape));
  Key(SDL_KEYUP, SDLK_ESCAPE);
  // The repeat arrives after the release in the same frame; taken as a press, it would put the key
  // down again.
  Key(SDL_KEYDOWN, SDLK_ESCAPE, true);
  t.Frame();
  EXPECT_FALSE(input->GetKey(KeyCode::Escape));
  EXPECT_TRUE(input->GetKeyUp(KeyCode::Escape));
}

TEST_F(SdlInputTest, ReleasingEverythingMidPressClicksNothing) {
  // An overlay comes up while the player holds the button, mouse or finger.
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 670);
  Finger(SDL_FINGERDOWN, 5, 0.05f, 0.95f);
  t.Frame();
  bridge->ReleaseAll();
  t.Frame();
  // A second frame gives a late click time to show.
  t.Frame();
  EXPECT_FALSE(input->GetKey(KeyCode::Mouse0));
  EXPECT_EQ(input->touchCount(), 0);
  EXPECT_EQ(field(), "");
}

}  // namespace
}  // namespace hb
