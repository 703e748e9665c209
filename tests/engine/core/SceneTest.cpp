#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/Animator.h"
#include "engine/core/TypeBuilder.h"
#include "engine/kit/minimap/Minimap.h"
#include "engine/render/MeshRenderer.h"
#include "support/TestEngine.h"

namespace hb {

// The jump to 5 sets the value apart from the position in the list: "Angry" read as an index would
// give 1, which is not Mood::Angry.
enum class Mood { Calm, Angry = 5 };
HB_ENUM_NAMES(Mood, Calm, Angry)

struct LevelRecord {
  std::string Name;
  int time = 0;
  Ref<GameObject> level;
  // A plain struct describes its own fields here, which lets a vector of it load from a JSON array
  // of objects, references inside the records included.
  static void Reflect(TypeBuilder<LevelRecord>& t) {
    t.Field("Name", &LevelRecord::Name).Field("time", &LevelRecord::time).Field("level", &LevelRecord::level);
  }
};

class Fields : public Component {
  HB_COMPONENT(Fields)
 public:
  int count = 0;
  float speed = 0;
  std::string label;
  Vector3 offset{0, 0, 0};
  Mood mood = Mood::Calm;
  Ref<GameObject> other;
  // Written in a scene as a path with a type, "/B#Fields", because it points at a component and
  // not at the object carrying it.
  Ref<Fields> peer;
  std::vector<LevelRecord> records;
  std::vector<PersistentCall> calls;
  // Not registered below, so a scene cannot set it; it fills only when Hear is called.
  std::vector<std::string> heard;
  void Hear(std::string s) { heard.push_back(s); }
  // Takes the enum itself, so a call stored in a scene has to turn its text argument into a member
  // first.
  void SetMood(Mood m) { mood = m; }
};
HB_REGISTER_EAGER(Fields) {
  t.Field("count", &Fields::count)
      .Field("speed", &Fields::speed)
      .Field("label", &Fields::label)
      .Field("offset", &Fields::offset)
      .Field("mood", &Fields::mood)
      .Field("other", &Fields::other)
      .Field("peer", &Fields::peer)
      .Field("records", &Fields::records)
      .Field("calls", &Fields::calls)
      .Method("Hear", &Fields::Hear)
      .Method("SetMood", &Fields::SetMood);
}

// Survives scene loads; a second copy removes itself when it wakes.
class Keeper : public Component {
  HB_COMPONENT(Keeper)
 public:
  // Static, so it would carry over from one test to the next in the same process; the fixture's
  // TearDown resets it.
  static Ref<Keeper> instance;
  int updates = 0;
  // The first copy to wake takes the static and asks to be kept across loads. A later copy finds
  // it held by another and destroys its own game object, which takes the whole object and not just
  // this component. The second condition keeps the holder from destroying itself if it ever wakes
  // again.
  void Awake() override {
    if (!instance) {
      instance = this;
      engine().world().DontDestroyOnLoad(gameObject());
    } else if (instance.get() != this) {
      engine().world().Destroy(gameObject());
    }
  }
  void Update() override { ++updates; }
};
Ref<Keeper> Keeper::instance;
HB_REGISTER_EAGER(Keeper) {}

namespace {

using test::TestEngine;

class SceneFiles : public ::testing::Test {
 protected:
  // Made of the process id and the test name, such as hb-scenes-4242-PrefabWithOverrides, so test
  // processes running side by side do not write into or delete each other's folder.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("hb-scenes-" + std::to_string(::getpid()) + "-" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override { std::filesystem::create_directories(dir); }
  // The static goes first, so that the first Keeper of the next test finds no holder left from
  // this one.
  void TearDown() override {
    Keeper::instance.reset();
    std::filesystem::remove_all(dir);
  }
  // The stream is a temporary and closes at the end of the statement, so the file is complete
  // before the next line can load it. The scene's name is the file name without ".json".
  void Write(const std::string& name, const std::string& json) { std::ofstream(dir / (name + ".json")) << json; }
  // Adds to the search list of the basic test configuration instead of replacing it. A test that
  // also uses prefabs sets contentDir on the copy it gets back.
  EngineConfig Config() {
    EngineConfig c = test::TestConfig();
    c.sceneDirs.push_back(dir.string());
    return c;
  }
};

// A refers to /B#Fields although B comes later in the text, so references can be resolved only
// after the objects they name have been created.
TEST_F(SceneFiles, FieldsOfEveryKindLoadAndReferencesResolve) {
  TestEngine t(Config());
  std::string err;
  ASSERT_TRUE(t.Load(R"({"objects": [
    {"name": "Levels", "children": [{"name": "L0"}, {"name": "L1"}]},
    {"name": "A", "components": [{"type": "Fields", "fields": {
        "count": 3, "speed": 1.5, "label": "hi", "offset": [1, 2, 3], "mood": "Angry",
        "other": "/Levels/L1", "peer": "/B#Fields",
        "records": [{"Name": "first", "time": 30, "level": "/Levels/L0"}],
        "calls": [{"target": "/B#Fields", "method": "Hear", "arg": "ping"},
                  {"target": "/B#Fields", "method": "SetMood", "arg": "Angry"}]}}]},
    {"name": "B", "components": [{"type": "Fields"}]}
  ]})", &err)) << err;
  auto* a = t.Get<Fields>("/A");
  auto* b = t.Get<Fields>("/B");
  EXPECT_EQ(a->count, 3);
  EXPECT_FLOAT_EQ(a->speed, 1.5f);
  EXPECT_EQ(a->label, "hi");
  EXPECT_EQ(a->offset, Vector3(1, 2, 3));
  EXPECT_EQ(a->mood, Mood::Angry);
  EXPECT_EQ(a->other.get(), t.Find("/Levels/L1"));
  EXPECT_EQ(a->peer.get(), b);
  ASSERT_EQ(a->records.size(), 1u);
  EXPECT_EQ(a->records[0].level.get(), t.Find("/Levels/L0"));
  ASSERT_EQ(a->calls.size(), 2u);
  // Loading merely stores the calls. Each Invoke runs the named method on the resolved target with
  // the stored argument, which is why b has heard exactly one "ping" at the end.
  a->calls[0].Invoke();
  a->calls[1].Invoke();  // an enum argument written as its member name
  EXPECT_EQ(b->heard, std::vector<std::string>{"ping"});
  EXPECT_EQ(b->mood, Mood::Angry);
}

// Each row is a scene with a single mistake and the text its error must contain, from the outside
// in: file, object path, field, reason. The nested K is reported as /A/K; the last row has no
// object to name and stops at the file.
TEST_F(SceneFiles, ContentErrorsGiveOneMessageNamingFileObjectAndField) {
  struct Case {
    const char* scene;
    const char* message;
  } cases[] = {
      {R"({"objects": [{"name": "A", "children": [{"name": "K", "components": [{"type": "NoSuchType"}]}]}]})",
       "broken.json: object /A/K: unknown component type 'NoSuchType'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Fields", "fields": {"cuont": 1}}]}]})",
       "broken.json: object /A: field Fields.cuont: unknown field of Fields"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Fields", "fields": {"count": "three"}}]}]})",
       "broken.json: object /A: field Fields.count: expected a whole number, got a text"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Fields", "fields": {"other": "/Nowhere"}}]}]})",
       "broken.json: object /A: field Fields.other: dangling reference '/Nowhere'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Fields", "fields": {"mood": "Sleepy"}}]}]})",
       "broken.json: object /A: field Fields.mood: unknown member 'Sleepy'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Fields", "fields": {"calls": [{"target": "/A#Fields", "method": "Shout"}]}}]}]})",
       "broken.json: object /A: field Fields.calls: unknown operation 'Shout' on '/A#Fields'"},
      {R"({"objects": [{"name": "A", "transform": {"position": [1, 2]}}]})",
       "broken.json: object /A: field transform.position: expected an array of 3 numbers"},
      {R"({"objects": {"name": "A"}})", "broken.json: a scene is an object with an \"objects\" array"},
  };
  for (const Case& c : cases) {
    // A new engine for each row, with Old already running, so that every failed load has a scene
    // it could have damaged.
    TestEngine t(Config());
    ASSERT_TRUE(t.Load(R"({"objects": [{"name": "Old"}]})"));
    Write("broken", c.scene);
    std::string err;
    EXPECT_FALSE(t.engine().scenes().LoadNow("broken", err)) << c.scene;
    // Looks for a part of the error only, so anything around it, such as a folder in front of the
    // file name, does not matter.
    EXPECT_NE(err.find(c.message), std::string::npos) << "got: " << err;
    // Nothing half-loaded, and the running scene stays.
    EXPECT_EQ(t.Find("/A"), nullptr);
    EXPECT_NE(t.Find("/Old"), nullptr);
  }
}

