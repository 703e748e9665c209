/*
 * Runs the scenario commands `click PATH` and `type PATH TEXT` against one small scene and checks
 * both their effect and their exact error text. Each test builds its own Steps, which loads the
 * scene into a new engine and hands single lines to ScenarioSteps::Run. Button presses are
 * observed through the calls recorded by the ClickSink at /Sink, field edits through listeners on
 * the field's events.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/core/ScenarioSteps.h"
#include "engine/ui/InputField.h"

namespace hb {
namespace {

using test::Calls;
using test::TestEngine;

// Locked and Panel/Ok are wired to Ping although clicking them must fail, so a press that slips
// through leaves a trace in the sink.
const char* kScene = R"({"objects": [
  {"name": "Sink", "components": [{"type": "ClickSink"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Play", "components": [{"type": "Button", "fields": {"onClick": [{"target": "/Sink", "method": "Ping"}]}}]},
    {"name": "Locked", "components": [{"type": "Button", "fields": {"interactable": false,
                                        "onClick": [{"target": "/Sink", "method": "Ping"}]}}]},
    {"name": "Muted", "components": [{"type": "Button", "enabled": false}]},
    {"name": "Panel", "active": false, "children": [
      {"name": "Ok", "components": [{"type": "Button", "fields": {"onClick": [{"target": "/Sink", "method": "Ping"}]}}]},
      {"name": "Name", "components": [{"type": "InputField"}]}]},
    {"name": "Entry", "components": [{"type": "InputField", "fields": {"characterLimit": 3}}],
     "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
    {"name": "Label", "components": [{"type": "Text"}]}]}
]})";

// ctx is built from t.engine(), so t must stay declared before it. The frame callback captures
// `this`: a copied Steps would still advance the frames of the one it was copied from.
struct Steps {
  TestEngine t;
  ScenarioContext ctx{t.engine(), [this](int n) { t.Frames(n); }};
  std::string error;
  Steps() { EXPECT_TRUE(t.Load(kScene)); }
  bool Run(const std::string& line) { return ScenarioSteps::Run(ctx, line, error) == ScenarioSteps::Outcome::kPassed; }
};

TEST(UiSteps, ClickPressesAtOnceAndRunsNoFrame) {
  Steps s;
  int64_t frame = s.t.engine().time().frameCount;
  ASSERT_TRUE(s.Run("click /Canvas/Play")) << s.error;
  EXPECT_EQ(Calls(s.t), (std::vector<std::string>{"Ping"}));
  EXPECT_EQ(s.t.engine().time().frameCount, frame);
}

TEST(UiSteps, ClickFailsWithAClearReasonAndPressesNothing) {
  const std::pair<const char*, const char*> cases[] = {
      {"/Canvas/Locked", "click: the Button at /Canvas/Locked is not interactable"},
      {"/Canvas/Panel/Ok", "click: the Button at /Canvas/Panel/Ok is not active in the hierarchy"},
      {"/Canvas/Muted", "click: the Button at /Canvas/Muted is disabled"},
      {"/Canvas/Label", "click: expected a Button at /Canvas/Label, found none"},
      {"/Canvas/Nothing", "click: no object at /Canvas/Nothing"},
  };
  Steps s;
  for (auto [path, message] : cases) {
    EXPECT_FALSE(s.Run(std::string("click ") + path));
    EXPECT_EQ(s.error, message);
  }
  // Checked once after the loop because the sink keeps its calls: a press in any of the cases
  // would still be there.
  EXPECT_TRUE(Calls(s.t).empty());
}

TEST(UiSteps, TypeSetsTheTextThenEndsTheEdit) {
  Steps s;
  auto* f = s.t.Get<InputField>("/Canvas/Entry");
  std::vector<std::string> events;
  // Both listeners write to one list, so the comparison below also fixes the order of the two
  // events.
  f->onValueChanged.Connect([&](const std::string& v) { events.push_back("changed " + v); });
  f->onEndEdit.Connect([&](const std::string& v) { events.push_back("ended " + v); });
  ASSERT_TRUE(s.Run("type /Canvas/Entry Bella")) << s.error;
  // The limit of 3 cuts "Bella" to "Bel" before either event is sent, and the change is reported
  // once, not once per letter.
  EXPECT_EQ(events, (std::vector<std::string>{"changed Bel", "ended Bel"}));
  EXPECT_EQ(s.t.Get<Text>("/Canvas/Entry/Text")->text, "Bel");

  EXPECT_FALSE(s.Run("type /Canvas/Panel/Name x"));
  EXPECT_EQ(s.error, "type: the InputField at /Canvas/Panel/Name is not active in the hierarchy");
  EXPECT_FALSE(s.Run("type /Canvas/Play x"));
  EXPECT_EQ(s.error, "type: expected an InputField at /Canvas/Play, found none");
  // The path names a usable field, so only the absent TEXT can make this line fail.
  EXPECT_FALSE(s.Run("type /Canvas/Entry"));
  EXPECT_EQ(s.error, "missing TEXT (usage: type PATH TEXT)");
}

}  // namespace
}  // namespace hb
