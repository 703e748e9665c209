// The cross-promotion icon's layout on one screen.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Enum.h"
#include "engine/core/Reflection.h"
#include "services/ScreeName.h"

namespace hb {

enum class StatusOfCrossButtonShow : int32_t { NO = 0, YES = 1 };
HB_ENUM_NAMES(StatusOfCrossButtonShow, NO, YES)

struct CrossPromoModel {
  ScreeName _screenName = ScreeName::MainMenu;
  StatusOfCrossButtonShow hideButtonShowstatus = StatusOfCrossButtonShow::NO;
  Vector3 iconPosition{0, 0, 0};  // x and y are used
  Vector2 iconSize{0, 0};

  static void Reflect(TypeBuilder<CrossPromoModel>& t);
};

}  // namespace hb
