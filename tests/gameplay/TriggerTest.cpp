#include <gtest/gtest.h>

#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/TypeBuilder.h"
#include "engine/kit/character/ThirdPersonController.h"
#include "engine/kit/minimap/MinimapMarker.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/ui/Text.h"
#include "gameplay/CollisionMessage.h"
#include "gameplay/DetectionScript.h"
#include "gameplay/EnemyCounter.h"
#include "gameplay/EnemyHealth.h"
#include "gameplay/ObjectDamage.h"
#include "gameplay/PlayerHealth.h"
#include "gameplay/RagdollCollisionReceiver.h"
#include "gameplay/SaveFriend.h"
#include "gameplay/SetPositionOfPlayer.h"
#include "tests/gameplay/MissionFixture.h"

namespace hb {

// What a character's root hears from ObjectDamage and CollisionMessage.
class MissionRagdollProbe : public Component, public RagdollCollisionReceiver {
  HB_COMPONENT(MissionRagdollProbe)
 public:
  // A running total, so a message delivered twice shows up as double the damage.
  int damageTaken = 0;
  int ragdolls = 0;
  std::vector<RagdollCollision> hits;
  void TakeDamage(int amount) { damageTaken += amount; }
  void ActivateRagdoll() { ++ragdolls; }
  // Keeps a copy, so the test can look at the hit after the call has returned.
  void OnRagdollCollisionEnter(const RagdollCollision& hit) override { hits.push_back(hit); }
};
HB_REGISTER_EAGER(MissionRagdollProbe) {
  t.Method("TakeDamage", &MissionRagdollProbe::TakeDamage).Method("ActivateRagdoll", &MissionRagdollProbe::ActivateRagdoll);
}

// One that only knows the message by name.
class MissionRagdollNameProbe : public Component {
  HB_COMPONENT(MissionRagdollNameProbe)
 public:
  GameObject* sender = nullptr;
  // Takes just the body part, unlike the interface version, which gets the full hit record.
  void OnRagdollCollisionEnter(GameObject* part) { sender = part; }
};
HB_REGISTER_EAGER(MissionRagdollNameProbe) { t.Method("OnRagdollCollisionEnter", &MissionRagdollNameProbe::OnRagdollCollisionEnter); }

namespace test {
namespace {

class TriggerTest : public MissionTest {
 protected:
  // Looked up on each call, because Play replaces the scene and a kept pointer would go stale.
  PlayerHealth* Health() { return t.Get<PlayerHealth>("/Player"); }
  EnemyCounter* Counter() { return t.Get<EnemyCounter>("/Scripts"); }
};

TEST_F(TriggerTest, StartPointPlacesThePlayerAndSwitchesOnOnlyThatLevel) {
  Play(5);
  Transform* player = t.Find("/Player")->transform();
  EXPECT_EQ(player->position(), Vector3(5, 0, 5));
  // The angle is compared with a tolerance because turning a rotation back into degrees rounds.
  EXPECT_NEAR(player->eulerAngles().y, 180, 1e-3);
  ASSERT_NE(t.Find("/S5"), nullptr);  // detached: a root now
  EXPECT_EQ(t.Find("/Starts/S5"), nullptr);
  // The start points not in use stay under their parent.
  EXPECT_NE(t.Find("/Starts/S4")->transform()->parent(), nullptr);
  EXPECT_TRUE(Active("/Levels/L5"));
  for (const char* other : {"/Levels/L0", "/Levels/L1", "/Levels/L4", "/Levels/L6"}) EXPECT_FALSE(Active(other));
  EXPECT_FLOAT_EQ(Health()->CurrentHealth, 100);
}

TEST_F(TriggerTest, LevelsOneAndSevenStartNearlyDead) {
  for (int level : {1, 7}) {
    SCOPED_TRACE(level);
    Play(level);
    // The low value must reach both the mission's own health and the character controller, which
    // holds a starting and a current value.
    EXPECT_FLOAT_EQ(Health()->CurrentHealth, 5);
    auto* controller = t.Get<ThirdPersonController>("/Player");
    EXPECT_FLOAT_EQ(controller->startingHealth, 5);
    EXPECT_FLOAT_EQ(controller->currentHealth, 5);
  }
}

// Content faults in the level arrays are reported and skipped, never fatal.
TEST_F(TriggerTest, LevelsBeyondTheArraysAreReportedAndSkipped) {
  Play(9);
  EXPECT_TRUE(LoggedError("SetPositionOfPlayer: LevelPositions has no entry for level 9"));
  EXPECT_TRUE(LoggedError("SetPositionOfPlayer: Levels has no entry for level 9"));
  EXPECT_TRUE(LoggedError("EnemyCounter: LevelEnemies has no entry for level 9"));
  // With no start point for the level, the player stays at the origin.
  EXPECT_EQ(t.Find("/Player")->transform()->position(), Vector3(0, 0, 0));
  // Without a count the level is not won by targets.
  t.RunSeconds(20, kFrame);
  EXPECT_FALSE(Active("/Canvas/CompletePanel"));
  t.Get<EnableEnemies>("/Scripts")->EnableAllEnemies();
  EXPECT_TRUE(LoggedError("EnableEnemies: enemiesList has no entry for level 9"));
}

TEST_F(TriggerTest, HealthPickupOnLevelOneRestoresHealthAndReleasesTheEnemies) {
  Play(1);
  ASSERT_TRUE(t.Get<MinimapMarker>("/Levels/L1/Health")->hasIcon());
  Enter("/Levels/L1/Health");
  EXPECT_FLOAT_EQ(Health()->CurrentHealth, 100);
  EXPECT_FLOAT_EQ(t.Get<ThirdPersonController>("/Player")->startingHealth, 100);
  EXPECT_FALSE(Active("/Levels/L1/Health/Look"));
  EXPECT_FALSE(Active("/Levels/L1/Health/Glow"));
  EXPECT_TRUE(Active("/Levels/L1/Health/Collected"));
  // The icon is removed from the map and not just hidden, so the lookup finds nothing.
  EXPECT_EQ(t.Find("/Canvas/MiniMap/HealthIcon"), nullptr);
  EXPECT_TRUE(Active("/Levels/L1/Wolf1"));
  EXPECT_TRUE(Active("/Levels/L1/Wolf2"));
  EXPECT_TRUE(t.log().Contains("Level Number For Enemies: 1"));
  EXPECT_EQ(LogCount("Enemies: 2Level Num: 1"), 2);

  // The pickup stays and works again.
  Health()->CurrentHealth = 40;
  // The player has to step out first, since a trigger reports entering and not staying inside.
  Leave();
  Enter("/Levels/L1/Health");
  EXPECT_FLOAT_EQ(Health()->CurrentHealth, 100);
}

TEST_F(TriggerTest, HealthPickupDoesNothingWithoutTheStartPointController) {
  Play(1, [](Json& doc) {
    // SetPositionOfPlayer is what normally switches the level on. With it removed below, the level
    // has to be active from the start or the pickup could not be entered.
    ObjectIn(doc, "Levels/L1")["active"] = true;
    Json& comps = ObjectIn(doc, "Scripts")["components"];
    for (size_t i = 0; i < comps.size(); ++i)
      if (comps[i]["type"] == "SetPositionOfPlayer") comps.erase(i);
  });
  // Well below full, so a pickup that worked after all would show.
  Health()->CurrentHealth = 30;
  Enter("/Levels/L1/Health");
  EXPECT_FLOAT_EQ(Health()->CurrentHealth, 30);
  EXPECT_TRUE(Active("/Levels/L1/Health/Look"));
}

TEST_F(TriggerTest, ALevelWithNoTargetsCompletesAtOnce) {
  // Sets the target count of level 2 to zero before the scene loads.
  Play(2, [](Json& doc) { FieldsIn(doc, "Scripts", "EnemyCounter")["LevelEnemies"][2] = 0; });
  EXPECT_TRUE(t.log().Contains("Level Number: 2Total Enemies: 0"));
  // MyFlag goes false when the counter has declared the level complete.
  EXPECT_FALSE(Counter()->MyFlag);
  // The completion chain removes the controls after 3 s and shows the panel after 13 s. The extra
  // 0.05 s keeps the check clear of frame rounding.
  t.RunSeconds(3.05, kFrame);
  EXPECT_FALSE(Active("/Canvas/Controls/AttackButton"));
  t.RunSeconds(10, kFrame);
  EXPECT_TRUE(Active("/Canvas/CompletePanel"));
}

TEST_F(TriggerTest, TwoEnemiesAndOneWoodOnLevelFourCompleteOnce) {
  Play(4);
  // Two boars and one piece of wood share a single count.
  EXPECT_EQ(Counter()->TotalEnemies, 3);
  Enter("/Levels/L4/Wood");
  EXPECT_EQ(Counter()->TotalEnemies, 2);
  EXPECT_FALSE(Active("/Levels/L4/Wood/Log"));
  EXPECT_FALSE(Active("/Levels/L4/Wood/Bark"));
  EXPECT_TRUE(Active("/Levels/L4/Wood/Stack"));
  EXPECT_EQ(t.Find("/Canvas/MiniMap/WoodIcon"), nullptr);
  // The switched-off collider is what keeps the wood from being collected again.
  EXPECT_FALSE(t.Get<BoxCollider>("/Levels/L4/Wood")->enabled());
  Leave();
  Enter("/Levels/L4/Wood");  // collected wood counts once
  EXPECT_EQ(Counter()->TotalEnemies, 2);

  t.Get<EnemyHealth>("/Levels/L4/Boar1")->CurrentHealth = 0;
  t.Frame(kFrame);
  EXPECT_EQ(Counter()->TotalEnemies, 1);
  // Below zero counts as dead just like exactly zero.
  t.Get<EnemyHealth>("/Levels/L4/Boar2")->CurrentHealth = -3;
  t.Frame(kFrame);
  EXPECT_EQ(Counter()->TotalEnemies, 0);
  // One more frame with both boars dead: the count must not drop again, nor the total be logged
  // twice.
  t.Frame(kFrame);
  EXPECT_EQ(LogCount("Total Enemies: 0"), 1);
  EXPECT_EQ(LogCount("Level Complete"), 2);  // one death line per counted enemy
  t.RunSeconds(13.1, kFrame);
  EXPECT_TRUE(Active("/Canvas/CompletePanel"));
  EXPECT_EQ(LogCount("Level Complete Ho Gia Ha"), 1);
}

// Two targets falling between two frames take the count from 1 to -1.
TEST_F(TriggerTest, ACountThatSkipsPastZeroStillCompletes) {
  Play(4);
  // Set to 1 by hand while both boars are alive, so their deaths in one frame give 1 - 2 = -1. A
  // test for exactly zero would miss that.
  Counter()->TotalEnemies = 1;
  t.Get<EnemyHealth>("/Levels/L4/Boar1")->CurrentHealth = 0;
  t.Get<EnemyHealth>("/Levels/L4/Boar2")->CurrentHealth = 0;
  t.Frame(kFrame);
  EXPECT_EQ(Counter()->TotalEnemies, -1);
  t.Frame(kFrame);
  EXPECT_FALSE(Counter()->MyFlag);
  t.RunSeconds(13.1, kFrame);
  EXPECT_TRUE(Active("/Canvas/CompletePanel"));
}

// A level with a meeting point, the text its branch logs, and whether it plays a rescue cutscene
// or goes through the normal chain.
struct MeetingCase {
  int level;
  const char* log;
  bool rescueChain;
};

TEST_F(TriggerTest, MeetingPointsStartTheRescueOrTheNormalChain) {
  const MeetingCase cases[] = {{0, "else", true}, {3, "else", true}, {6, "if", false}};
  for (const MeetingCase& c : cases) {
    SCOPED_TRACE(c.level);
    const char* point = c.level == 0 ? "/Levels/L0/Home" : c.level == 3 ? "/Levels/L3/Mate" : "/Levels/L6/Mate";
    Play(c.level);
    Enter(point);
    // The home point shows a child called Reached, the two mates one called Heart.
    EXPECT_TRUE(Active((std::string(point) + "/" + (c.level == 0 ? "Reached" : "Heart")).c_str()));
    EXPECT_TRUE(t.log().Contains(c.log));
    // The checks fall at about 3.05, 6.05, 14.05, 15.85 and 16.05 s after entering, so the last
    // two enclose the 16 s mark at which the panel appears.
    t.RunSeconds(3.05, kFrame);
    // A rescue switches the player's camera off in favour of its cutscene. On level 6 the camera
    // stays on.
    EXPECT_EQ(Active("/TpCamera"), !c.rescueChain);
    EXPECT_EQ(Active("/CutSceneCub"), c.level == 0);
    EXPECT_EQ(Active("/CutSceneMate"), c.level == 3);
    if (c.level == 0) {
      EXPECT_FALSE(Active("/Levels/L0"));  // the cub's level makes way for its cutscene
    }
    // A rescue cutscene has the screen to itself: the controls went with
    // its start. Normal chain: they go 6 s in (3 s after CompleteFun1).
    // Both panels show at 16 s.
    EXPECT_EQ(Active("/Canvas/Controls/AttackButton"), !c.rescueChain);
    t.RunSeconds(3.0, kFrame);
    EXPECT_FALSE(Active("/Canvas/Controls/AttackButton"));
    t.RunSeconds(8.0, kFrame);
    EXPECT_FALSE(Active("/Canvas/Controls/AttackButton"));
    t.RunSeconds(1.8, kFrame);
    EXPECT_FALSE(Active("/Canvas/CompletePanel"));
    t.RunSeconds(0.2, kFrame);
    EXPECT_TRUE(Active("/Canvas/CompletePanel"));
  }
}

TEST_F(TriggerTest, CartRidesOnThePlayerAndLightsTheWayHome) {
  Play(2, [](Json& doc) {
    Json& level = ObjectIn(doc, "Levels/L2");
    // The zone and the cart are separate objects: entering the zone at x = 10 picks up the cart
    // standing at x = 12.
    level["children"] = Json::parse(R"([
      { "name": "CartZone", "tag": "Cart", "transform": { "position": [10, 0, 0] },
        "components": [ { "type": "BoxCollider", "fields": { "size": [2, 2, 2], "isTrigger": true } } ] },
      { "name": "Cart", "transform": { "position": [12, 0, 0] },
        "components": [ { "type": "MinimapMarker", "fields": { "icon": "/Canvas/MiniMap/CartIcon" } } ] },
      { "name": "HomeParticle", "active": false } ])");
    ObjectIn(doc, "Canvas/MiniMap")["children"].push_back({{"name", "CartIcon"}});
    // The mounting point is a child of the player, one unit up, two behind and turned by 90
    // degrees, so both position and rotation of the cart can be checked against it.
    ObjectIn(doc, "Player")["children"].push_back(
        Json::parse(R"({ "name": "CartPoint", "transform": { "position": [0, 1, -2], "rotation": [0, 90, 0] } })"));
    // The paths name objects added just above, so all of them must be in the document before it
    // loads.
    Json& f = FieldsIn(doc, "Player", "DetectionScript");
    f["cart"] = "/Levels/L2/Cart";
    f["cartPosition"] = "/Player/CartPoint";
    f["homeParticle"] = "/Levels/L2/HomeParticle";
  });
  Enter("/Levels/L2/CartZone");
  Transform* cart = t.Find("/Player/Cart")->transform();
  ASSERT_NE(cart, nullptr);
  Transform* point = t.Find("/Player/CartPoint")->transform();
  EXPECT_LT(glm::distance(cart->position(), point->position()), 1e-4f);
  EXPECT_NEAR(cart->eulerAngles().y, point->eulerAngles().y, 1e-3);
  EXPECT_EQ(t.Find("/Canvas/MiniMap/CartIcon"), nullptr);
  EXPECT_TRUE(Active("/Levels/L2/HomeParticle"));
  // The cart moves with the player.
  t.Find("/Player")->transform()->Translate({0, 0, 50});
  // Holds because the cart is now a child of the player; a cart merely placed at the point would
  // be left 50 units behind.
  EXPECT_LT(glm::distance(cart->position(), point->position()), 1e-4f);
}

TEST_F(TriggerTest, InstructionZoneTakesTheControlsAndCallsTheCharacterTwoSecondsLater) {
  Play(2, [](Json& doc) {
    ObjectIn(doc, "Levels/L2")["children"] = Json::parse(R"([
      { "name": "Guide", "tag": "GiveInstruction", "transform": { "position": [0, 0, 15] },
        "components": [ { "type": "BoxCollider", "fields": { "size": [2, 2, 2], "isTrigger": true } } ] } ])");
  });
  // The zone works once: its collider and the object itself are both switched off on entry.
  Enter("/Levels/L2/Guide");
  EXPECT_FALSE(t.Get<BoxCollider>("/Levels/L2/Guide")->enabled());
  EXPECT_FALSE(Active("/Levels/L2/Guide"));
  for (const char* c : {"AttackButton", "RunButton", "JoyStick", "TrackPad"})
    EXPECT_FALSE(Active(std::string("/Canvas/Controls/") + c)) << c;
  // Pausing must stay possible while the other controls are gone.
  EXPECT_TRUE(Active("/Canvas/Controls/PauseButton"));
  // Checks at 1.9 s and 2.05 s enclose the 2 s delay.
  t.RunSeconds(1.9, kFrame);
  EXPECT_FALSE(Active("/Canvas/Penguin"));
  t.RunSeconds(0.15, kFrame);
  EXPECT_TRUE(Active("/Canvas/Penguin"));
}

TEST_F(TriggerTest, AHitToZeroFlashesRaisesTheDeathEventAndFailsOnce) {
  Play(2);
  int hits = 0, deaths = 0;
  PlayerHealth* health = Health();
  health->DamageEvent.AddListener([&] { ++hits; });
  health->DeathEvent.AddListener([&] { ++deaths; });
  // Health starts at 100, so 60 leaves 40 and raises the damage event alone. The next 40 brings it
  // to exactly zero and raises both events.
  health->DamagePlayer(60);
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(deaths, 0);
  health->DamagePlayer(40);
  EXPECT_EQ(hits, 2);
  EXPECT_EQ(deaths, 1);
  EXPECT_TRUE(Active("/Canvas/DamageFlash"));
  // The hit raises the death event at once, but the dead state and the Die animation follow in the
  // next frame.
  EXPECT_FALSE(health->dead());
  t.Frame(kFrame);
  EXPECT_TRUE(health->dead());
  EXPECT_TRUE(t.Get<Animator>("/Player/Horse")->GetBool("Die"));
  health->DamagePlayer(10);  // hits after death raise events but no second chain
  EXPECT_EQ(deaths, 2);
  t.RunSeconds(3.1, kFrame);
  EXPECT_TRUE(Active("/Canvas/FailPanel"));
  // No second chain is pending behind the frozen world.
  t.Find("/Canvas/FailPanel")->SetActive(false);
  Time::SetTimeScale(1);
  t.RunSeconds(4, kFrame);
  EXPECT_FALSE(Active("/Canvas/FailPanel"));
}

// The icon field takes a plain object path; an object without a marker
// still loads and the friend is freed all the same.
TEST_F(TriggerTest, FreeingTheFriendSwapsTheModelsAndRemovesItsIcon) {
  // The first path leads to the object that carries the MinimapMarker, the second to a child
  // without one.
  for (const char* iconField : {"/Levels/L2/Friend", "/Levels/L2/Friend/Trapped"}) {
    SCOPED_TRACE(iconField);
    const bool marked = std::string_view(iconField) == "/Levels/L2/Friend";
    Play(2, [&](Json& doc) {
      ObjectIn(doc, "Levels/L2")["children"] = Json::parse(R"([
        { "name": "Friend", "transform": { "position": [0, 0, 20] },
          "components": [ { "type": "BoxCollider", "fields": { "size": [2, 2, 2], "isTrigger": true } },
                          { "type": "Animator", "fields": { "parameters": { "Save": false } } },
                          { "type": "MinimapMarker", "fields": { "icon": "/Canvas/MiniMap/FriendIcon" } },
                          { "type": "SaveFriend", "fields": {
                              "fakeElephant": "/Levels/L2/Friend/Trapped", "realElephant": "/Levels/L2/Friend/Free" } } ],
          "children": [ { "name": "Trapped" }, { "name": "Free", "active": false } ] } ])");
      // Filled in after parsing, because it is the one field that differs between the two rounds.
      FieldsIn(doc, "Levels/L2/Friend", "SaveFriend")["fakeElephant_Icon"] = iconField;
      ObjectIn(doc, "Canvas/MiniMap")["children"].push_back({{"name", "FriendIcon"}});
    });
    Enter("/Levels/L2/Friend");
    EXPECT_TRUE(t.Get<Animator>("/Levels/L2/Friend")->GetBool("Save"));
    EXPECT_FALSE(Active("/Levels/L2/Friend/Trapped"));
    EXPECT_TRUE(Active("/Levels/L2/Friend/Free"));
    // The icon must be gone exactly when the path led to a marker; the swap of the models above
    // does not depend on it.
    EXPECT_EQ(t.Find("/Canvas/MiniMap/FriendIcon") == nullptr, marked);
  }
}

