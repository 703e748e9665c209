// A named camera state: where the camera sits relative to the character and
// how it may move. Designers make lists of them (TPCameraListData).
#pragma once

#include <string>

#include "character/LookPoint.h"
#include "character/TPCameraMode.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace hb {

struct TPCameraState {
  std::string Name;
  float forward = -1;          // weight of the pivot's forward axis (negative: behind)
  float right = 0.35f;         // weight of the pivot's right axis (shoulder offset)
  float defaultDistance = 1.5f;
  float maxDistance = 3;
  float minDistance = 0.5f;
  float height = 1.5f;         // pivot above the follow point
  float smoothFollow = 10;     // per second
  float yMinLimit = -40;
  float yMaxLimit = 80;
  float xMinLimit = -360;
  float xMaxLimit = 360;
  float cullingHeight = 1;     // pivot height when pressed against the character
  float cullingMinDist = 0.1f;
  bool useZoom = false;
  Vector2 fixedAngle{0, 0};    // x: yaw, y: pitch of FixedAngle states
  LookPointList lookPoints;
  TPCameraMode cameraMode = TPCameraMode::FreeDirectional;

  TPCameraState() = default;
  explicit TPCameraState(std::string name) : Name(std::move(name)) {}

  static void Reflect(TypeBuilder<TPCameraState>& t);
};

}  // namespace hb
