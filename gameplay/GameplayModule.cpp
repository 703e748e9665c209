// Registration of the gameplay module: every type, static field, service,
// scenario step and asset loader it brings.
#include "engine/core/Registry.h"

#include "gameplay/CollisionMessage.h"
#include "gameplay/DamageImage.h"
#include "gameplay/DecreaseCounter.h"
#include "gameplay/DetectionScript.h"
#include "gameplay/EnableEnemies.h"
#include "gameplay/EnemyCounter.h"
#include "gameplay/EnemyHealth.h"
#include "gameplay/FTimer.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/GameStat.h"
#include "gameplay/GiveInstruction.h"
#include "gameplay/GoriilaScript.h"
#include "gameplay/Level.h"
#include "gameplay/LevelDetail.h"
#include "gameplay/LevelManager.h"
#include "gameplay/LevelThings.h"
#include "gameplay/MissionDressing.h"
#include "gameplay/ObjectDamage.h"
#include "gameplay/PlayerHealth.h"
#include "gameplay/SaveFriend.h"
#include "gameplay/SetObjectiveInUI.h"
#include "gameplay/SetPositionOfPlayer.h"
#include "gameplay/SignalController.h"
#include "gameplay/SignalInfo.h"
#include "gameplay/TextTyper.h"
#include "gameplay/TrafficCrossing.h"
#include "gameplay/TutorialObjectiveScript.h"
#include "gameplay/UIManager.h"

namespace hb {

void RegisterGameplay(Registry& r) {
  if (!r.Begin("Gameplay")) return;
  r.Type<CollisionMessage>();
  r.Type<DamageImage>();
  r.Type<DecreaseCounter>();
  r.Type<DetectionScript>();
  r.Type<EnableEnemies>();
  r.Type<EnemyCounter>();
  r.Type<EnemyHealth>();
  r.Type<FTimer>();
  r.Type<GamePlayManager>();
  r.Type<GameStat>();
  r.Type<GiveInstruction>();
  r.Type<GoriilaScript>();
  r.Type<Level>();
  r.Type<LevelDetail>();
  r.Type<LevelManager>();
  r.Type<LevelThings>();
  r.Type<MissionDressing>();
  r.Type<ObjectDamage>();
  r.Type<PlayerHealth>();
  r.Type<SaveFriend>();
  r.Type<SetObjectiveInUI>();
  r.Type<SetPositionOfPlayer>();
  r.Type<SignalController>();
  r.Type<SignalInfo>();
  r.Type<TextTyper>();
  r.Type<TrafficCrossing>();
  r.Type<TutorialObjectiveScript>();
  r.Type<UIManager>();
  r.StaticField("GameStat", "Dummy", GameStat::Dummy);
  r.StaticField("GoriilaScript", "AttackFlag", GoriilaScript::AttackFlag);
}

}  // namespace hb
