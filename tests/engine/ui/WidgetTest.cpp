/*
 * Checks the button, image, slider and input field at the edges of their rules: call order,
 * clamping, change notifications and character counting. Most tests load a small JSON scene,
 * because wiring and field values that come from a file must obey the same rules as values set
 * from code. The image tests also use bare Image objects where no scene is needed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestSupport.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"

namespace hb {
namespace {

using test::Calls;
using test::TestEngine;

// The wired calls run in file order and the listener added from code runs after them. "/Target" is
// given twice to show that the parameter type decides what arrives: TakeString gets the text
// itself, TakeObject the object at that path.
TEST(Button, OnClickCallsReachTheirOperationsInOrderWithTheirArguments) {
  TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects": [
    {"name": "Sink", "components": [{"type": "ClickSink"}]},
    {"name": "Target"},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "B", "components": [{"type": "Button", "fields": {"onClick": [
        {"target": "/Sink#ClickSink", "method": "TakeInt", "arg": 3},
        {"target": "/Sink", "method": "TakeFloat", "arg": 1.5},
        {"target": "/Sink", "method": "TakeString", "arg": "/Target"},
        {"target": "/Sink", "method": "TakeObject", "arg": "/Target"},
        {"target": "/Sink", "method": "TakeBool", "arg": true},
        {"target": "/Sink", "method": "Ping"}]}}]}]}
  ]})"));
  auto* b = t.Get<Button>("/Canvas/B");
  b->onClick.AddListener([&] { t.Get<ClickSink>("/Sink")->calls.push_back("listener"); });
  b->Press();
  // std::to_string prints a float with six decimals, hence "1.500000" for 1.5.
  EXPECT_EQ(Calls(t), (std::vector<std::string>{"int 3", "float 1.500000", "string /Target", "object /Target",
                                                "bool true", "Ping", "listener"}));
}

// One button goes through three states: not interactable, interactable with a destroyed target,
// and inactive. The sink is never cleared, so each check counts all presses up to that point.
TEST(Button, PressDoesNothingUnlessInteractableAndSkipsDestroyedTargets) {
  TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects": [
    {"name": "Sink", "components": [{"type": "ClickSink"}]},
    {"name": "Gone", "components": [{"type": "ClickSink"}]},
    {"name": "B", "components": [{"type": "Button", "fields": {"interactable": false, "onClick": [
      {"target": "/Gone", "method": "Ping"}, {"target": "/Sink", "method": "Ping"}]}}]}
  ]})"));
  auto* b = t.Get<Button>("/B");
  b->Press();
  EXPECT_TRUE(Calls(t).empty());
  b->interactable = true;
  // /Gone is wired ahead of /Sink, so the Ping that still reaches /Sink shows that a dead target
  // is passed over and does not end the list.
  t.world().Destroy(t.Find("/Gone"));
  t.Frame();
  b->Press();
  EXPECT_EQ(Calls(t), (std::vector<std::string>{"Ping"}));
  t.Find("/B")->SetActive(false);
  b->Press();
  // Still the single Ping from the press before: an inactive button adds none.
  EXPECT_EQ(Calls(t).size(), 1u);
}

TEST(Button, WiringToAMissingOperationFailsTheLoad) {
  TestEngine t;
  std::string err;
  EXPECT_FALSE(t.Load(R"({"objects": [
    {"name": "Sink", "components": [{"type": "ClickSink"}]},
    {"name": "B", "components": [{"type": "Button", "fields": {"onClick": [{"target": "/Sink", "method": "Nope"}]}}]}
  ]})", &err));
  // The error has to contain the name of the operation, so that the bad wiring can be found in the
  // scene.
  EXPECT_NE(err.find("Nope"), std::string::npos) << err;
}

TEST(Image, FillAmountStaysWithinZeroAndOneFromCodeAndFromScenes) {
  // NAN needs its own case because it compares false with every number, so a plain pair of range
  // checks could let it through; it has to end as 0. INFINITY clamps to 1 like any large value.
  const std::pair<float, float> cases[] = {{0.4f, 0.4f}, {1.5f, 1}, {-0.2f, 0}, {0, 0}, {1, 1}, {NAN, 0}, {INFINITY, 1}};
  for (auto [in, out] : cases) {
    Image img;
    img.SetFillAmount(in);
    EXPECT_EQ(img.fillAmount(), out) << in;
  }
  TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects": [
    {"name": "Over", "components": [{"type": "Image", "fields": {"fillAmount": 2.5}}]},
    {"name": "Under", "components": [{"type": "Image", "fields": {"fillAmount": -1}}]},
    {"name": "Plain", "components": [{"type": "Image"}]}
  ]})"));
  EXPECT_EQ(t.Get<Image>("/Over")->fillAmount(), 1);
  EXPECT_EQ(t.Get<Image>("/Under")->fillAmount(), 0);
  // An image whose scene gives no fillAmount is full.
  EXPECT_EQ(t.Get<Image>("/Plain")->fillAmount(), 1);
}

// The two sprites are equal in content, so the comparisons rest on shared_ptr identity. Clearing
// the override must bring the own sprite back, which works only if setting it left `sprite`
// untouched.
TEST(Image, OverrideSpriteIsShownWithoutReplacingTheSprite) {
  Image img;
  auto own = std::make_shared<Sprite>(), other = std::make_shared<Sprite>();
  img.sprite = own;
  EXPECT_EQ(img.activeSprite(), own);
  img.overrideSprite = other;
  EXPECT_EQ(img.activeSprite(), other);
  EXPECT_EQ(img.sprite, own);
  img.overrideSprite.reset();
  EXPECT_EQ(img.activeSprite(), own);
}

TEST(Slider, ValueNeverLeavesTheRange) {
  TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects": [
    {"name": "S", "components": [{"type": "Slider", "fields": {"value": 40, "minValue": 0, "maxValue": 10}}]},
    {"name": "W", "components": [{"type": "Slider", "fields": {"maxValue": 5, "wholeNumbers": true}}]}
  ]})"));
  auto* s = t.Get<Slider>("/S");
  // The file lists value 40 ahead of maxValue 10, so the result must not depend on the order of
  // the fields.
  EXPECT_EQ(s->value(), 10) << "value before its range in the file is still clamped";
  std::vector<float> seen;
  s->onValueChanged.Connect([&](float v) { seen.push_back(v); });
  // The slider stands at 10, so -3 clamps to 0 and counts as a change. What is compared for the
  // notification is the clamped value, not the requested one.
  s->SetValue(-3);
  s->SetValue(-4);  // still 0: no second notification
  s->SetValue(2.5f);
  EXPECT_EQ(seen, (std::vector<float>{0, 2.5f}));
  // A plain field write with no SetValue after it: the stored 2.5 must read as 2 straight away,
  // and normalizedValue becomes (2 - 0) / (2 - 0) = 1.
  s->maxValue = 2;
  EXPECT_EQ(s->value(), 2) << "a narrowed range holds at once";
  EXPECT_FLOAT_EQ(s->normalizedValue(), 1);

  auto* w = t.Get<Slider>("/W");
  w->SetValue(2.6f);
  EXPECT_EQ(w->value(), 3);
  // Half of the range 0 to 5 is 2.5, which has to round up to 3; rounding halves to the nearest
  // even number would give 2.
  w->SetNormalizedValue(0.5f);
  EXPECT_EQ(w->value(), 3) << "2.5 rounds to 3";
}

// Limits and deletions count UTF-8 characters, not bytes. The text shown in the child and the
// visibility of the placeholder have to follow the field's text from loading on.
TEST(InputField, TextKeepsTheCharacterLimitInCharactersAndShowsInItsText) {
  TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects": [
    {"name": "F", "components": [{"type": "InputField", "fields": {"characterLimit": 4, "text": "abcdefg",
                                                                    "placeholder": "/F/Hint"}}],
     "children": [{"name": "Text", "components": [{"type": "Text"}]},
                  {"name": "Hint", "components": [{"type": "Text", "fields": {"text": "Your name"}}]}]}
  ]})"));
  auto* f = t.Get<InputField>("/F");
  EXPECT_EQ(f->text(), "abcd");
  EXPECT_EQ(t.Get<Text>("/F/Text")->text, "abcd");
  // The hint is hidden as soon as loading gives the field a text.
  EXPECT_FALSE(t.Get<Text>("/F/Hint")->enabled());
  std::vector<std::string> changes;
  f->onValueChanged.Connect([&](const std::string& s) { changes.push_back(s); });
  f->SetText("h\xC3\xA9llo w");  // é is two bytes, one character
  // Four characters but five bytes; a limit counted in bytes would have kept only "hél".
  EXPECT_EQ(f->text(), "h\xC3\xA9ll");
  f->DeleteLastCharacter();
  f->DeleteLastCharacter();
  // The third deletion takes "é" away, both bytes at once, and leaves "h".
  f->DeleteLastCharacter();
  EXPECT_EQ(f->text(), "h");
  // The control byte 0x01 and the line break are dropped; only "é" is appended.
  f->AppendInput("\xC3\xA9\x01\n");
  EXPECT_EQ(f->text(), "h\xC3\xA9");
  f->SetText("");
  EXPECT_TRUE(t.Get<Text>("/F/Hint")->enabled());
  // Six changes, one entry each: the cut SetText, three deletions, the append and the clearing.
  // The text loaded from the scene is absent because the listener was connected later.
  EXPECT_EQ(changes, (std::vector<std::string>{"h\xC3\xA9ll", "h\xC3\xA9l", "h\xC3\xA9", "h", "h\xC3\xA9", ""}));
  // A broken sequence never splits or crashes: stray bytes count as characters.
  f->characterLimit = 2;
  f->SetText("\xE2\x82");
  EXPECT_EQ(f->text(), "\xE2\x82");
  // The first three bytes form one character, the euro sign, and "!" is the second.
  EXPECT_EQ(InputField::CharacterCount("\xE2\x82\xAC!"), 2u);
}

}  // namespace
}  // namespace hb
