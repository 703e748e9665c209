// The player's horse controls: shows the horse chosen in the shop, keeps its
// animation and its walk, run and attack sounds in step with the character
// controller, and carries the Run and Attack buttons. AttackFlag tells the
// enemies that an attack is under way.
#pragma once

#include <vector>

#include "engine/core/Reflection.h"

namespace hb {

class Animator;

class GoriilaScript : public Component {
  HB_COMPONENT(GoriilaScript)
 public:
  std::vector<Ref<GameObject>> horses;  // by character index, normally all inactive
  Ref<GameObject> WalkSound;
  Ref<GameObject> RunSound;
  Ref<GameObject> AttackSound;
  Ref<GameObject> JoyStick;  // carries the movement TouchJoystick

  static bool AttackFlag;

  void RunHorse();
  void RunHorseOff();
  void AttackOn();
  void AttackOff();

  void Start() override;
  void Update() override;

 private:
  Task EndAttack();
  void SetJoystickEnabled(bool on);

  Ref<Animator> myAnim;
};

}  // namespace hb
