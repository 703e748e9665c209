// The mission scene of the scenarios (tests/scenarios/scenes/MissionPlay.json)
// loaded into a headless engine at a chosen level, with a test's own edits.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/SessionManager.h"
#include "gameplay/EnableEnemies.h"
#include "gameplay/GameStat.h"
#include "gameplay/GoriilaScript.h"
#include "gameplay/SetPositionOfPlayer.h"
#include "support/TestEngine.h"

namespace hb::test {

inline Json ReadScene(const std::string& name) {
  std::ifstream in(std::string(HB_TEST_DIR) + "/scenarios/scenes/" + name + ".json");
  std::stringstream ss;
  ss << in.rdbuf();
  return Json::parse(ss.str());
}

// The object at `path` ("A/B/C" by names from the roots) in a scene document.
inline Json& ObjectIn(Json& doc, std::string_view path) {
  Json* list = &doc["objects"];
  Json* found = nullptr;
  size_t start = 0;
  while (start <= path.size()) {
    size_t cut = path.find('/', start);
    std::string name(path.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start));
    found = nullptr;
    for (Json& o : *list)
      if (o["name"] == name) found = &o;
    if (!found) throw std::runtime_error("fixture lacks " + std::string(path));
    if (cut == std::string_view::npos) break;
    list = &(*found)["children"];
    start = cut + 1;
  }
  return *found;
}

inline Json& FieldsIn(Json& doc, std::string_view path, std::string_view type) {
  for (Json& c : ObjectIn(doc, path)["components"])
    if (c["type"] == type) return c["fields"];
  throw std::runtime_error("fixture lacks " + std::string(path) + "#" + std::string(type));
}

inline void ResetMissionStatics() {
  SessionManager::CurrentLevel = 0;
  GameStat::instance.reset();
  GameStat::Dummy = 0;
  SetPositionOfPlayer::instance.reset();
  EnableEnemies::instance.reset();
  GoriilaScript::AttackFlag = false;
}

class MissionTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override { ResetMissionStatics(); }
  void TearDown() override { ResetMissionStatics(); }

  // Loads `scene` with "Level_Num" (and the session's level) at `level`;
  // `edit` may change the document first. Runs the first frame.
  void Play(int level, const std::function<void(Json&)>& edit = {}, const std::string& scene = "MissionPlay") {
    PlayerPrefs::SetInt("Level_Num", level);
    SessionManager::CurrentLevel = level;
    Json doc = ReadScene(scene);
    if (edit) edit(doc);
    std::string err;
    ASSERT_TRUE(t.Load(doc.dump(), &err)) << err;
    t.Frame(kFrame);
  }

  // The shipped mission scene at `level`, its introduction already seen.
  void LoadShipped(int level) {
    PlayerPrefs::SetInt("Level_Num", level);
    PlayerPrefs::SetInt("Oncee", 1);
    SessionManager::CurrentLevel = level;
    std::ifstream in(std::string(HB_CONTENT_DIR) + "/scenes/GamePlay.json");
    std::stringstream ss;
    ss << in.rdbuf();
    std::string err;
    ASSERT_TRUE(t.Load(ss.str(), &err)) << err;
    t.Frame(kFrame);
  }

  bool Active(std::string_view path) {
    GameObject* go = t.Find(path);
    return go && go->activeInHierarchy();
  }
  int LogCount(std::string_view s) {
    int n = 0;
    for (const auto& l : t.log().lines()) n += l.text.find(s) != std::string::npos;
    return n;
  }
  bool LoggedError(std::string_view s) {
    for (const auto& l : t.log().lines())
      if (l.error && l.text.find(s) != std::string::npos) return true;
    return false;
  }
  // Moves the player into the trigger volume at `path` and runs the frame
  // whose physics step reports the entry.
  void Enter(std::string_view path) {
    GameObject* zone = t.Find(path);
    ASSERT_NE(zone, nullptr) << path;
    t.Find("/Player")->transform()->SetPosition(zone->transform()->position());
    t.Frames(2, kFrame);
  }
  void Leave() {
    t.Find("/Player")->transform()->SetPosition({0, -100, 0});
    t.Frames(2, kFrame);
  }

  TestEngine t;
};

}  // namespace hb::test
