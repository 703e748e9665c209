#include <gtest/gtest.h>

#include "engine/core/TypeBuilder.h"
#include "support/TestEngine.h"

namespace hb {

// Every callback appends "name.Callback" to one shared journal.
struct Journal {
  // Created at first use and shared by the whole test program, so lines stay until someone takes
  // them.
  static std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
  }
};

class Recorder : public Component {
  HB_COMPONENT(Recorder)
 public:
  std::string label;
  // The label is read at the moment of the call, so a callback that runs before it is set writes a
  // line starting with the dot.
  void Note(const char* cb) { Journal::Lines().push_back(label + "." + cb); }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};
HB_REGISTER_EAGER(Recorder) { t.Field("label", &Recorder::label); }

// Declares an earlier execution order than Recorder.
class EarlyRecorder : public Recorder {
  HB_COMPONENT(EarlyRecorder)
};
HB_REGISTER_EAGER(EarlyRecorder) { t.Base<Recorder>().ExecutionOrder(-10); }

// Records the late half of the frame: Update, delayed calls, LateUpdate, OnGUI.
class LateRecorder : public Component {
  HB_COMPONENT(LateRecorder)
 public:
  void Note(const char* cb) { Journal::Lines().push_back(std::string("late.") + cb); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnGUI() override { Note("OnGUI"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Delayed() { Note("Delayed"); }
};
HB_REGISTER_EAGER(LateRecorder) { t.Method("Delayed", &LateRecorder::Delayed); }

class Quiet : public Component {
  // Overrides no callback, so it can be added and destroyed without a line in the journal.
  HB_COMPONENT(Quiet)
};
HB_REGISTER_EAGER(Quiet) {}

namespace {

using test::TestEngine;

std::vector<std::string> Take() {
  auto out = Journal::Lines();
  Journal::Lines().clear();
  return out;
}

size_t IndexOf(const std::vector<std::string>& v, const std::string& s) {
  auto it = std::find(v.begin(), v.end(), s);
  // A missing line counts as later than all others. EXPECT_LT therefore fails when its first line
  // is missing, but holds when only the second one is.
  return it == v.end() ? SIZE_MAX : static_cast<size_t>(it - v.begin());
}

TEST(Lifecycle, AwakeAndEnableOfWholeSceneBeforeAnyStartAndStartBeforeFirstSteps) {
  TestEngine t;
  // Drops what earlier tests left behind.
  Take();
  ASSERT_TRUE(t.Load(R"({"objects": [
    {"name": "A", "components": [{"type": "Recorder", "fields": {"label": "a"}}]},
    {"name": "B", "components": [{"type": "Recorder", "fields": {"label": "b"}},
                                  {"type": "EarlyRecorder", "fields": {"label": "early"}}]},
    {"name": "Off", "active": false, "components": [{"type": "Recorder", "fields": {"label": "off"}}]},
    {"name": "C", "components": [{"type": "Recorder", "enabled": false, "fields": {"label": "disabled"}}]}
  ]})"));
  auto wake = Take();
  // Execution order first, then file order; the disabled one wakes but is not enabled.
  EXPECT_EQ(wake, (std::vector<std::string>{"early.Awake", "early.OnEnable", "a.Awake", "a.OnEnable", "b.Awake",
                                             "b.OnEnable", "disabled.Awake"}));
  // Long enough for a fixed step; the FixedUpdate checks below need one in this frame.
  t.Frame(0.02);
  auto frame = Take();
  size_t firstStart = IndexOf(frame, "early.Start");
  ASSERT_NE(firstStart, SIZE_MAX);
  EXPECT_LT(IndexOf(frame, "a.Start"), IndexOf(frame, "a.FixedUpdate"));
  EXPECT_LT(IndexOf(frame, "a.FixedUpdate"), IndexOf(frame, "a.Update"));
  // An inactive object isn't even woken, whereas a disabled component on an active object is woken
  // but not started.
  EXPECT_EQ(IndexOf(frame, "off.Awake"), SIZE_MAX);
  EXPECT_EQ(IndexOf(frame, "disabled.Start"), SIZE_MAX);

  // Activation later wakes the object; enabling later starts the component.
  t.Find("/Off")->SetActive(true);
  t.Find("/C")->GetComponent<Recorder>()->SetEnabled(true);
  // "disabled" woke during loading, so only OnEnable is left for it. No Start appears yet, as that
  // waits for the next frame.
  EXPECT_EQ(Take(), (std::vector<std::string>{"off.Awake", "off.OnEnable", "disabled.OnEnable"}));
  t.Frame(0.02);
  frame = Take();
  EXPECT_LT(IndexOf(frame, "off.Start"), IndexOf(frame, "off.Update"));
  EXPECT_NE(IndexOf(frame, "disabled.Start"), SIZE_MAX);
}

// Components joining a running scene take their place by execution order,
// even when the earliest of them is not the first to join.
TEST(Lifecycle, LateJoinersUpdateInExecutionOrder) {
  TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects": [
    {"name": "A", "components": [{"type": "Recorder", "fields": {"label": "a"}}]},
    {"name": "B", "components": [{"type": "Recorder", "fields": {"label": "b"}}]}
  ]})"));
  t.Frame(0.02);
  GameObject* joiner = t.world().CreateObject("Joiner");
  // The component with the later place is added first, so plain joining order would give the wrong
  // result.
  joiner->AddComponent<Recorder>()->label = "c";
  joiner->AddComponent<EarlyRecorder>()->label = "early";
  t.Frame(0.02);
  // The frame in which they join is thrown away; the one after it shows the settled order.
  Take();
  t.Frame(0.02);
  std::vector<std::string> updates;
  for (const std::string& line : Take())
    if (line.ends_with(".Update")) updates.push_back(line);
  // -10 puts "early" ahead of those already there; "c" shares its order with "a" and "b" and
  // follows them as the last to join.
  EXPECT_EQ(updates, (std::vector<std::string>{"early.Update", "a.Update", "b.Update", "c.Update"}));
}

