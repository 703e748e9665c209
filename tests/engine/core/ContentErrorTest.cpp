#include <gtest/gtest.h>

#include "engine/core/ContentError.h"
#include "engine/core/TypeBuilder.h"
#include "support/TestEngine.h"

namespace hb {

// Reports a missing field the way game components do.
class Lamp : public Component {
  HB_COMPONENT(Lamp)
 public:
  void Report() { HB_CONTENT_ERROR("bulb is not set"); }
  void ReportOnce(const std::string& what) { HB_CONTENT_ERROR_ONCE(what + " is not set"); }
};
HB_REGISTER_EAGER(Lamp) {}

namespace {

size_t ErrorLines(const Log& log, const std::string& text) {
  size_t n = 0;
  for (const Log::Line& l : log.lines()) n += l.error && l.text == text;
  return n;
}

TEST(ContentError, NamesTheComponentTypeAndPrintsEveryTime) {
  test::TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects": [{"name": "Porch", "components": [{"type": "Lamp"}]}]})"));
  Lamp* lamp = t.Find("/Porch")->GetComponent<Lamp>();
  lamp->Report();
  lamp->Report();
  EXPECT_EQ(ErrorLines(t.log(), "Lamp: bulb is not set"), 2u);
  HB_CONTENT_ERROR_AT("Progress", "Level_Num holds -1");
  EXPECT_EQ(ErrorLines(t.log(), "Progress: Level_Num holds -1"), 1u);
}

TEST(ContentError, OnceIsOncePerLineAndPerEngine) {
  {
    test::TestEngine t;
    ASSERT_TRUE(t.Load(R"({"objects": [{"name": "Porch", "components": [{"type": "Lamp"}]}]})"));
    Lamp* lamp = t.Find("/Porch")->GetComponent<Lamp>();
    for (int i = 0; i < 3; ++i) lamp->ReportOnce("bulb");
    lamp->ReportOnce("switch");  // another line is printed in its turn
    lamp->ReportOnce("switch");
    EXPECT_EQ(ErrorLines(t.log(), "Lamp: bulb is not set"), 1u);
    EXPECT_EQ(ErrorLines(t.log(), "Lamp: switch is not set"), 1u);
  }
  // A new engine has not said it yet.
  test::TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects": [{"name": "Porch", "components": [{"type": "Lamp"}]}]})"));
  t.Find("/Porch")->GetComponent<Lamp>()->ReportOnce("bulb");
  EXPECT_EQ(ErrorLines(t.log(), "Lamp: bulb is not set"), 1u);
}

}  // namespace
}  // namespace hb
