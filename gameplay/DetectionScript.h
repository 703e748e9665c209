// On the player: reacts to the mission's trigger volumes as the player
// enters them — the cart, home, health pickups, instruction zones, the
// meeting points ("Mate", "Home") and wood.
#pragma once

#include "engine/core/Reflection.h"

namespace hb {

class DetectionScript : public Component {
  HB_COMPONENT(DetectionScript)
 public:
  Ref<Transform> cartPosition;  // where the cart is carried
  Ref<Transform> cart;
  Ref<GameObject> homeParticle;  // marks home once the cart is picked up
  Ref<GameObject> PenguinImage;  // the instruction character
  Ref<GameObject> AttackButton;
  Ref<GameObject> RunButton;
  Ref<GameObject> MoveJoystick;
  Ref<GameObject> TrackPad;
  Ref<GameObject> CutSceneMate;  // rescue cutscene of level 3
  Ref<GameObject> CutSceneCub;   // rescue cutscene of level 0
  Ref<GameObject> TPCamera;      // the gameplay camera object
  int DummyNum = 0;              // the level

  // Delayed steps of the reactions.
  void MyFun();
  void MyFun2();
  void MyFun3();
  void MyFun4();

  void Start() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  void PickUpCart(GameObject* volume);
  void CollectHealth(GameObject* pickup);
  void EnterInstructionZone(Collider& zone);
  void ReachMeetingPoint(GameObject* point);
  void CollectWood(Collider& wood);
};

}  // namespace hb
