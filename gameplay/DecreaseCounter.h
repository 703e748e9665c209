// Counts an enemy's death towards the mission's targets, plays its death
// sound and removes it 3 s later.
#pragma once

#include "engine/core/Reflection.h"
#include "engine/core/SiblingRef.h"

namespace hb {

class EnemyHealth;

class DecreaseCounter : public Component {
  HB_COMPONENT(DecreaseCounter)
 public:
  bool flag = false;  // armed until the death has been counted

  void MyFun1();
  void MyFun2();

  void Start() override;
  void Update() override;

 private:
  SiblingRef<EnemyHealth> health_;
};

}  // namespace hb
