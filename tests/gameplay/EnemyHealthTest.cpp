#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/kit/enemy/EnemyAI.h"
#include "engine/ui/Image.h"
#include "gameplay/EnemyCounter.h"
#include "gameplay/EnemyHealth.h"
#include "gameplay/PlayerHealth.h"
#include "tests/gameplay/MissionFixture.h"

namespace hb::test {
namespace {

// Level 4 of the mission scene with its first boar moved to `x` on the
// player's axis, its AI standing still, and an animator to see its death.
class EnemyHealthTest : public MissionTest {
 protected:
  void PlayWithBoarAt(float x, float health = 20, bool counted = true) {
    Play(4, [&](Json& doc) {
      Json& boar = ObjectIn(doc, "Levels/L4/Boar1");
      if (!counted) {
        Json& comps = boar["components"];
        for (size_t i = 0; i < comps.size(); ++i)
          if (comps[i]["type"] == "DecreaseCounter") comps.erase(i);
      }
      boar["transform"]["position"] = {x, 0, 0};
      FieldsIn(doc, "Levels/L4/Boar1", "EnemyHealth")["CurrentHealth"] = health;
      FieldsIn(doc, "Levels/L4/Boar1", "EnemyAI")["sightRadius"] = 0;
      boar["components"].push_back(Json::parse(R"({ "type": "Animator", "fields": { "parameters": { "Dead": "trigger" } } })"));
    });
    boar = t.Get<EnemyHealth>("/Levels/L4/Boar1");
  }
  // Level 4 with its first boar hunting the player from afar.
  void PlayWithHunter(float moveSpeed, int damage, float attackInterval, float health = -1) {
    Play(4, [&](Json& doc) {
      Json& ai = FieldsIn(doc, "Levels/L4/Boar1", "EnemyAI");
      ai["sightRadius"] = 50;
      ai["moveSpeed"] = moveSpeed;
      ai["damage"] = damage;
      ai["attackInterval"] = attackInterval;
      if (health > 0) FieldsIn(doc, "Levels/L4/Boar1", "EnemyHealth")["CurrentHealth"] = health;
    });
  }
  EnemyHealth* boar = nullptr;
};

TEST_F(EnemyHealthTest, OnlyAttacksWithinTenUnitsWearTheEnemyDown) {
  struct Case {
    float x;
    float lossOverTenFrames;
  };
  for (Case c : {Case{9.9f, 10}, Case{10.0f, 0}, Case{-9.9f, 10}, Case{30, 0}}) {
    SCOPED_TRACE(c.x);
    PlayWithBoarAt(c.x);
    EXPECT_NEAR(boar->distanceToPlayer(), std::abs(c.x), 1e-4);
    GoriilaScript::AttackFlag = true;
    t.Frames(10, kFrame);
    GoriilaScript::AttackFlag = false;
    EXPECT_FLOAT_EQ(boar->CurrentHealth, 20 - c.lossOverTenFrames);
    t.Frames(10, kFrame);  // no attack, no loss
    EXPECT_FLOAT_EQ(boar->CurrentHealth, 20 - c.lossOverTenFrames);
  }
}

TEST_F(EnemyHealthTest, AFullAttackTakesOneHealthPerFrameAndTheBarFollows) {
  PlayWithBoarAt(3, 200);
  GoriilaScript::AttackFlag = true;
  t.Frames(150, kFrame);  // 2.5 s at 60 frames per second
  GoriilaScript::AttackFlag = false;
  EXPECT_FLOAT_EQ(boar->CurrentHealth, 50);
  EXPECT_FLOAT_EQ(t.Get<Image>("/Levels/L4/Boar1/Bar")->fillAmount(), 0.25f);
  // Health changed from outside shows too.
  boar->CurrentHealth = 100;
  t.Frame(kFrame);
  EXPECT_FLOAT_EQ(t.Get<Image>("/Levels/L4/Boar1/Bar")->fillAmount(), 0.5f);
}

// Behind the pause (or a result panel) the world is frozen: a kick in progress
// holds its damage with its timer and goes on where it stopped.
TEST_F(EnemyHealthTest, AFrozenWorldHoldsTheAttacksDamage) {
  PlayWithBoarAt(3, 200);
  GoriilaScript::AttackFlag = true;
  t.Frames(10, kFrame);
  Time::SetTimeScale(0);
  t.Frames(300, kFrame);
  EXPECT_FLOAT_EQ(boar->CurrentHealth, 190);
  EXPECT_TRUE(boar->DeadFlag);
  Time::SetTimeScale(1);
  t.Frames(10, kFrame);
  GoriilaScript::AttackFlag = false;
  EXPECT_FLOAT_EQ(boar->CurrentHealth, 180);
}

// The bar shows the health from the first frame, whatever the scene left in it.
TEST_F(EnemyHealthTest, TheBarStartsAtTheHealth) {
  Play(4, [&](Json& doc) { FieldsIn(doc, "Levels/L4/Boar1/Bar", "Image")["fillAmount"] = 0.1; });
  t.Frame(kFrame);
  EXPECT_FLOAT_EQ(t.Get<Image>("/Levels/L4/Boar1/Bar")->fillAmount(), 1);
}

// One death per enemy and scene: the trigger fires once, the count drops once.
TEST_F(EnemyHealthTest, ACountedEnemyDiesOnceFallsSilentAndIsRemoved) {
  PlayWithBoarAt(3, 5);
  auto* counter = t.Get<EnemyCounter>("/Scripts");
  auto* anim = t.Get<Animator>("/Levels/L4/Boar1");
  GoriilaScript::AttackFlag = true;
  t.Frames(5, kFrame);
  EXPECT_FLOAT_EQ(boar->CurrentHealth, 0);
  EXPECT_FALSE(boar->DeadFlag);
  EXPECT_TRUE(anim->ConsumeTrigger("Dead"));
  EXPECT_EQ(counter->TotalEnemies, 2);
  EXPECT_TRUE(t.Get<AudioSource>("/Levels/L4/Boar1")->enabled());
  t.Frames(30, kFrame);  // still attacked, already dead
  EXPECT_FALSE(anim->ConsumeTrigger("Dead"));
  EXPECT_EQ(counter->TotalEnemies, 2);
  EXPECT_EQ(LogCount("Level Complete"), 1);
  GoriilaScript::AttackFlag = false;

  auto* ai = t.Get<EnemyAI>("/Levels/L4/Boar1");
  t.RunSeconds(1.45, kFrame);  // just under 2 s after the death
  EXPECT_TRUE(ai->enabled());
  t.RunSeconds(0.1, kFrame);
  EXPECT_FALSE(ai->enabled());
  EXPECT_NE(t.Find("/Levels/L4/Boar1"), nullptr);
  t.RunSeconds(1.0, kFrame);  // 3 s after
  EXPECT_EQ(t.Find("/Levels/L4/Boar1"), nullptr);
}

TEST_F(EnemyHealthTest, AnUncountedEnemyIsRemovedThreeSecondsAfterItsDeath) {
  PlayWithBoarAt(3, 1, false);
  GoriilaScript::AttackFlag = true;
  t.Frame(kFrame);
  GoriilaScript::AttackFlag = false;
  EXPECT_EQ(t.Get<EnemyCounter>("/Scripts")->TotalEnemies, 3);
  t.RunSeconds(2.9, kFrame);
  EXPECT_NE(t.Find("/Levels/L4/Boar1"), nullptr);
  t.RunSeconds(0.2, kFrame);
  EXPECT_EQ(t.Find("/Levels/L4/Boar1"), nullptr);
}

// A beaten enemy stops biting at once, though its AI stays on until it is
// taken away.
TEST_F(EnemyHealthTest, ABeatenEnemyBitesNoMore) {
  PlayWithHunter(20, 10, 0.5f, 30);
  auto* health = t.Get<PlayerHealth>("/Player");
  auto* ai = t.Get<EnemyAI>("/Levels/L4/Boar1");
  auto* boarHealth = t.Get<EnemyHealth>("/Levels/L4/Boar1");
  t.RunSeconds(3, kFrame);
  ASSERT_GT(ai->hitsDealt(), 0);
  ASSERT_LT(boarHealth->distanceToPlayer(), 10);
  GoriilaScript::AttackFlag = true;
  t.Frames(30, kFrame);  // a kick wears it down
  GoriilaScript::AttackFlag = false;
  ASSERT_LE(boarHealth->CurrentHealth, 0);
  const int hits = ai->hitsDealt();
  const float left = health->CurrentHealth;
  t.RunSeconds(1.9, kFrame);
  EXPECT_TRUE(ai->enabled());
  EXPECT_EQ(ai->hitsDealt(), hits);
  EXPECT_FLOAT_EQ(health->CurrentHealth, left);
  EXPECT_EQ(ai->state(), EnemyState::Idle);
}

// The enemy AI closes in and hits through PlayerHealth until the player dies.
TEST_F(EnemyHealthTest, EnemiesHitThePlayerUntilTheFailureChainStarts) {
  PlayWithHunter(10, 25, 1);
  auto* health = t.Get<PlayerHealth>("/Player");
  auto* ai = t.Get<EnemyAI>("/Levels/L4/Boar1");
  // 38 units to close at 10 per second, then a hit each second: the fourth
  // hit lands near 7.8 s.
  t.RunSeconds(7.6, kFrame);
  EXPECT_EQ(ai->hitsDealt(), 3);
  EXPECT_FLOAT_EQ(health->CurrentHealth, 25);
  t.RunSeconds(0.4, kFrame);
  EXPECT_EQ(ai->hitsDealt(), 4);
  EXPECT_LE(health->CurrentHealth, 0);
  EXPECT_TRUE(health->dead());
  EXPECT_FALSE(Active("/Canvas/FailPanel"));
  t.RunSeconds(3, kFrame);
  EXPECT_TRUE(Active("/Canvas/FailPanel"));
  // The frozen world stops the enemy too.
  int hits = ai->hitsDealt();
  t.RunSeconds(5, kFrame);
  EXPECT_EQ(ai->hitsDealt(), hits);
}

}  // namespace
}  // namespace hb::test
