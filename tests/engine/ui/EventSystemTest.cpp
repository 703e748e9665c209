/*
 * Drives the UI event system with simulated mouse, touch and keyboard input and checks which
 * widget reacts. The scenes bind widget events to a ClickSink, and Calls reads back what it
 * recorded as strings such as "string upper". Input is queued on the InputService and handled when
 * a frame runs, so the order of input calls, Frame and expectations matters.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"

namespace hb {
namespace {

using test::Calls;
using test::Tap;
using test::TestEngine;

// Two 200 x 100 buttons at the bottom-left, Upper drawn after Lower and
// overlapping it over x 150..300, y 120..200.
const char* kTwoButtons = R"({"objects": [
  {"name": "Sink", "components": [{"type": "ClickSink"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Lower", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                               "anchoredPosition": [100, 100], "sizeDelta": [200, 100]},
     "components": [{"type": "Image"},
                    {"type": "Button", "fields": {"onClick": [{"target": "/Sink", "method": "TakeString", "arg": "lower"}]}}],
     "children": [{"name": "Label", "components": [{"type": "Text", "fields": {"text": "Lower"}}]}]},
    {"name": "Upper", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                               "anchoredPosition": [150, 120], "sizeDelta": [200, 100]},
     "components": [{"type": "Image"},
                    {"type": "Button", "fields": {"onClick": [{"target": "/Sink", "method": "TakeString", "arg": "upper"}]}}]}
  ]}
]})";

TEST(EventSystem, PressReachesOnlyTheTopmostButton) {
  TestEngine t;
  ASSERT_TRUE(t.Load(kTwoButtons));
  // Both buttons hold this point: Lower spans x 100..300, y 100..200 and Upper x 150..350, y
  // 120..220.
  Tap(t, {200, 150});
  EXPECT_EQ(Calls(t), (std::vector<std::string>{"string upper"}));
  Tap(t, {120, 110});  // on Lower only (its label lets the press through)
  Tap(t, {900, 600});  // empty screen
  // The record keeps growing through a test, so the earlier "string upper" is expected again.
  EXPECT_EQ(Calls(t), (std::vector<std::string>{"string upper", "string lower"}));
}

TEST(EventSystem, ANonInteractableOrDisabledButtonOnTopTakesThePressAndDoesNothing) {
  const std::pair<const char*, void (*)(Button*)> cases[] = {
      {"not interactable", [](Button* b) { b->interactable = false; }},
      {"disabled", [](Button* b) { b->SetEnabled(false); }},
  };
  for (auto& [name, spoil] : cases) {
    // Each row needs a fresh scene, because spoil changes the button and the recorded calls would
    // carry over.
    TestEngine t;
    ASSERT_TRUE(t.Load(kTwoButtons));
    spoil(t.Get<Button>("/Canvas/Upper"));
    Tap(t, {200, 150});
    EXPECT_TRUE(Calls(t).empty()) << name << ": its image still covers Lower";
    Tap(t, {120, 110});
    EXPECT_EQ(Calls(t), (std::vector<std::string>{"string lower"})) << name;
  }
}

TEST(EventSystem, AnInactiveOrNonTargetCoverLetsThePressThrough) {
  {
    TestEngine t;
    ASSERT_TRUE(t.Load(kTwoButtons));
    // Unlike disabling the Button alone, this takes the Image away too, so nothing is left to
    // cover Lower.
    t.Find("/Canvas/Upper")->SetActive(false);
    Tap(t, {200, 150});
    EXPECT_EQ(Calls(t), (std::vector<std::string>{"string lower"}));
  }
  {
    TestEngine t;
    ASSERT_TRUE(t.Load(kTwoButtons));
    // The Button stays enabled, yet with a graphic on its object it is the graphic that catches
    // presses, so clearing this flag opens the way to Lower.
    t.Get<Image>("/Canvas/Upper")->raycastTarget = false;
    Tap(t, {200, 150});
    EXPECT_EQ(Calls(t), (std::vector<std::string>{"string lower"}));
  }
}

TEST(EventSystem, ReleasingOverAnotherWidgetClicksNothing) {
  TestEngine t;
  ASSERT_TRUE(t.Load(kTwoButtons));
  InputService& in = *t.engine().Get<InputService>();
  // Right of Lower's edge at x 300, so the press lands on Upper alone.
  in.SetMousePosition({320, 200});
  in.PressKey(KeyCode::Mouse0);
  // This frame lets Upper take the press before the pointer moves on to Lower.
  t.Frame();
  in.SetMousePosition({120, 110});
  t.Frame();
  in.ReleaseKey(KeyCode::Mouse0);
  t.Frame();
  // A click needs press and release on the same button, so neither Upper nor Lower reports one.
  EXPECT_TRUE(Calls(t).empty());
}

TEST(EventSystem, ClicksOnTwoButtonsBetweenTwoFramesBothLandInOrder) {
  TestEngine t;
  ASSERT_TRUE(t.Load(kTwoButtons));
  InputService& in = *t.engine().Get<InputService>();
  // Two clicks and a final move are queued before a single frame. Each press and release has to be
  // handled at the position it was made at: using the last position, (900, 600), would lose both
  // clicks, and looking at the key state once per frame would find the button up.
  in.SetMousePosition({320, 200});
  in.PressKey(KeyCode::Mouse0);
  in.ReleaseKey(KeyCode::Mouse0);
  in.SetMousePosition({120, 110});
  in.PressKey(KeyCode::Mouse0);
  in.ReleaseKey(KeyCode::Mouse0);
  in.SetMousePosition({900, 600});
  t.Frame();
  EXPECT_EQ(Calls(t), (std::vector<std::string>{"string upper", "string lower"}));
}

TEST(EventSystem, TouchesPressLikeTheMouseAndCanvasOrderDecidesTheTop) {
  TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects": [
    {"name": "Sink", "components": [{"type": "ClickSink"}]},
    {"name": "Front", "components": [{"type": "Canvas", "fields": {"sortingOrder": 5}}], "children": [
      {"name": "B", "components": [{"type": "Image"},
        {"type": "Button", "fields": {"onClick": [{"target": "/Sink", "method": "TakeString", "arg": "front"}]}}]}]},
    {"name": "Back", "components": [{"type": "Canvas"}], "children": [
      {"name": "B", "components": [{"type": "Image"},
        {"type": "Button", "fields": {"onClick": [{"target": "/Sink", "method": "TakeString", "arg": "back"}]}}]}]}
  ]})"));
  // Neither button has a rect of its own, so both fill the screen and every point used here lies
  // on both. Front is listed first but has the higher sorting order, which puts it on top.
  InputService& in = *t.engine().Get<InputService>();
  // The touch id ties the begin to its end; it need not start at 0.
  in.BeginTouch(4, {640, 360});
  t.Frame();
  EXPECT_TRUE(Calls(t).empty()) << "a click comes with the release";
  in.EndTouch(4, {640, 360});
  t.Frame();
  EXPECT_EQ(Calls(t), (std::vector<std::string>{"string front"}));
  // The new order counts from the next tap, without reloading the scene.
  t.Get<Canvas>("/Front")->sortingOrder = -1;
  Tap(t, {10, 10});
  EXPECT_EQ(Calls(t), (std::vector<std::string>{"string front", "string back"}));
}

TEST(EventSystem, EventTriggerHearsDownAndUpWhereverThePointerComesUp) {
  TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects": [
    {"name": "Sink", "components": [{"type": "ClickSink"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Run", "rect": {"anchorMin": [0, 0], "anchorMax": [0.5, 1]},
       "components": [{"type": "Image"}, {"type": "Button"}, {"type": "EventTrigger", "fields": {
         "onPointerDown": [{"target": "/Sink", "method": "TakeString", "arg": "run on"}],
         "onPointerUp": [{"target": "/Sink", "method": "TakeString", "arg": "run off"}]}}]}]}
  ]})"));
  InputService& in = *t.engine().Get<InputService>();
  // Run covers the left half of the screen, x 0..640 at a width of 1280, so (100, 100) is on it
  // and (1000, 100) is not.
  in.BeginTouch(0, {100, 100});
  t.Frame();
  in.MoveTouch(0, {1000, 100});  // slides off the button
  t.Frame();
  // Sliding off sends no pointer-up; the object that took the press is still held.
  EXPECT_EQ(Calls(t), (std::vector<std::string>{"string run on"}));
  in.EndTouch(0, {1000, 100});
  t.Frame();
  // The release goes to the object that was pressed, not to whatever lies under the finger. A run
  // button relies on this to switch off again.
  EXPECT_EQ(Calls(t), (std::vector<std::string>{"string run on", "string run off"}));
  t.Get<Button>("/Canvas/Run")->interactable = false;
  in.BeginTouch(1, {100, 100});
  t.Frame();
  in.EndTouch(1, {100, 100});
  t.Frame();
  EXPECT_EQ(Calls(t).size(), 2u) << "a locked button's trigger stays silent";
}

TEST(EventSystem, FocusedInputFieldTakesTypingBackspaceAndReturn) {
  TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Name", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0.5]},
       "components": [{"type": "Image"}, {"type": "InputField", "fields": {"characterLimit": 5}}],
       "children": [{"name": "Text", "components": [{"type": "Text"}]}]}]}
  ]})"));
  auto* field = t.Get<InputField>("/Canvas/Name");
  std::vector<std::string> ended;
  field->onEndEdit.Connect([&](const std::string& s) { ended.push_back(s); });
  InputService& in = *t.engine().Get<InputService>();
  // Text typed without focus must be dropped, not kept: otherwise it would turn up in the field
  // after the tap below.
  in.AddText("ignored");  // nothing is focused yet
  t.Frame();
  // The field fills the lower half of the screen, so this point is inside it and the tap gives it
  // focus.
  Tap(t, {100, 100});
  EXPECT_EQ(t.engine().Get<EventSystem>()->focusedField(), field);
  in.AddText("Hoof\tbeat");
  t.Frame();
  // Without the tab the text is "Hoofbeat", and its first five letters are "Hoofb".
  EXPECT_EQ(field->text(), "Hoofb") << "tab dropped, limit of 5 kept";
  in.PressKey(KeyCode::Backspace);
  t.Frame();
  in.ReleaseKey(KeyCode::Backspace);
  in.PressKey(KeyCode::Return);
  t.Frame();
  // Backspace removed the "b"; Return ended the editing without adding a character.
  EXPECT_EQ(field->text(), "Hoof");
  // The child Text has to follow the field's value, as it is what the player sees.
  EXPECT_EQ(t.Get<Text>("/Canvas/Name/Text")->text, "Hoof");
  EXPECT_EQ(ended, (std::vector<std::string>{"Hoof"}));
  EXPECT_EQ(t.engine().Get<EventSystem>()->focusedField(), nullptr);

  // The last letters and a tap elsewhere within one frame: the letters land
  // before editing ends.
  in.ReleaseKey(KeyCode::Return);
  // Tapping the field again resumes editing with "Hoof" kept, which leaves room for one more
  // letter.
  Tap(t, {100, 100});
  in.AddText("ne");
  // Above the field's top edge at y 360, so the press takes the focus away.
  in.SetMousePosition({100, 600});
  in.PressKey(KeyCode::Mouse0);
  t.Frame();
  in.ReleaseKey(KeyCode::Mouse0);
  t.Frame();
  // "Hoof" plus "ne" is cut to "Hoofn" by the limit. Ending the edit before adding the letters
  // would have reported "Hoof" a second time.
  EXPECT_EQ(ended, (std::vector<std::string>{"Hoof", "Hoofn"}));
  EXPECT_EQ(t.engine().Get<EventSystem>()->focusedField(), nullptr);
}

TEST(EventSystem, SliderFollowsTheHeldPointer) {
  TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Volume", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                  "anchoredPosition": [100, 0], "sizeDelta": [400, 50]},
       "components": [{"type": "Image"}, {"type": "Slider", "fields": {"minValue": 0, "maxValue": 10}}]}]}
  ]})"));
  auto* slider = t.Get<Slider>("/Canvas/Volume");
  InputService& in = *t.engine().Get<InputService>();
  in.SetMousePosition({200, 20});
  in.PressKey(KeyCode::Mouse0);
  t.Frame();
  // The slider spans x 100..500, so 200 is a quarter of the way along: 0.25 of the range 0..10 is
  // 2.5.
  EXPECT_FLOAT_EQ(slider->value(), 2.5f);
  in.SetMousePosition({900, 20});  // past the end, off the widget
  t.Frame();
  // The press holds the slider even when the pointer leaves it, and the value is clamped: x 900
  // would otherwise give 20.
  EXPECT_FLOAT_EQ(slider->value(), 10);
  in.ReleaseKey(KeyCode::Mouse0);
  t.Frame();
  // On a held slider this position would mean 0, so an unchanged 10 proves that the release ended
  // the drag.
  in.SetMousePosition({100, 20});
  t.Frame();
  EXPECT_FLOAT_EQ(slider->value(), 10) << "no longer held";
}

}  // namespace
}  // namespace hb
