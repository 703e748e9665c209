/*
 * Checks that the session statics can be set and read by name. Each probe finds its field in
 * StaticFields, loads a JSON value through it, and compares the result with both the registry's
 * own view and the C++ variable. The variables outlive the test, so they are put back to zero and
 * false at the end.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/TypeInfo.h"
#include "foundation/SessionManager.h"
#include "gameplay/GameStat.h"

namespace hb {
namespace {

// Scenarios reach the cross-scene statics by these names.
TEST(SessionFields, EveryStaticIsReachableByNameAndTheLevelCountIsReadOnly) {
  struct Probe {
    const char* name;
    Json value;
    // Reads the variable directly, past the registry, so a name bound to the wrong variable is
    // caught.
    std::function<Json()> read;
  };
  const Probe probes[] = {
      {"CurrentLevel", 7, [] { return Json(SessionManager::CurrentLevel); }},
      {"VehicleNo", 2, [] { return Json(SessionManager::VehicleNo); }},
      {"TotolVehicleInLevel", 5, [] { return Json(SessionManager::TotolVehicleInLevel); }},
      {"GameStart", true, [] { return Json(SessionManager::GameStart); }},
      {"timeI", 12, [] { return Json(SessionManager::timeI); }},
      {"GameComplete", true, [] { return Json(SessionManager::GameComplete); }},
      {"Dummy", 1, [] { return Json(GameStat::Dummy); }},
  };
  for (const Probe& p : probes) {
    const StaticFieldInfo* f = StaticFields::Find(p.name);
    ASSERT_NE(f, nullptr) << p.name;
    std::string err;
    ASSERT_TRUE(f->load(p.value, err)) << p.name << ": " << err;
    EXPECT_EQ(p.read(), p.value) << p.name;
    EXPECT_EQ(f->Value(), p.value) << p.name;
  }

  const StaticFieldInfo* total = StaticFields::Find("TotalLevels");
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(total->Value(), 15);
  std::string err;
  // A refused load must also leave the count alone, hence the second check on the variable itself.
  EXPECT_FALSE(total->load(Json(20), err));
  EXPECT_EQ(SessionManager::TotalLevels, 15);

  SessionManager::CurrentLevel = SessionManager::VehicleNo = SessionManager::TotolVehicleInLevel = 0;
  SessionManager::timeI = 0;
  SessionManager::GameStart = SessionManager::GameComplete = false;
  GameStat::Dummy = 0;
}

}  // namespace
}  // namespace hb