TEST_F(TriggerTest, CollisionsReachTheCharactersRootAsMessages) {
  Play(2, [](Json& doc) {
    // Both probes sit on the root and the collision parts on the child, so whatever the probes
    // receive has travelled up from the arm.
    doc["objects"].push_back(Json::parse(R"(
      { "name": "Rider", "tag": "Player", "components": [ { "type": "MissionRagdollProbe" }, { "type": "MissionRagdollNameProbe" } ],
        "children": [ { "name": "Arm", "tag": "Player", "components": [ { "type": "CollisionMessage" } ] } ] })"));
    doc["objects"].push_back(Json::parse(R"(
      { "name": "Spikes", "components": [ { "type": "ObjectDamage", "fields": { "damage": 15, "activateRagdoll": true } } ] })"));
    doc["objects"].push_back(Json::parse(R"({ "name": "Rock", "tag": "Untagged" })"));
  });
  t.Frame(kFrame);
  GameObject* arm = t.Find("/Rider/Arm");
  auto* listener = t.Get<MissionRagdollProbe>("/Rider");

  Collision hitArm;
  hitArm.gameObject = arm;
  // The handler is called directly with a hand-made collision, so no physics step is needed.
  t.Get<ObjectDamage>("/Spikes")->OnCollisionEnter(hitArm);
  EXPECT_EQ(listener->damageTaken, 15);
  EXPECT_EQ(listener->ragdolls, 1);
  Collision hitRock;
  hitRock.gameObject = t.Find("/Rock");
  t.Get<ObjectDamage>("/Spikes")->OnCollisionEnter(hitRock);
  // The rock has neither the Player tag nor a probe above it, so the totals stay as they were.
  EXPECT_EQ(listener->damageTaken, 15);

  Collision contact;
  contact.gameObject = t.Find("/Rock");
  // A speed of (3, 4, 0) has length 5, the square root of 9 + 16, which is the impact force
  // expected below.
  contact.relativeVelocity = {3, 4, 0};
  t.Get<CollisionMessage>("/Rider/Arm")->OnCollisionEnter(contact);
  ASSERT_EQ(listener->hits.size(), 1u);
  // The sender is the character's own body part; the object it struck is found in the collision
  // record.
  EXPECT_EQ(listener->hits[0].sender, arm);
  EXPECT_FLOAT_EQ(listener->hits[0].impactForce, 5);
  EXPECT_EQ(listener->hits[0].collision.gameObject, t.Find("/Rock"));
  EXPECT_EQ(t.Get<MissionRagdollNameProbe>("/Rider")->sender, arm);
}

}  // namespace
}  // namespace test
}  // namespace hb
