// A fixed camera placement of a FixedPoint camera state.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace hb {

struct LookPoint {
  std::string pointName;
  Vector3 positionPoint{0, 0, 0};  // world position of the camera
  Vector3 eulerAngle{0, 0, 0};     // pitch, yaw, roll used with freeRotation
  bool freeRotation = false;       // false: turn toward the character

  static void Reflect(TypeBuilder<LookPoint>& t) {
    t.Field("pointName", &LookPoint::pointName)
        .Field("positionPoint", &LookPoint::positionPoint)
        .Field("eulerAngle", &LookPoint::eulerAngle)
        .Field("freeRotation", &LookPoint::freeRotation);
  }
};

// States share their look-point lists: blending one state into another hands
// over the list itself, never a copy. Null means "no list".
using LookPointList = std::shared_ptr<const std::vector<LookPoint>>;

template <>
struct FieldCodec<LookPointList> {
  static bool Load(const Json& v, LookPointList& out, LoadContext& ctx, std::string& err) {
    if (v.is_null()) return out.reset(), true;
    auto points = std::make_shared<std::vector<LookPoint>>();
    if (!FieldCodec<std::vector<LookPoint>>::Load(v, *points, ctx, err)) return false;
    out = std::move(points);
    return true;
  }
  static Json Save(const LookPointList& l) {
    return l ? FieldCodec<std::vector<LookPoint>>::Save(*l) : Json(nullptr);
  }
};

}  // namespace hb