TEST_F(SceneFiles, UnparsableFileIsAnErrorNotACrash) {
  TestEngine t(Config());
  Write("garbage", "{\"objects\": [ {\"name\": ");
  std::string err;
  EXPECT_FALSE(t.engine().scenes().LoadNow("garbage", err));
  EXPECT_NE(err.find("is not valid JSON"), std::string::npos) << err;
  // A hundred thousand brackets that never close. A parser that calls itself once per level could
  // use up the stack on this, so the load has to come back with false instead.
  std::string deep(100000, '[');
  Write("deep", deep);
  EXPECT_FALSE(t.engine().scenes().LoadNow("deep", err));
}

// Both scenes bring a Sound object with a Keeper, so the change of scene puts a second copy next
// to the one that was kept.
TEST_F(SceneFiles, LoadRequestTakesEffectAtEndOfFrameWithOneSurvivor) {
  Write("First", R"({"objects": [{"name": "Sound", "components": [{"type": "Keeper"}]}, {"name": "Only1"}]})");
  Write("Second", R"({"objects": [{"name": "Sound", "components": [{"type": "Keeper"}]}, {"name": "Only2"}]})");
  TestEngine t(Config());
  std::string err;
  ASSERT_TRUE(t.engine().scenes().LoadNow("First", err)) << err;
  t.Frame();
  Keeper* first = Keeper::instance.get();
  ASSERT_NE(first, nullptr);

  // Only a request: the name and the objects of the old scene stay as they are until the frame is
  // over, so code running later in the same frame still finds them.
  SceneManager::LoadScene("Second");
  EXPECT_EQ(t.engine().scenes().activeName(), "First");  // not yet
  EXPECT_NE(t.Find("/Only1"), nullptr);
  t.Frame();
  EXPECT_EQ(t.engine().scenes().activeName(), "Second");
  EXPECT_EQ(t.Find("/Only1"), nullptr);
  EXPECT_NE(t.Find("/Only2"), nullptr);
  t.Frame();
  // Same pointer as before the change, so the survivor is the first copy and not the one that came
  // with Second.
  EXPECT_EQ(Keeper::instance.get(), first);
  int keepers = 0;
  // Counts over all roots, because looking up /Sound by path gives one object and would not reveal
  // another of the same name.
  for (GameObject* r : t.world().roots())
    if (r->GetComponent<Keeper>()) ++keepers;
  EXPECT_EQ(keepers, 1);
}

