// A level switch for testing: with `isTemp` set, the scene plays level
// `tempLevelNum` whatever the level selection stored.
#pragma once

#include "engine/core/Reflection.h"

namespace hb {

class TestScriptTemp : public Component {
  HB_COMPONENT(TestScriptTemp)
 public:
  int tempLevelNum = 0;
  bool isTemp = false;

  void Start() override;
};

}  // namespace hb
