/*
 * Loads one scene of trigger boxes and moves a player between them, checking which camera state
 * the player asks for and which one the camera then takes. A zone writes its request into the
 * player's fields, and the camera follows from there, so the tests look at both ends. A second
 * kind of trigger offers the player an action, shows its prompt and turns the player to a target.
 * Each test builds its own rig, but the moves within a test build on one another and must keep
 * their order.
 */
#include <gtest/gtest.h>

#include <string>

#include "character/TPCamera.h"
#include "engine/core/Log.h"
#include "engine/kit/character/ThirdPersonController.h"
#include "engine/kit/character/TriggerAction.h"
#include "engine/ui/Text.h"
#include "support/TestEngine.h"

namespace hb {
namespace {

using test::TestEngine;

constexpr double kStep = 0.02;

// Builds one zone as a JSON object. `fields` is spliced in unescaped, so it must be valid JSON
// members without the outer braces; an empty string leaves the trigger with its defaults, which
// makes it an empty zone.
std::string Zone(const char* name, float x, const std::string& fields) {
  return R"({"name": ")" + std::string(name) + R"(", "transform": {"position": [)" + std::to_string(x) +
         R"(, 1, 0], "scale": [4, 4, 4]}, "components": [
      {"type": "BoxCollider", "fields": {"isTrigger": true}},
      {"type": "TriggerChangeCameraState", "fields": {)" + fields + "}}]}";
}

// Zones 4 wide along x: Barn at 10, an empty one at 13 overlapping it over
// 11..12, Clear (empty) at 20, Pond at 40, and Far round a cart at -50.
std::string Scene() {
  // The Ledge is turned 90 degrees about y and its child Aim inherits that, so Aim faces +x while
  // the player starts out facing +z. Prompt starts inactive, so finding it active later proves
  // that the controller showed it.
  return R"({"objects": [
    {"name": "Player", "tag": "Player", "components": [
      {"type": "CharacterMotor", "fields": {"center": [0, 1, 0], "radius": 0.4, "height": 2}},
      {"type": "ThirdPersonController", "fields": {"actionPrompt": "/Prompt"}}]},
    {"name": "Cart", "tag": "Untagged", "transform": {"position": [-50, 0, 0]}, "components": [
      {"type": "BoxCollider"}, {"type": "Rigidbody", "fields": {"isKinematic": true}}]},
    {"name": "Cam", "components": [{"type": "Camera"}, {"type": "TPCamera", "fields": {"target": "/Player",
      "CameraStateList": {"tpCameraStates": [{"Name": "Default"}, {"Name": "Crouch"}, {"Name": "Aim"},
        {"Name": "Barn", "cameraMode": "FixedPoint", "lookPoints": [{"pointName": "Door", "positionPoint": [0, 5, 0]}]},
        {"Name": "Pond", "cameraMode": "FixedAngle", "fixedAngle": [90, 30]}]}}}]},
    )" + Zone("Barn", 10, R"("cameraState": "Barn", "customCameraPoint": "Door")") + ",\n" +
         Zone("Pond", 40, R"("cameraState": "Pond", "smoothTransition": false)") + ",\n" +
         Zone("Clear", 20, "") + ",\n" + Zone("Near", 13, "") + ",\n" + Zone("Far", -50, R"("cameraState": "Pond")") + R"(,
    {"name": "Ledge", "tag": "Action", "transform": {"position": [0, 1, 30], "rotation": [0, 90, 0]}, "components": [
      {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [3, 3, 3]}},
      {"type": "TriggerAction", "fields": {"message": "Jump the fence", "target": "/Ledge/Aim"}}],
      "children": [{"name": "Aim"}]},
    {"name": "Bare", "tag": "Action", "transform": {"position": [0, 1, 60]}, "components": [
      {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [3, 3, 3]}}]},
    {"name": "Prompt", "active": false, "components": [{"type": "Text"}]}
  ]})";
}

struct ZoneRig {
  TestEngine t;
  ThirdPersonController* player = nullptr;
  TPCamera* cam = nullptr;
  ZoneRig() {
    std::string err;
    EXPECT_TRUE(t.Load(Scene(), &err)) << err;
    player = t.Get<ThirdPersonController>("/Player");
    cam = t.Get<TPCamera>("/Cam");
    t.Frames(3, kStep);
  }
  // Jumps straight to the spot, touching nothing in between, then runs three frames so that
  // triggers and camera can react. Going from 5 to 40 therefore never enters the empty zones at 13
  // and 20, which would have cleared the request.
  void Go(float x, float z = 0) {
    t.Find("/Player")->transform()->SetPosition({x, 0, z});
    t.Frames(3, kStep);
  }
};