TEST_F(SceneFiles, PrefabWithOverrides) {
  std::filesystem::create_directories(dir / "prefabs");
  std::ofstream(dir / "prefabs" / "thing.json") << R"({"name": "Thing", "components": [{"type": "Fields", "fields": {"count": 1, "label": "base"}}],
      "children": [{"name": "Part", "components": [{"type": "Fields", "fields": {"count": 7}}]}]})";
  EngineConfig cfg = Config();
  // Prefab paths like "prefabs/thing.json" start from contentDir, while scene names are looked up
  // in sceneDirs; here both are the same folder.
  cfg.contentDir = dir.string();
  TestEngine t(cfg);
  std::string err;
  // Overrides come in two forms: an object of fields under a type name, for the prefab's root, and
  // a flat "Part#Fields.count" key that reaches a child by its path. T3 adds a child and T4
  // changes nothing, so T4 shows whatever leaks from the others.
  ASSERT_TRUE(t.Load(R"({"objects": [{"prefab": "prefabs/thing.json", "name": "T2",
      "transform": {"position": [0, 5, 0]},
      "fields": {"Fields": {"label": "over"}, "Part#Fields.count": 9}},
      {"prefab": "prefabs/thing.json", "name": "T3", "children": [{"name": "Extra"}]},
      {"prefab": "prefabs/thing.json", "name": "T4"}]})", &err)) << err;
  auto* f = t.Get<Fields>("/T2");
  ASSERT_NE(f, nullptr);
  // The override names only label, so count keeps the prefab's 1: fields are merged one by one and
  // the component is not replaced.
  EXPECT_EQ(f->count, 1);
  EXPECT_EQ(f->label, "over");
  EXPECT_EQ(t.Get<Fields>("/T2/Part")->count, 9);
  EXPECT_EQ(t.Find("/T2")->transform()->position(), Vector3(0, 5, 0));
  // One instance's overrides and additions never reach the next.
  EXPECT_EQ(t.Get<Fields>("/T3")->label, "base");
  EXPECT_EQ(t.Get<Fields>("/T3/Part")->count, 7);
  // Part alone. A count of 2 would mean that T3's Extra had been added to the shared prefab.
  EXPECT_EQ(t.Find("/T4")->transform()->childCount(), 1);

  // A later load reads the file again.
  std::ofstream(dir / "prefabs" / "thing.json") << R"({"name": "Thing", "components": [{"type": "Fields", "fields": {"label": "edited"}}]})";
  // Same path with new content, so a parsed copy kept from the first load would give "base" here.
  ASSERT_TRUE(t.Load(R"({"objects": [{"prefab": "prefabs/thing.json", "name": "T5"}]})", &err)) << err;
  EXPECT_EQ(t.Get<Fields>("/T5")->label, "edited");
}

