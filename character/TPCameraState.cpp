#include "character/TPCameraState.h"

namespace hb {

void TPCameraState::Reflect(TypeBuilder<TPCameraState>& t) {
  t.Field("Name", &TPCameraState::Name)
      .Field("forward", &TPCameraState::forward)
      .Field("right", &TPCameraState::right)
      .Field("defaultDistance", &TPCameraState::defaultDistance)
      .Field("maxDistance", &TPCameraState::maxDistance)
      .Field("minDistance", &TPCameraState::minDistance)
      .Field("height", &TPCameraState::height)
      .Field("smoothFollow", &TPCameraState::smoothFollow)
      .Field("yMinLimit", &TPCameraState::yMinLimit)
      .Field("yMaxLimit", &TPCameraState::yMaxLimit)
      .Field("xMinLimit", &TPCameraState::xMinLimit)
      .Field("xMaxLimit", &TPCameraState::xMaxLimit)
      .Field("cullingHeight", &TPCameraState::cullingHeight)
      .Field("cullingMinDist", &TPCameraState::cullingMinDist)
      .Field("useZoom", &TPCameraState::useZoom)
      .Field("fixedAngle", &TPCameraState::fixedAngle)
      .Field("lookPoints", &TPCameraState::lookPoints)
      .Field("cameraMode", &TPCameraState::cameraMode);
}

}  // namespace hb
