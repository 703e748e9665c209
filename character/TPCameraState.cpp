/*
 * Describes to the engine's reflection how a camera state is read from and written to JSON.
 * Reflect binds each document key to a member, and the codec above it handles the look points,
 * which sit behind a shared pointer that may be null. The codec must stay ahead of Reflect,
 * because a specialization has to be declared before its first use.
 */
#include "character/TPCameraState.h"
#include <nlohmann/json.hpp>

#include "engine/core/TypeBuilder.h"

namespace hb {

// Look-point lists are loaded only here, through the camera states.
template <>
struct FieldCodec<LookPointList> {
  static bool Load(const Json& v, LookPointList& out, LoadContext& ctx, std::string& err) {
    if (v.is_null()) return out.reset(), true;
    // Filled apart from out, so a failed load leaves the previous points in place.
    auto points = std::make_shared<std::vector<LookPoint>>();
    if (!FieldCodec<std::vector<LookPoint>>::Load(v, *points, ctx, err)) return false;
    out = std::move(points);
    return true;
  }
  // A null list is written as null and an empty one through the vector codec, so Load can tell
  // them apart.
  static void Save(const LookPointList& l, Json& out) {
    if (l) FieldCodec<std::vector<LookPoint>>::Save(*l, out);
    else out = nullptr;
  }
};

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