// A scene that replaces another references only its own objects and those
// that outlive loads, found depth-first: a dangling reference still fails
// after another scene was loaded, and a reload resolves within itself.
TEST_F(SceneFiles, ReferencesResolveWithinTheSceneThatReplacesTheLast) {
  std::ofstream(dir / "Good.json") << R"({"objects": [{"name": "Good", "components": [{"type": "Fields"}]}]})";
  std::ofstream(dir / "Dangling.json")
      << R"({"objects": [{"name": "F", "components": [{"type": "Fields", "fields": {"other": "/Good"}}]}]})";
  // A has two children called B and only the second has a C, so the search for /A/B/C must go back
  // and try the second B after the first leads nowhere.
  std::ofstream(dir / "Twins.json") << R"({"objects": [
      {"name": "A", "children": [{"name": "B"}, {"name": "B", "children": [{"name": "C"}]}]},
      {"name": "F", "components": [{"type": "Fields", "fields": {"other": "/A/B/C"}}]}]})";
  TestEngine t(Config());
  std::string err;
  ASSERT_TRUE(t.engine().scenes().LoadNow("Good", err)) << err;
  // Good is still running at this point, so /Good does exist in the world. The reference has to
  // fail all the same, because that object would be gone once Dangling took over.
  EXPECT_FALSE(t.engine().scenes().LoadNow("Dangling", err));
  EXPECT_NE(err.find("dangling reference '/Good'"), std::string::npos) << err;
  // The second round replaces Twins with itself. Old and new copies then share the same paths, and
  // the reference must end up in the new one.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(t.engine().scenes().LoadNow("Twins", err)) << err;
    GameObject* other = t.Get<Fields>("/F")->other.get();
    ASSERT_NE(other, nullptr) << "load " << i;
    EXPECT_EQ(other, t.Find("/A/B/C"));
  }
}

