/*
 * Checks the camera's list of states as it is built in memory, parsed from JSON text, read from a
 * file and loaded as a field of a scene component. FromJson and LoadFile report trouble by an
 * empty result, with the reason in `err`. The last test takes a refusal through a whole scene
 * load, where the message has to name the field at fault.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "character/TPCamera.h"
#include "character/TPCameraListData.h"
#include "support/TestEngine.h"

namespace hb {
namespace {

TEST(TPCameraListData, NewListHoldsDefault) {
  TPCameraListData list;
  ASSERT_EQ(list.tpCameraStates.size(), 1u);
  EXPECT_EQ(list.tpCameraStates[0].Name, "Default");
  EXPECT_FLOAT_EQ(list.tpCameraStates[0].defaultDistance, 1.5f);
  EXPECT_EQ(list.IndexOf("default"), -1);  // names are case-sensitive
}

TEST(TPCameraListData, GameListHasTheControllerStates) {
  std::string err;
  auto list = TPCameraListData::LoadFile("data/TPCameraListData.json", HB_CONTENT_DIR, err);
  ASSERT_TRUE(list) << err;
  for (const char* name : {"Default", "Crouch", "Aim"}) EXPECT_GE(list->IndexOf(name), 0) << name;
  // The position matters as well as the presence: an unknown state name falls back to the entry at
  // index 0.
  EXPECT_EQ(list->IndexOf("Default"), 0);
}

TEST(TPCameraListData, ReadsStatesAndLookPoints) {
  std::string err;
  auto list = TPCameraListData::FromJson(Json::parse(R"({"Name": "Set", "tpCameraStates": [
    {"Name": "Door", "cameraMode": "FixedPoint", "height": 2,
     "lookPoints": [{"pointName": "P", "positionPoint": [1, 2, 3], "freeRotation": true}]}]})"),
                                         err);
  ASSERT_TRUE(list) << err;
  const TPCameraState& s = list->tpCameraStates.at(0);
  EXPECT_EQ(s.cameraMode, TPCameraMode::FixedPoint);
  EXPECT_FLOAT_EQ(s.height, 2);
  EXPECT_FLOAT_EQ(s.right, 0.35f);  // unset values keep the state defaults
  ASSERT_TRUE(s.lookPoints);
  EXPECT_EQ(s.lookPoints->at(0).pointName, "P");
  EXPECT_FLOAT_EQ(s.lookPoints->at(0).positionPoint.z, 3);
}

TEST(TPCameraListData, RefusesBrokenDocuments) {
  const char* docs[] = {
      R"({"tpCameraStates": []})",                        // the camera needs a first state to fall back on
      R"({"tpCameraStates": [{"Name": "A", "bogus": 1}]})",
      R"({"tpCameraStates": [{"cameraMode": "Sideways"}]})",
      R"({"tpCameraStates": {"Name": "A"}})",
      R"({"Extra": 1})",
      R"([1, 2])",
  };
  // Each string is well-formed JSON, so Json::parse succeeds and the refusal has to come from
  // FromJson: no states, an unknown key in a state, an unknown mode, an object where a list
  // belongs, an unknown top-level key, and a list as the whole document.
  for (const char* d : docs) {
    std::string err;
    EXPECT_FALSE(TPCameraListData::FromJson(Json::parse(d), err)) << d;
    EXPECT_FALSE(err.empty()) << d;
  }
  namespace fs = std::filesystem;
  fs::path bad = fs::temp_directory_path() / "hb_tpcamera_bad.json";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before LoadFile opens it.
  std::ofstream(bad) << "{\"tpCameraStates\": [";
  std::string err;
  EXPECT_FALSE(TPCameraListData::LoadFile(bad.string(), "", err));
  EXPECT_NE(err.find("not valid JSON"), std::string::npos) << err;
  EXPECT_FALSE(TPCameraListData::LoadFile("data/no-such-list.json", HB_CONTENT_DIR, err));
  fs::remove(bad);
}

TEST(TPCameraListData, SceneWithABrokenListFailsToLoadWithoutCrashing) {
  test::TestEngine t;
  std::string err;
  EXPECT_FALSE(t.Load(R"({"objects": [{"name": "Cam", "components": [
    {"type": "TPCamera", "fields": {"CameraStateList": {"tpCameraStates": []}}}]}]})",
                      &err));
  EXPECT_NE(err.find("CameraStateList"), std::string::npos) << err;
  // The same engine must still load a scene after the refusal, now with the list given as a path
  // instead of inline.
  EXPECT_TRUE(t.Load(R"({"objects": [{"name": "Cam", "components": [
    {"type": "TPCamera", "fields": {"CameraStateList": "data/TPCameraListData.json"}}]}]})",
                     &err))
      << err;
}

}  // namespace
}  // namespace hb