TEST(TriggerChangeCameraState, ZonesSwitchTheCameraAndTheEmptyZoneSwitchesBack) {
  ZoneRig r;
  EXPECT_EQ(r.cam->currentStateName, "Default");
  // At 10 the player's body ends at 10.4, short of the empty zone that begins at 11, so only the
  // barn is entered.
  r.Go(10);  // into the barn zone
  EXPECT_TRUE(r.player->changeCameraState);
  EXPECT_EQ(r.player->customCameraState, "Barn");
  EXPECT_EQ(r.player->customlookAtPoint, "Door");
  EXPECT_TRUE(r.player->smoothCameraState);
  EXPECT_EQ(r.cam->currentStateName, "Barn");
  r.Go(5);  // out again: the state stays
  EXPECT_EQ(r.cam->currentStateName, "Barn");

  // Aiming wins while it lasts, then the zone's state returns.
  r.player->isAiming = true;
  r.t.Frames(2, kStep);
  EXPECT_EQ(r.cam->currentStateName, "Aim");
  r.player->isAiming = false;
  r.t.Frames(2, kStep);
  EXPECT_EQ(r.cam->currentStateName, "Barn");

  r.Go(40);  // no blend
  EXPECT_FALSE(r.player->smoothCameraState);
  EXPECT_EQ(r.cam->currentStateName, "Pond");

  r.Go(20);  // the empty zone: standard states again
  EXPECT_FALSE(r.player->changeCameraState);
  EXPECT_EQ(r.cam->currentStateName, "Default");
  // Crouching shows that the camera again picks its state from what the player is doing.
  r.player->isCrouching = true;
  r.t.Frames(2, kStep);
  EXPECT_EQ(r.cam->currentStateName, "Crouch");
}

TEST(TriggerChangeCameraState, LastZoneEnteredDecidesAndOthersAreIgnored) {
  ZoneRig r;
  // The cart has stood in the Far zone from the start: nothing asked.
  EXPECT_FALSE(r.player->changeCameraState);
  r.Go(9);
  EXPECT_EQ(r.player->customCameraState, "Barn");
  r.Go(11.5f);  // into the empty zone, still in the barn's
  EXPECT_FALSE(r.player->changeCameraState);
  // At 14 the body starts at 13.6: past the barn's edge at 12, but still inside the empty zone,
  // which reaches 15. Going back to 11.5 thus enters the barn alone.
  r.Go(14);  // out of the barn's
  r.Go(11.5f);  // the barn's entered again, the empty one never left
  EXPECT_TRUE(r.player->changeCameraState);
  EXPECT_EQ(r.player->customCameraState, "Barn");
}

TEST(TriggerAction, ControllerOffersTheActionAndAlignsToItsTarget) {
  ZoneRig r;
  r.Go(0, 30);
  ASSERT_EQ(r.player->currentAction(), r.t.Get<TriggerAction>("/Ledge"));
  EXPECT_TRUE(r.t.Find("/Prompt")->activeSelf());
  EXPECT_EQ(r.t.Get<Text>("/Prompt")->text, "Jump the fence");
  r.player->Action();
  r.t.Frames(2, kStep);
  EXPECT_FALSE(r.t.Find("/Prompt")->activeSelf());
  EXPECT_EQ(r.player->actionTarget.get(), r.t.Find("/Ledge/Aim"));
  EXPECT_TRUE(r.player->actionRunning);
  // Forward is (1, 0, 0) only if the player took over Aim's heading; unturned, its x would be 0.
  Vector3 f = r.t.Find("/Player")->transform()->forward();
  EXPECT_NEAR(f.x, 1, 1e-4);

  r.Go(0, 60);  // no marker: logged and ignored
  EXPECT_EQ(r.player->currentAction(), nullptr);
  EXPECT_TRUE(r.t.log().Contains("action object 'Bare' has no TriggerAction"));
}

}  // namespace
}  // namespace hb