// Values as people write them: a "Type.field" override holding an object, a
// primitive in any case, a transform named as a component.
TEST_F(SceneFiles, ValuesInTheFormsAuthorsWriteThem) {
  std::filesystem::create_directories(dir / "prefabs");
  std::ofstream(dir / "prefabs" / "walker.json")
      << R"({"name": "Walker", "components": [{"type": "Animator", "fields": {"parameters": {"Speed": 0.0}}}]})";
  EngineConfig cfg = Config();
  cfg.contentDir = dir.string();
  TestEngine t(cfg);
  std::string err;
  // The first entry gives no name and so keeps the prefab's, which is how the last entry can refer
  // to it as /Walker.
  ASSERT_TRUE(t.Load(R"({"objects": [
      {"prefab": "prefabs/walker.json", "fields": {"Animator.parameters": {"Speed": 2.5}}},
      {"name": "Box", "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube"}}]},
      {"name": "Map", "components": [{"type": "Minimap", "fields": {"player": "/Walker#Transform"}}]}]})",
                     &err))
      << err;
  // The prefab sets Speed to 0, so 2.5 can only have come from the override.
  EXPECT_FLOAT_EQ(t.Get<Animator>("/Walker")->GetFloat("Speed"), 2.5f);
  ASSERT_NE(t.Get<MeshRenderer>("/Box")->mesh, nullptr);
  EXPECT_EQ(t.Get<Minimap>("/Map")->player.get(), t.Find("/Walker")->transform());
}