TEST(Lifecycle, DeactivationDisablesAndStopsPerFrameCalls) {
  TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects": [{"name": "P", "children": [
      {"name": "K", "components": [{"type": "Recorder", "fields": {"label": "k"}}]}]}]})"));
  t.Frame();
  Take();
  t.Find("/P")->SetActive(false);
  // Comes from within SetActive() itself, without a frame.
  EXPECT_EQ(Take(), std::vector<std::string>{"k.OnDisable"});
  EXPECT_FALSE(t.Find("/P/K")->activeInHierarchy());
  // The child keeps its own switch; only the parent makes it inactive. That is why turning the
  // parent back on is enough.
  EXPECT_TRUE(t.Find("/P/K")->activeSelf());
  t.Frames(5);
  EXPECT_TRUE(Take().empty());
  t.Find("/P")->SetActive(true);
  EXPECT_EQ(Take(), std::vector<std::string>{"k.OnEnable"});  // woken once only
}

TEST(Lifecycle, DestroyIsDeferredToEndOfFrameAndReferencesThenReadAbsent) {
  TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects": [{"name": "P", "components": [{"type": "Recorder", "fields": {"label": "p"}}],
      "children": [{"name": "K", "components": [{"type": "Recorder", "fields": {"label": "k"}}]}]}]})"));
  t.Frame();
  Ref<GameObject> parent(t.Find("/P"));
  Ref<Recorder> child(t.Find("/P/K")->GetComponent<Recorder>());
  Take();
  // Only the parent is named, yet the child has to go with it.
  t.world().Destroy(parent.get());
  EXPECT_TRUE(parent);  // still there until the frame ends
  EXPECT_NE(t.Find("/P/K"), nullptr);
  t.Frame();
  auto lines = Take();
  EXPECT_FALSE(parent);
  EXPECT_FALSE(child);
  EXPECT_EQ(t.Find("/P/K"), nullptr);
  EXPECT_NE(IndexOf(lines, "k.OnDestroy"), SIZE_MAX);
  // The doomed object still gets its full last frame, and is disabled before OnDestroy.
  EXPECT_LT(IndexOf(lines, "p.Update"), IndexOf(lines, "p.OnDisable"));
  EXPECT_LT(IndexOf(lines, "p.OnDisable"), IndexOf(lines, "p.OnDestroy"));
}

