#include <gtest/gtest.h>

#include "engine/core/TypeBuilder.h"
#include "foundation/SingleInstance.h"
#include "support/TestEngine.h"

namespace hb {

// Claims its slot in Awake with the variant set in the scene.
class Solo : public Component {
  HB_COMPONENT(Solo)
 public:
  static inline Ref<Solo> instance;
  SingletonVariant variant = SingletonVariant::FirstWins;
  void Awake() override { ClaimInstance(instance, this, variant); }
};
HB_REGISTER_EAGER(Solo) { t.Field("variant", &Solo::variant); }

namespace {

std::string Scene(SingletonVariant v, const char* first, const char* second) {
  std::string comp = R"({"type": "Solo", "fields": {"variant": ")" + EnumName(v) + R"("}})";
  std::string s = R"({"objects": [{"name": ")" + std::string(first) + R"(", "components": [)" + comp + "]}";
  if (second) s += R"(, {"name": ")" + std::string(second) + R"(", "components": [)" + comp + "]}";
  return s + "]}";
}

struct VariantCase {
  SingletonVariant variant;
  const char* registered;   // name of the registered object after the first scene
  bool secondSurvivesFrame; // the duplicate still exists at the end of the frame
  bool firstSurvivesLoad;   // the first one is still there after loading another scene
  bool reported;
};

class SingleInstanceTest : public ::testing::TestWithParam<VariantCase> {
 protected:
  void SetUp() override { Solo::instance.reset(); }
  void TearDown() override { Solo::instance.reset(); }
};

TEST_P(SingleInstanceTest, DuplicatesAndSceneLoads) {
  const VariantCase& c = GetParam();
  test::TestEngine t;
  ASSERT_TRUE(t.Load(Scene(c.variant, "First", "Second")));
  t.Frame();
  ASSERT_TRUE(Solo::instance);
  EXPECT_EQ(Solo::instance->gameObject()->name(), c.registered);
  EXPECT_EQ(t.Find("/Second") != nullptr, c.secondSurvivesFrame);
  EXPECT_NE(t.Find("/First"), nullptr);
  EXPECT_EQ(t.log().Contains("Violation of Singelton pattern Second"), c.reported);
  // Reported as an error line, not an ordinary one.
  for (const Log::Line& line : t.log().lines()) {
    if (line.text.find("Violation of Singelton pattern") != std::string::npos) {
      EXPECT_TRUE(line.error) << line.text;
    }
  }

  ASSERT_TRUE(t.Load(R"({"objects": [{"name": "Other"}]})"));
  t.Frame();
  EXPECT_EQ(t.Find("/First") != nullptr, c.firstSurvivesLoad);
  // An instance unloaded with its scene counts as absent.
  EXPECT_EQ(static_cast<bool>(Solo::instance), c.firstSurvivesLoad);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, SingleInstanceTest,
    ::testing::Values(VariantCase{SingletonVariant::SurvivesDuplicatesRemoved, "First", false, true, false},
                      VariantCase{SingletonVariant::SceneLocalDuplicatesRemoved, "First", false, false, false},
                      VariantCase{SingletonVariant::FirstWins, "First", true, false, false},
                      VariantCase{SingletonVariant::LastWins, "Second", true, false, false},
                      VariantCase{SingletonVariant::SurvivesDuplicatesReported, "First", true, true, true}),
    [](const auto& info) { return EnumName(info.param.variant); });

TEST(SingleInstance, SurvivorRemovesTheCopyOfEveryReloadedScene) {
  Solo::instance.reset();
  test::TestEngine t;
  const std::string scene = Scene(SingletonVariant::SurvivesDuplicatesRemoved, "Keeper", nullptr);
  ASSERT_TRUE(t.Load(scene));
  Solo* first = Solo::instance.get();
  Ref<Solo> firstRef = first;  // a freed object's address may be handed out again
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(t.Load(scene));
    t.Frame();
  }
  EXPECT_EQ(Solo::instance.get(), first);
  int keepers = 0;
  for (GameObject* root : t.world().roots()) keepers += root->name() == "Keeper";
  EXPECT_EQ(keepers, 1);

  // Once the survivor is gone the next one takes over.
  t.world().Destroy(first->gameObject());
  t.Frame();
  ASSERT_TRUE(t.Load(scene));
  ASSERT_TRUE(Solo::instance);
  EXPECT_FALSE(firstRef);
  Solo::instance.reset();
}

}  // namespace
}  // namespace hb
