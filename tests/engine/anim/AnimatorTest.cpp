/*
 * Checks the Animator's named parameters: their initial values from the scene, typed reads and
 * writes, triggers and the reporting of mistakes. The fixture loads one Horse whose parameters
 * cover the four kinds, and the tests change them by name and read them back. Wrong use at run
 * time is logged and ignored, while bad initial values fail the whole load.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/TypeInfo.h"
#include "support/TestEngine.h"

namespace hb {
namespace {

using test::TestEngine;

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The kind of a parameter follows from its initial value: true or false makes a bool, 0.0 a
    // float, 3 an integer and the text "trigger" a trigger.
    ASSERT_TRUE(t.Load(R"({"objects": [{"name": "Horse", "components": [{"type": "Animator", "fields": {"parameters":
        {"Idle": true, "Walk": false, "Run": false, "Attack": false, "Speed": 0.0, "Lives": 3, "Dead": "trigger"}}}]}]})"));
    a = t.Get<Animator>("/Horse");
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the pointer
    // without checking it.
    ASSERT_NE(a, nullptr);
  }
  int LogCount(const std::string& text) {
    int n = 0;
    for (auto& line : t.log().lines()) n += line.text.find(text) != std::string::npos;
    return n;
  }
  TestEngine t;
  Animator* a = nullptr;
};

TEST_F(AnimatorTest, ParametersByNameStartAtTheirSceneValues) {
  EXPECT_TRUE(a->GetBool("Idle"));
  EXPECT_FALSE(a->GetBool("Walk"));
  EXPECT_EQ(a->GetInteger("Lives"), 3);
  EXPECT_EQ(a->GetFloat("Speed"), 0.0f);

  a->SetBool("Walk", true);
  a->SetBool("Idle", false);
  a->SetFloat("Speed", 2.5f);
  a->SetInteger("Lives", 2);
  EXPECT_TRUE(a->GetBool("Walk"));
  EXPECT_FALSE(a->GetBool("Idle"));
  EXPECT_EQ(a->GetFloat("Speed"), 2.5f);
  EXPECT_EQ(a->GetInteger("Lives"), 2);

  // The field shows the current values.
  const FieldInfo* f = a->type().FindField("parameters");
  // The value is read through the type information, as a save would do it. A trigger shows as its
  // kind and not as set or unset.
  Json now = f->Value(a);
  EXPECT_EQ(now["Walk"], true);
  EXPECT_EQ(now["Speed"], 2.5);
  EXPECT_EQ(now["Dead"], "trigger");
}

TEST_F(AnimatorTest, TriggersStaySetUntilTakenOrReset) {
  uint64_t before = a->revision();
  a->SetTrigger("Dead");
  EXPECT_GT(a->revision(), before);
  EXPECT_TRUE(a->IsTriggerSet("Dead"));
  // Taking a trigger clears it, so the second call finds nothing. IsTriggerSet above only looks
  // and leaves it set.
  EXPECT_TRUE(a->ConsumeTrigger("Dead"));
  EXPECT_FALSE(a->ConsumeTrigger("Dead"));
  a->SetTrigger("Dead");
  a->ResetTrigger("Dead");
  EXPECT_FALSE(a->IsTriggerSet("Dead"));

  // Scene events can fire triggers by name.
  a->type().FindMethod("SetTrigger")->call(a, std::string("Dead"));
  EXPECT_TRUE(a->IsTriggerSet("Dead"));
}

TEST_F(AnimatorTest, UnknownNamesAndWrongKindsAreReportedOnceAndIgnored) {
  a->SetBool("Die", true);
  a->SetBool("Die", true);
  EXPECT_FALSE(a->GetBool("Die"));
  EXPECT_FALSE(a->HasParameter("Die"));
  EXPECT_EQ(LogCount("Animator on /Horse: parameter 'Die' does not exist"), 1);

  // A write of the wrong kind is dropped and not converted, so Walk stays false, and reading a
  // bool as a float gives 0.
  a->SetFloat("Walk", 1);  // a bool
  EXPECT_FALSE(a->GetBool("Walk"));
  EXPECT_EQ(a->GetFloat("Walk"), 0.0f);
  EXPECT_EQ(LogCount("parameter 'Walk' is a Bool, not a Float"), 1);
  // The same holds between numbers: an integer written to a float parameter leaves it at 0.
  a->SetInteger("Speed", 4);
  EXPECT_EQ(a->GetFloat("Speed"), 0.0f);
}

TEST(AnimatorParameters, BadInitialValuesFailTheLoad) {
  // The three cases are a text other than "trigger", an array as a value, and a parameter list
  // that is not an object.
  for (const char* params : {R"({"Walk": "yes"})", R"({"Walk": [1]})", R"([true])"}) {
    TestEngine t;
    std::string err;
    EXPECT_FALSE(t.Load(std::string(R"({"objects": [{"name": "H", "components": [{"type": "Animator", "fields": {"parameters": )") +
                            params + "}}]}]}",
                        &err))
        << params;
    EXPECT_FALSE(err.empty());
  }
}

}  // namespace
}  // namespace hb
