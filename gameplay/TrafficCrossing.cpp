/*
 * Sends a player who enters the road's trigger on red back to the kerb, or fails the mission on
 * levels where traffic ends it. Two flags decide this: rulesOn and gameOver, raised by the
 * LevelDetail events connected in Awake or by the level detail read in Start, whichever comes
 * first. The state of the light is read from the signal's red material at the moment of entry.
 */
#include "gameplay/TrafficCrossing.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "gameplay/GameStat.h"
#include "gameplay/LevelDetail.h"
#include "gameplay/LevelManager.h"
#include "gameplay/SignalController.h"

namespace hb {

void TrafficCrossing::Awake() {
  signalSub_ = LevelDetail::onTrafficSignalEve.Connect([this] { rulesOn = true; });
  gameOverSub_ = LevelDetail::onTrafficGameover.Connect([this] { gameOver = true; });
}

void TrafficCrossing::OnDestroy() {
  signalSub_.Disconnect();
  gameOverSub_.Disconnect();
}

void TrafficCrossing::Start() {
  const LevelManager* m = levels.get();
  const LevelDetail* d = m ? m->getCurrentLevel() : nullptr;
  if (!d || !d->isActiveAndEnabled()) return;
  // The OR keeps a flag that an event has already raised; Start can switch a rule on but not off.
  rulesOn = rulesOn || d->trafficSignals;
  gameOver = gameOver || d->gameoverWithTraffic;
}

bool TrafficCrossing::RedLit() const {
  const SignalController* s = signal.get();
  // The lamp's glow is compared, not the signal's activeLight, because that names the lamp due at
  // the next change.
  return s && s->redMat && s->redMat->GetColor("_EmissionColor") == s->redMatColorOn;
}

void TrafficCrossing::HideWarning() {
  if (GameObject* w = warning.get()) w->SetActive(false);
}

void TrafficCrossing::OnTriggerEnter(Collider& other) {
  GameObject* who = other.gameObject();
  if (!rulesOn || !who->CompareTag("Player") || !RedLit()) return;
  ++redCrossings;
  Log::Info("Crossed the road on red");
  if (GameObject* w = warning.get()) {
    w->SetActive(true);
    // Drops the hide still pending from an earlier crossing. With 2.5 seconds and a second
    // crossing 2 seconds after the first, the warning goes at 4.5 instead of 2.5.
    CancelInvoke("HideWarning");
    Invoke("HideWarning", warningTime);
  }
  if (gameOver) {
    // failed_ keeps a further crossing from failing the mission twice, though it is still counted
    // and warned about.
    if (!failed_ && GameStat::instance) GameStat::instance->FailFun1();
    failed_ = true;
    return;
  }
  // Back to the kerb it came from, across the road's width.
  const auto* box = GetComponent<BoxCollider>();
  Transform* road = transform();
  Transform* t = who->transform();
  Vector3 local = road->InverseTransformPoint(t->position());
  float half = (box ? box->size.z * road->lossyScale().z : 0) * 0.5f;
  // The sum is made in world units and divided by the scale to get local ones. Size 1 at scale 8
  // gives half 4; with the gap of 1.5 that is 5.5 / 8 = 0.6875. The sign of z keeps the player on
  // the side they entered from.
  local.z = local.z < 0 ? -(half + kerbGap) / road->lossyScale().z : (half + kerbGap) / road->lossyScale().z;
  Vector3 back = road->TransformPoint(local);
  // Height stays the player's own; only x and z come from the road.
  t->SetPosition({back.x, t->position().y, back.z});
}

HB_REGISTER(TrafficCrossing) {
  t.Field("signal", &TrafficCrossing::signal)
      .Field("levels", &TrafficCrossing::levels)
      .Field("warning", &TrafficCrossing::warning)
      .Field("warningTime", &TrafficCrossing::warningTime)
      .Field("kerbGap", &TrafficCrossing::kerbGap)
      .Field("rulesOn", &TrafficCrossing::rulesOn)
      .Field("gameOver", &TrafficCrossing::gameOver)
      .Field("redCrossings", &TrafficCrossing::redCrossings);
  // Invoke and CancelInvoke name this method by the same string, so a rename has to cover both
  // places.
  t.Method("HideWarning", &TrafficCrossing::HideWarning);
}

}  // namespace hb
