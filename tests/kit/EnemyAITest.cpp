#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/TypeBuilder.h"
#include "engine/kit/enemy/EnemyAI.h"
#include "support/TestEngine.h"

namespace hb {

// Stands in for the player's health: counts the hits it is sent.
class EnemyAIHitProbe : public Component {
  HB_COMPONENT(EnemyAIHitProbe)
 public:
  int hits = 0;
  int total = 0;
  void DamagePlayer(int amount) {
    ++hits;
    total += amount;
  }
};
HB_REGISTER_EAGER(EnemyAIHitProbe) { t.Method("DamagePlayer", &EnemyAIHitProbe::DamagePlayer); }

namespace test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class EnemyAITest : public ::testing::Test {
 protected:
  void Load(float enemyX, const std::string& extraFields = "") {
    std::string scene = R"({ "objects": [
      { "name": "Player", "tag": "Player", "components": [ { "type": "EnemyAIHitProbe" } ] },
      { "name": "Wolf", "transform": { "position": [)" +
                        std::to_string(enemyX) + R"(, 0, 0] },
        "components": [
          { "type": "Animator", "fields": { "parameters": { "Speed": 0.0, "Attack": "trigger" } } },
          { "type": "EnemyAI", "fields": { "sightRadius": 10, "attackRange": 2, "moveSpeed": 4,
                                           "damage": 7, "attackInterval": 1)" +
                        extraFields + R"( } } ] } ] })";
    std::string err;
    ASSERT_TRUE(t.Load(scene, &err)) << err;
    t.Frame(kFrame);
    ai = t.Get<EnemyAI>("/Wolf");
    player = t.Get<EnemyAIHitProbe>("/Player");
  }
  float WolfX() { return t.Find("/Wolf")->transform()->position().x; }

  TestEngine t;
  EnemyAI* ai = nullptr;
  EnemyAIHitProbe* player = nullptr;
};

TEST_F(EnemyAITest, OutOfSightTheEnemyWaits) {
  Load(12);
  t.RunSeconds(2, kFrame);
  EXPECT_EQ(ai->state(), EnemyState::Idle);
  EXPECT_FLOAT_EQ(WolfX(), 12);
  EXPECT_EQ(player->hits, 0);
}

// The enemy keeps its Speed as it wants it even when something else sets
// it between frames, in code or from a document.
TEST_F(EnemyAITest, ItsSpeedParameterWinsOverOtherWritersEveryFrame) {
  Load(12);
  Animator* a = t.Get<Animator>("/Wolf");
  t.Frame(kFrame);
  a->SetFloat("Speed", 5);
  t.Frame(kFrame);
  EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 0) << "set in code";
  std::string err;
  LoadContext ctx(&t.engine());
  const FieldInfo* field = a->type().FindField("parameters");
  ASSERT_TRUE(field);
  ASSERT_TRUE(field->load(a, Json::parse(R"({"Speed": 6.0, "Attack": "trigger"})"), ctx, err)) << err;
  ASSERT_FLOAT_EQ(a->GetFloat("Speed"), 6);
  t.Frame(kFrame);
  EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 0) << "set from a document";
}

// The enemy hears of the animator's changes instead of reading it every
// frame; either of them may go first without the other touching freed memory
// (the sanitizer build checks the writes).
TEST_F(EnemyAITest, EnemyAndAnimatorMayGoInEitherOrder) {
  Load(12);
  Animator* a = t.Get<Animator>("/Wolf");
  t.Frame(kFrame);
  t.engine().world().Destroy(ai);
  t.Frame(kFrame);
  a->SetFloat("Speed", 5);
  t.Frame(kFrame);
  EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 5) << "nobody resets it once the enemy is gone";

  Load(6);
  t.Frame(kFrame);
  ASSERT_GT(t.Get<Animator>("/Wolf")->GetFloat("Speed"), 3.9f);
  t.engine().world().Destroy(t.Get<Animator>("/Wolf"));
  t.Frames(3, kFrame);
  EXPECT_EQ(ai->state(), EnemyState::Chasing) << "it chases on without an animator";
  EXPECT_LT(WolfX(), 6);
}

TEST_F(EnemyAITest, InSightItClosesToReachFacingThePlayerAndHitsAtItsInterval) {
  Load(9);
  t.Frame(kFrame);
  EXPECT_EQ(ai->state(), EnemyState::Chasing);
  EXPECT_GT(t.Get<Animator>("/Wolf")->GetFloat("Speed"), 3.9f);
  t.RunSeconds(2, kFrame);  // 7 units at 4 per second
  EXPECT_NEAR(WolfX(), 2, 1e-4);
  EXPECT_EQ(ai->state(), EnemyState::Attacking);
  EXPECT_FLOAT_EQ(t.Get<Animator>("/Wolf")->GetFloat("Speed"), 0);
  Vector3 f = t.Find("/Wolf")->transform()->forward();
  EXPECT_NEAR(f.x, -1, 1e-3);  // toward the player
  t.RunSeconds(3.1, kFrame);
  EXPECT_EQ(player->hits, 3);
  EXPECT_EQ(player->total, 21);
  EXPECT_EQ(ai->hitsDealt(), 3);
}

// Whatever the angle of approach, the chase ends in biting: rounding must not
// leave the enemy creeping a hair outside its reach for ever.
TEST_F(EnemyAITest, AnyApproachEndsInHits) {
  // Far from the origin, where a float's last place is coarse.
  const Vector3 at{-37, 0, 27};
  const Vector3 starts[] = {{2, 0, 3}, {-2.3f, 0, 2.9f}, {3.7f, 0, -1.1f}, {-0.7f, 0, -5.3f}, {6.1f, 0, 6.2f}};
  for (const Vector3& from : starts) {
    SCOPED_TRACE(testing::Message() << from.x << ", " << from.z);
    Load(0, R"(, "attackRange": 2.4, "moveSpeed": 3.4)");
    t.Find("/Player")->transform()->SetPosition(at);
    t.Find("/Wolf")->transform()->SetPosition(at + from);
    t.RunSeconds(5, kFrame);
    EXPECT_EQ(ai->state(), EnemyState::Attacking);
    EXPECT_GE(player->hits, 2);
  }
}

TEST_F(EnemyAITest, DisablingOrFreezingStopsTheEnemy) {
  Load(9);
  t.RunSeconds(0.5, kFrame);
  ai->SetEnabled(false);
  float x = WolfX();
  t.RunSeconds(5, kFrame);
  EXPECT_FLOAT_EQ(WolfX(), x);
  EXPECT_EQ(player->hits, 0);
  EXPECT_EQ(ai->state(), EnemyState::Idle);

  ai->SetEnabled(true);
  Time::SetTimeScale(0);
  t.RunSeconds(5, kFrame);
  EXPECT_FLOAT_EQ(WolfX(), x);
  Time::SetTimeScale(1);
  t.RunSeconds(5, kFrame);
  EXPECT_EQ(ai->state(), EnemyState::Attacking);
  EXPECT_GT(player->hits, 0);
}

TEST_F(EnemyAITest, WithoutAnAssignedTargetItFindsThePlayerByTag) {
  Load(2);  // already within reach
  EXPECT_EQ(ai->target.get(), t.Find("/Player"));
  t.RunSeconds(1.05, kFrame);
  EXPECT_EQ(player->hits, 1);
}

}  // namespace
}  // namespace test
}  // namespace hb