// A scene error quotes what the file holds, names included: it stays one
// line of plain text whatever they contain.
TEST_F(SceneFiles, ErrorsAreOneLineWhateverTheFileHolds) {
  const struct {
    std::string scene;
    std::string message;
  } cases[] = {
      {R"({"objects": [{"name": "A\n2027-01-03 04:00:00.000 B", "components": [{"type": "NoSuchType"}]}]})",
       "odd.json: object /A\\n2027-01-03 04:00:00.000 B: unknown component type 'NoSuchType'"},
      {R"({"objects": [{"name": "A\u001b[31m", "components": [{"type": "Fields", "fields": {"count": "x"}}]}]})",
       "odd.json: object /A\\x1B[31m: field Fields.count: expected a whole number"},
      {"{\"objects\": [{\"name\": \"A\xff\"}]}", "\\xFF"},
      {R"({"objects": [{"name": ")" + std::string(100000, 'n') + R"(", "components": [{"type": "NoSuchType"}]}]})",
       "nnn\xE2\x80\xA6 [cut "},
  };
  for (const auto& c : cases) {
    TestEngine t(Config());
    Write("odd", c.scene);
    std::string err;
    EXPECT_FALSE(t.engine().scenes().LoadNow("odd", err));
    EXPECT_NE(err.find(c.message), std::string::npos) << err.substr(0, 300);
    EXPECT_LE(err.size(), Log::kMaxLineBytes);
    for (char ch : err) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << err.substr(0, 300);
    EXPECT_EQ(Log::Escape(err), err);
  }
  // A long name is cut in the middle: the end still says what is wrong.
  TestEngine t(Config());
  Write("odd", cases[3].scene);
  std::string err;
  t.engine().scenes().LoadNow("odd", err);
  EXPECT_NE(err.find("nnnn: unknown component type 'NoSuchType'"), std::string::npos) << err.substr(0, 300);
}

// What a load parses is bounded in values, not only in bytes: three bytes
// of "[]," become a value of some 80 bytes. The scene and its prefab files
// share one budget, and a file past it is refused before it is parsed.
TEST_F(SceneFiles, LoadsAreBoundedInJsonValues) {
  auto values = [](size_t n) {
    std::string text = "[";
    for (size_t i = 0; i < n; ++i) text += i ? ",0" : "0";
    return text + "]";
  };
  std::filesystem::create_directories(dir / "prefabs");
  // 1 + 1 + 1 + 600,000 values each; the scenes 1 + 1 + 1 + n.
  for (const char* name : {"a", "b"})
    std::ofstream(dir / "prefabs" / (std::string(name) + ".json")) << R"({"name": "P", "comment": )"
                                                                     << values(600000) << "}";
  Write("flat", "{\"objects\": [], \"comment\": " + values(999997) + "}");
  Write("over", "{\"objects\": [], \"comment\": " + values(999998) + "}");
  EngineConfig cfg = Config();
  cfg.contentDir = dir.string();
  TestEngine t(cfg);
  std::string err;
  EXPECT_TRUE(t.engine().scenes().LoadNow("flat", err)) << err;
  EXPECT_FALSE(t.engine().scenes().LoadNow("over", err));
  EXPECT_NE(err.find("over.json' holds more JSON values than one scene load may read"), std::string::npos) << err;

  // One file read once counts once, however often it is used.
  EXPECT_TRUE(t.Load(R"({"objects": [{"prefab": "prefabs/a.json"}, {"prefab": "prefabs/a.json"}]})", &err)) << err;
  const size_t roots = t.world().roots().size();
  EXPECT_FALSE(t.Load(R"({"objects": [{"prefab": "prefabs/a.json"}, {"prefab": "prefabs/b.json"}]})", &err));
  EXPECT_NE(err.find("test.json: object /GameObject: field prefab: '" + (dir / "prefabs" / "b.json").string() +
                     "' holds more JSON values"),
            std::string::npos)
      << err;
  EXPECT_EQ(t.world().roots().size(), roots);
}

// Files past the size cap and prefabs that multiply past the object cap fail
// the load with one line, and nothing of it stays in the world.
TEST_F(SceneFiles, OversizedAndExplodingPrefabsFailTheLoad) {
  std::filesystem::create_directories(dir / "prefabs");
  std::ofstream(dir / "prefabs" / "huge.json") << "{}";
  // 17u << 20 is 17 MiB, just past the 16 MiB limit. Resizing stretches the two bytes already
  // there without the test having to write the rest.
  std::filesystem::resize_file(dir / "prefabs" / "huge.json", 17u << 20);
  // Eight levels of ten children each: a hundred million objects.
  for (int level = 0; level < 8; ++level) {
    std::string children;
    // File N names file N+1 ten times, so each file stays tiny and only loading them multiplies.
    // The last of them names level8, the leaf written after the loop.
    for (int i = 0; i < 10; ++i)
      children += std::string(i ? ", " : "") + R"({"prefab": "prefabs/level)" + std::to_string(level + 1) + R"(.json"})";
    std::ofstream(dir / "prefabs" / ("level" + std::to_string(level) + ".json"))
        << R"({"name": "L)" << level << R"(", "children": [)" << children << "]}";
  }
  std::ofstream(dir / "prefabs" / "level8.json") << R"({"name": "Leaf"})";
  Write("big", R"({"objects": [{"name": "Pad"}]})");
  std::filesystem::resize_file(dir / "big.json", 17u << 20);

  EngineConfig cfg = Config();
  cfg.contentDir = dir.string();
  // One engine serves both rows, so a remnant of the first failed load would also show up in the
  // second.
  TestEngine t(cfg);
  // The message is a std::string because the first one holds the folder's full path, known only at
  // run time. The scene entry has no name of its own, hence /GameObject in that text.
  const struct {
    const char* prefab;
    std::string message;
  } cases[] = {
      {"prefabs/huge.json", "test.json: object /GameObject: field prefab: '" + (dir / "prefabs" / "huge.json").string() +
                                "' is larger than 16 MiB"},
      {"prefabs/level0.json", "objects (prefabs nested too widely?)"},
  };
  for (const auto& c : cases) {
    std::string err;
    EXPECT_FALSE(t.Load(std::string(R"({"objects": [{"prefab": ")") + c.prefab + R"("}]})", &err)) << c.prefab;
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), std::string::npos) << err;
    EXPECT_TRUE(t.world().roots().empty()) << c.prefab;
  }
  std::string err;
  // The scene file itself is held to the same limit as a prefab, not just the files it refers to.
  EXPECT_FALSE(t.engine().scenes().LoadNow("big", err));
  EXPECT_NE(err.find("big.json' is larger than 16 MiB"), std::string::npos) << err;
}

}  // namespace
}  // namespace hb
