/*
 * Plays short scripts of calls against PromoRotation and checks which app each turn shows. A Load
 * step gives a list to Take and then makes a turn, while a Next step only makes a turn. The index
 * belongs to the caller: Turn reads and moves it, so it carries over between the steps of a row,
 * and its last value is compared too.
 */
#include "services/PromoRotation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace hb {
namespace {

std::vector<AppDetails> Apps(const std::vector<std::string>& packages) {
  std::vector<AppDetails> out;
  for (const std::string& p : packages) out.emplace_back("market://details?id=" + p, nullptr, p);
  return out;
}

// One call: a list from the server first (for Load), then one turn.
struct Step {
  // nullopt means that Take is not called at all; an empty vector means that it is called with an
  // empty list.
  std::optional<std::vector<std::string>> load;
  std::string shown;    // "" when the turn shows nothing
  // True in the rows only for the first list that is not empty; later lists and empty ones answer
  // false.
  bool starts = false;  // what Take answers for the list
};
Step Load(std::vector<std::string> apps, std::string shown, bool starts) { return {std::move(apps), shown, starts}; }
Step Next(std::string shown) { return {std::nullopt, shown}; }

TEST(PromoRotationTest, TurnsThroughTheLoadedApps) {
  struct Row {
    const char* name;
    int startIndex;
    std::vector<Step> steps;
    int endIndex;
  };
  // The index points at the app to show next and wraps at the list's size. In the "apps removed"
  // row, "a" and "b" move it from 0 to 2; that is outside the new list {x, y}, so "x" is shown and
  // the index becomes 1, then "y" wraps it to 0.
  const std::vector<Row> rows = {
      {"wraps after the last", 0, {Load({"a", "b", "c"}, "a", true), Next("b"), Next("c")}, 0},
      {"starts where the index points", 1, {Load({"a", "b", "c"}, "b", true), Next("c"), Next("a")}, 1},
      {"nothing before a list arrives", 2, {Next(""), Next("")}, 2},
      {"an empty list is ignored", 0, {Load({}, "", false), Next("")}, 0},
      {"an empty list keeps the one before", 0, {Load({"a", "b"}, "a", true), Load({}, "b", false), Next("a")}, 1},
      {"one app shows every time", 0, {Load({"a"}, "a", true), Next("a"), Next("a")}, 0},
      {"apps removed between turns: back to the first", 0,
       {Load({"a", "b", "c"}, "a", true), Next("b"), Load({"x", "y"}, "x", false), Next("y")}, 0},
      {"apps added between turns: the turn goes on", 0,
       {Load({"a", "b"}, "a", true), Load({"a", "b", "c"}, "b", false), Next("c")}, 0},
      {"an index outside the list starts at the first", 7, {Load({"a", "b"}, "a", true), Next("b")}, 0},
      {"a negative index starts at the first", -3, {Load({"a", "b"}, "a", true)}, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new rotation for each row, so no list is left over from the row before.
    PromoRotation rotation;
    int index = row.startIndex;
    for (size_t i = 0; i < row.steps.size(); ++i) {
      const Step& step = row.steps[i];
      SCOPED_TRACE("call " + std::to_string(i + 1));
      if (step.load) {
        EXPECT_EQ(rotation.Take(Apps(*step.load)), step.starts);
      }
      const AppDetails* app = rotation.Turn(index);
      // A null app means that nothing was shown, which the rows write as "".
      EXPECT_EQ(app ? app->packageName : "", step.shown);
    }
    EXPECT_EQ(index, row.endIndex);
  }
}

}  // namespace
}  // namespace hb
