/*
 * Reacts to the trigger volumes the player enters, choosing the response by the other object's tag
 * or name. Pickups act at once on the cart, the player's health or the mission's count, while
 * instruction zones and meeting points start delayed calls on this component. The meeting point
 * ends the mission, either directly or after a cutscene, depending on the level number read at the
 * start.
 */
#include "gameplay/DetectionScript.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/kit/minimap/MinimapMarker.h"
#include "engine/physics/Collider.h"
#include "gameplay/EnableEnemies.h"
#include "gameplay/EnemyCounter.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/GameStat.h"
#include "gameplay/UIManager.h"
#include "gameplay/MissionSupport.h"
#include "gameplay/SetPositionOfPlayer.h"

namespace hb {

using mission::SetActive;
using mission::SetChildActive;

namespace {

void RemoveMarkerIcon(GameObject* go) {
  if (!go) return;
  if (auto* marker = go->GetComponent<MinimapMarker>()) marker->RemoveIcon();
}

// Looks the outcome up by object name on every call and logs when it is absent, in which case the
// callers do nothing.
GameStat* OutcomeOnScripts(World& world) {
  GameObject* scripts = world.Find("Scripts");
  GameStat* outcome = scripts ? scripts->GetComponent<GameStat>() : nullptr;
  if (!outcome) Log::Error("DetectionScript: no GameStat on the object named Scripts");
  return outcome;
}

}  // namespace

void DetectionScript::Start() { DummyNum = mission::StoredLevel(); }

// The tests are independent, not alternatives: an object both tagged and named "Home" runs two of
// the branches.
void DetectionScript::OnTriggerEnter(Collider& other) {
  GameObject* go = other.gameObject();
  if (go->CompareTag("Cart")) PickUpCart(go);
  if (go->CompareTag("Home")) {
    if (GameStat* outcome = GameStat::instance.get()) outcome->CompleteFun1();
  }
  // CollectHealth uses the instance unchecked, so this test has to stay in front of it.
  if (go->CompareTag("Health") && SetPositionOfPlayer::instance) CollectHealth(go);
  if (go->CompareTag("GiveInstruction")) EnterInstructionZone(other);
  if (go->name() == "Mate" || go->name() == "Home") ReachMeetingPoint(go);
  if (go->name() == "Wood") CollectWood(other);
}

void DetectionScript::PickUpCart(GameObject* volume) {
  Transform* c = cart.get();
  if (c) {
    c->SetParent(transform());
    // The pose is set after the parent, so the cart ends up exactly at cartPosition wherever it
    // stood before.
    if (Transform* at = cartPosition.get()) c->SetPositionAndRotation(at->position(), at->rotation());
    RemoveMarkerIcon(c->gameObject());
  }
  RemoveMarkerIcon(volume);
  SetActive(homeParticle, true);
}

// Relies on the order of the pickup's children: 0 and 2 are switched off, 1 is switched on.
void DetectionScript::CollectHealth(GameObject* pickup) {
  SetChildActive(pickup, 0, false);
  SetChildActive(pickup, 2, false);
  RemoveMarkerIcon(pickup);
  SetChildActive(pickup, 1, true);
  SetPositionOfPlayer::instance->IncreasePlayerHealth();
  if (EnableEnemies* enemies = EnableEnemies::instance.get()) enemies->EnableAllEnemies();
}

void DetectionScript::EnterInstructionZone(Collider& zone) {
  // Switched off first, so the zone cannot trigger a second time.
  zone.SetEnabled(false);
  SetActive(AttackButton, false);
  SetActive(RunButton, false);
  SetActive(MoveJoystick, false);
  SetActive(TrackPad, false);
  zone.gameObject()->SetActive(false);
  // The delay runs on this component, not on the zone that was just deactivated.
  Invoke("MyFun", 2);
}

void DetectionScript::ReachMeetingPoint(GameObject* point) {
  SetChildActive(point, 0, true);
  // Levels 0 and 3 take the cutscene route: 3 s until MyFun3, then 8 s until MyFun4, so the
  // mission completes 11 s after arrival. Other levels complete after 3 s through MyFun2.
  if (DummyNum == 0 || DummyNum == 3) {
    Invoke("MyFun3", 3);
    Log::Info("else");
  } else {
    Invoke("MyFun2", 3);
    Log::Info("if");
  }
}

void DetectionScript::CollectWood(Collider& wood) {
  // Disabled before counting, so walking over the same wood again cannot lower the count twice.
  // Enemy deaths lower the same TotalEnemies, which makes it a count of remaining targets of both
  // kinds.
  wood.SetEnabled(false);
  GameObject* go = wood.gameObject();
  RemoveMarkerIcon(go);
  if (GameObject* scripts = gameObject()->world().Find("Scripts"))
    if (auto* counter = scripts->GetComponent<EnemyCounter>()) counter->TotalEnemies -= 1;
  SetChildActive(go, 0, false);
  SetChildActive(go, 1, false);
  SetChildActive(go, 2, true);
}

void DetectionScript::MyFun() { SetActive(PenguinImage, true); }

void DetectionScript::MyFun2() {
  if (GameStat* outcome = OutcomeOnScripts(gameObject()->world())) outcome->CompleteFun1();
}

// Schedules the ending first, then shows the cutscene that belongs to the level; level 0 also has
// its level 0 set-up disabled.
void DetectionScript::MyFun3() {
  Invoke("MyFun4", 8);
  if (DummyNum == 3) SetActive(CutSceneMate, true);
  if (DummyNum == 0) {
    SetActive(CutSceneCub, true);
    if (SetPositionOfPlayer* setup = SetPositionOfPlayer::instance.get()) setup->DisableLevel(0);
  }
  SetActive(TPCamera, false);
  // The cutscene has the screen to itself: no controls or HUD over it.
  SetActive(AttackButton, false);
  SetActive(RunButton, false);
  SetActive(MoveJoystick, false);
  SetActive(TrackPad, false);
  // The HUD panel is reached through the session, and the step is skipped if the session or its UI
  // manager is absent.
  if (GamePlayManager* session = GamePlayManager::Instance.get())
    if (UIManager* ui = session->mUImanager.get()) UIManager::SetActive(ui->GamePlayPanel, false);
}

void DetectionScript::MyFun4() {
  if (GameStat* outcome = OutcomeOnScripts(gameObject()->world())) outcome->CompleteFun1_2();
}

HB_REGISTER(DetectionScript) {
  using D = DetectionScript;
  t.Field("cartPosition", &D::cartPosition)
      .Field("cart", &D::cart)
      .Field("homeParticle", &D::homeParticle)
      .Field("PenguinImage", &D::PenguinImage)
      .Field("AttackButton", &D::AttackButton)
      .Field("RunButton", &D::RunButton)
      .Field("MoveJoystick", &D::MoveJoystick)
      .Field("TrackPad", &D::TrackPad)
      .Field("CutSceneMate", &D::CutSceneMate)
      .Field("CutSceneCub", &D::CutSceneCub)
      .Field("TPCamera", &D::TPCamera)
      .Field("DummyNum", &D::DummyNum);
  // Invoke finds these methods by their text names, so a rename has to be made here and at the
  // Invoke calls together.
  t.Method("MyFun", &D::MyFun).Method("MyFun2", &D::MyFun2).Method("MyFun3", &D::MyFun3).Method("MyFun4", &D::MyFun4);
}

}  // namespace hb