TEST(Lifecycle, SiblingReferenceReadsAbsentOnceItsComponentAloneIsDestroyed) {
  TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects": [{"name": "G", "components": [
      {"type": "Recorder", "fields": {"label": "a"}}, {"type": "Quiet"}]}]})"));
  t.Frame();
  GameObject& go = *t.Find("/G");
  Recorder* first = go.GetComponent<Recorder>();
  SiblingRef<Recorder> ref;
  // Remembers the component found, not the object: get() has to be handed the object again each
  // time.
  ref.Find(go);
  EXPECT_EQ(ref.get(go), first);
  go.AddComponent<Quiet>();  // the set changes, the one found stays
  t.Frame();
  EXPECT_EQ(ref.get(go), first);
  // Compared only for being different, so nothing here depends on how far the version moves.
  uint32_t before = go.componentsVersion();
  // One of the two Quiet components goes in the same frame, so the set changes around the
  // reference as well.
  t.world().Destroy(go.GetComponent<Quiet>());
  t.world().Destroy(first);
  EXPECT_EQ(ref.get(go), first);  // still there until the frame ends
  t.Frame();
  EXPECT_NE(go.componentsVersion(), before);
  EXPECT_EQ(ref.get(go), nullptr);
  go.AddComponent<Recorder>();  // a newcomer is not the one that was found
  t.Frame();
  // The reference must not search by type again, or it would quietly switch to the new Recorder.
  EXPECT_EQ(ref.get(go), nullptr);
}

TEST(Lifecycle, OnGUIRunsOncePerFrameAfterLateUpdateAndBeforeDestroys) {
  TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects": [{"name": "G", "components": [{"type": "LateRecorder"}]}]})"));
  auto* late = t.Find("/G")->GetComponent<LateRecorder>();
  t.Frame();
  Take();
  // A delay of 0 doesn't mean at once: the call waits for the next frame and falls between Update
  // and LateUpdate.
  late->Invoke("Delayed", 0);
  // Asked for before the frame, yet the object runs all of it, OnGUI included. No OnDisable line
  // is expected, since LateRecorder doesn't record that one.
  t.world().Destroy(t.Find("/G"));
  t.Frame();
  EXPECT_EQ(Take(), (std::vector<std::string>{"late.Update", "late.Delayed", "late.LateUpdate", "late.OnGUI",
                                               "late.OnDestroy"}));
}

TEST(Lifecycle, OnGUISkipsDisabledComponentsAndPausedTimeStillDrawsIt) {
  TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects": [{"name": "G", "components": [{"type": "LateRecorder"}]}]})"));
  auto* late = t.Find("/G")->GetComponent<LateRecorder>();
  t.Frame();
  Take();
  late->SetEnabled(false);
  t.Frames(3);
  EXPECT_TRUE(Take().empty());
  late->SetEnabled(true);
  // A scale of zero stops game time but not the frame callbacks, so two frames give the same three
  // lines twice.
  t.engine().time().timeScale = 0;
  t.Frames(2);
  EXPECT_EQ(Take(), (std::vector<std::string>{"late.Update", "late.LateUpdate", "late.OnGUI", "late.Update",
                                               "late.LateUpdate", "late.OnGUI"}));
}

TEST(Lifecycle, UpdateListsHoldOnlyComponentsThatOverrideTheCallback) {
  EXPECT_EQ(Quiet::StaticType().callbacks, 0u);
  // Recorder overrides seven callbacks, but the mask shows only the two that run repeatedly;
  // Awake, Start and the like don't appear in it.
  EXPECT_EQ(Recorder::StaticType().callbacks, kCbFixedUpdate | kCbUpdate);
  // EarlyRecorder overrides nothing itself, so what it inherits has to count.
  EXPECT_EQ(EarlyRecorder::StaticType().callbacks, kCbFixedUpdate | kCbUpdate);
  EXPECT_EQ(EarlyRecorder::StaticType().executionOrder, -10);
  EXPECT_EQ(LateRecorder::StaticType().callbacks, kCbUpdate | kCbLateUpdate | kCbOnGUI);
  EXPECT_TRUE(EarlyRecorder::StaticType().IsA("Recorder"));
}

}  // namespace
}  // namespace hb
