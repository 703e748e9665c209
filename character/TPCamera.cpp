#include "character/TPCamera.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/RunningEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace hb {

namespace {

float Clamp01(float t) { return t > 0 ? (t < 1 ? t : 1) : 0; }  // NaN reads as 0
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * Clamp01(t); }
Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Clamp01(t); }
Quaternion SlerpRotation(const Quaternion& a, const Quaternion& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

// Moves at most maxStep and lands exactly on the goal, so it keeps a steady speed where Lerp slows
// down near the end. The length check also avoids dividing by zero.
Vector3 MoveTowards(Vector3 from, Vector3 to, float maxStep) {
  Vector3 d = to - from;
  float len = glm::length(d);
  if (len <= maxStep || len == 0) return to;
  return from + d / len * maxStep;
}

// A vector too short to have a direction becomes zero instead of NaN.
Vector3 Normalize(Vector3 v) {
  float len = glm::length(v);
  return len > 1e-6f ? v / len : Vector3{0, 0, 0};
}

// The first hit of a ray against `mask`, as its distance.
bool CastRay(const Vector3& origin, const Vector3& direction, float length, uint32_t mask, float& hitDistance);

}  // namespace

TPCamera* TPCamera::instance() {
  static Ref<TPCamera> stored;  // weak: reads empty once the scene that held it is gone
  Engine* e = RunningEngine();
  TPCamera* cam = stored.get();
  if (e && (!cam || &cam->engine() != e)) {
    cam = e->world().FindObjectOfType<TPCamera>();
    stored = cam;
  }
  return cam;
}

// Looks the state up by list and index on each call, so a list that became shorter gives null
// rather than a stale pointer. Check the result before use; FixedUpdate does so for both placement
// methods.
const TPCameraState* TPCamera::lerpState() const {
  if (!lerpList_ || lerpIndex_ < 0 || lerpIndex_ >= static_cast<int>(lerpList_->tpCameraStates.size())) return nullptr;
  return &lerpList_->tpCameraStates[static_cast<size_t>(lerpIndex_)];
}

// Changes only the blend goal, not the zoom, mode or current state. The first state of that name
// wins; unlike ChangeStateCore, an unknown name changes nothing and returns false.
bool TPCamera::SetLerpState(std::string_view name) {
  if (!CameraStateList) return false;
  const auto& states = CameraStateList->tpCameraStates;
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].Name == name) {
      lerpList_ = CameraStateList;
      lerpIndex_ = static_cast<int>(i);
      return true;
    }
  return false;
}

void TPCamera::Start() { Init(); }

void TPCamera::Init() {
  GameObject* t = target.get();
  // Without a target nothing is set up and FixedUpdate stays idle as long as target is empty; Init
  // can be called again once there is one.
  if (!t) return;
  _camera = GetComponent<Camera>();
  currentTarget = t;
  Transform* tt = t->transform();
  currentTargetPos = tt->position() + Vector3{0, offSetPlayerPivot, 0};

  GameObject* pivot = targetLookAt.get();
  // A second Init reuses the pivot instead of leaving another object in the world.
  if (!pivot) {
    pivot = gameObject()->world().CreateObject("targetLookAt");
    targetLookAt = pivot;
  }
  pivot->transform()->SetPositionAndRotation(tt->position(), tt->rotation());

  Vector3 e = tt->eulerAngles();
  // mouseY is the pitch and mouseX the yaw, both in degrees, so the orbit starts out facing the
  // way the target faces.
  mouseY = e.x;
  mouseX = e.y;
  // Taken without smoothing, so that currentState already holds the values the next lines read.
  ChangeState("Default", false);
  currentZoom = distance = currentState.defaultDistance;
  targetHeight = currentState.height;
  // Set last, because the unsmoothed ChangeState above switches it off.
  useSmooth = true;
}

void TPCamera::OnDestroy() {
  // The pivot is a separate object in the world and would otherwise outlive the camera.
  if (GameObject* pivot = targetLookAt.get()) pivot->world().Destroy(pivot);
}

// Steps shared by both request forms: pick the state, take its mode at once,
// reset the zoom and start the fixed angle from the present angles.
void TPCamera::ChangeStateCore(std::string_view stateName, bool hasSmooth) {
  const auto& list = CameraStateList;
  if (!list || list->tpCameraStates.empty()) return;
  int index = std::max(0, list->IndexOf(stateName));  // unknown names fall back to the first state
  const TPCameraState& requested = list->tpCameraStates[static_cast<size_t>(index)];
  if (currentStateName != requested.Name) currentStateName = requested.Name;
  currentState.cameraMode = requested.cameraMode;
  lerpList_ = list;
  lerpIndex_ = index;
  // Without smoothing the state is complete at once; otherwise only the mode is taken now and
  // FixedUpdate blends the rest in.
  if (!hasSmooth) CopyState(currentState, requested);
  indexList = index;
  currentZoom = requested.defaultDistance;
  // Comes after CopyState, which would overwrite it. x holds the yaw and y the pitch, the order
  // RotateCamera reads them in.
  currentState.fixedAngle = {mouseX, mouseY};
}

void TPCamera::ChangeState(std::string_view stateName, bool hasSmooth) {
  // Makes a repeated request cheap and keeps it from resetting the player's zoom. During a smooth
  // change the name switches at the first blend step, not when the request is made.
  if (currentState.Name == stateName) return;
  ChangeStateCore(stateName, hasSmooth);
  indexLookPoint = 0;
  useSmooth = hasSmooth;
}

void TPCamera::ChangeState(std::string_view stateName, std::string_view pointName, bool hasSmooth) {
  // Set even when the state stays the same, unlike in the shorter form, which returns before it
  // gets there.
  useSmooth = hasSmooth;
  if (currentState.Name != stateName) {
    ChangeStateCore(stateName, hasSmooth);
    indexLookPoint = 0;
  }
  // A smooth change hands over the new look points at the next blend step;
  // the controller repeats the request, so the point is found from then on.
  if (currentState.cameraMode == TPCameraMode::FixedPoint) {
    indexLookPoint = 0;  // also without a list, unlike ChangePoint
    SelectPoint(pointName);
  }
}

void TPCamera::ChangePoint(const std::string& pointName) { SelectPoint(pointName); }

void TPCamera::SelectPoint(std::string_view pointName) {
  // Does nothing outside FixedPoint mode or without a list; otherwise an unknown name selects
  // point 0.
  if (currentState.cameraMode != TPCameraMode::FixedPoint || !currentState.lookPoints) return;
  const auto& points = *currentState.lookPoints;
  indexLookPoint = 0;
  for (size_t i = 0; i < points.size(); ++i)
    if (points[i].pointName == pointName) {
      indexLookPoint = static_cast<int>(i);
      break;
    }
}

void TPCamera::RotateCamera(float x, float y) {
  if (currentState.cameraMode == TPCameraMode::FixedPoint) return;
  if (currentState.cameraMode == TPCameraMode::FixedAngle) {
    mouseX = currentState.fixedAngle.x;
    mouseY = currentState.fixedAngle.y;
  } else {
    mouseY -= yMouseSensitivity * y;
    mouseX += xMouseSensitivity * x;
    if (x != 0 || y != 0) {  // the player aims: settling waits
      lookRest_ = 0;
      turnFollow_ = false;
    }
  }
  if (lockCamera) {
    if (GameObject* t = target.get()) {
      Vector3 e = t->transform()->root()->localEulerAngles();
      mouseY = e.x;
      mouseX = e.y;
    }
  } else {
    mouseY = ClampAngle(mouseY, currentState.yMinLimit, currentState.yMaxLimit);
    mouseX = ClampAngle(mouseX, currentState.xMinLimit, currentState.xMaxLimit);
  }
}

// Positive values bring the camera closer. Limits are applied later in CameraMovement, which also
// discards the value in states without zoom.
void TPCamera::Zoom(float scroolValue) { currentZoom -= scrollSpeed * scroolValue; }

void TPCamera::SetTarget(GameObject* newTarget) {
  // Null, or an object about to be destroyed, switches back to the main target.
  currentTarget = newTarget && !newTarget->destroyRequested() ? Ref<GameObject>(newTarget) : target;
}

Ray TPCamera::ScreenPointToRay(const Vector3& Point) const {
  if (const Camera* cam = _camera.get()) return cam->ScreenPointToRay(Point);
  // Without a camera component the point is ignored and the ray runs straight ahead.
  return Ray{transform()->position(), transform()->forward()};
}

// The index can outlive its list, because a blend may hand over a shorter or empty one. The null
// check has to come before the size is read.
bool TPCamera::isValidFixedPoint() const {
  return currentState.lookPoints && currentState.cameraMode == TPCameraMode::FixedPoint && indexLookPoint >= 0 &&
         indexLookPoint < static_cast<int>(currentState.lookPoints->size());
}

void TPCamera::FixedUpdate() {
  if (!target || !targetLookAt || !lerpState()) return;
  lineCount_ = 0;
  float dt = Time::deltaTime();
  if (!currentTarget) return;
  // The mode of this step is the one before the blend; both placements then blend alike.
  const bool fixed = currentState.cameraMode == TPCameraMode::FixedPoint;
  if (useSmooth) Slerp(currentState, *lerpState(), smoothBetweenState);
  else CopyState(currentState, *lerpState());
  if (fixed) {
    CameraFixed(dt);
  } else {
    FollowBehind(dt);
    CameraMovement(dt);
  }
}

void TPCamera::FollowBehind(float dt) {
  const Vector3 at = currentTarget->transform()->position();
  const Vector3 moved = at - lastFollowPos_;
  const Vector3 f = currentTarget->transform()->forward();
  const bool flat = std::fabs(f.x) + std::fabs(f.z) < 1e-4f;
  const float heading = flat ? lastFollowHeading_ : std::atan2(f.x, f.z) * math::kRad2Deg;
  const float turned = std::fabs(std::remainder(heading - lastFollowHeading_, 360.0f));
  const bool wasKnown = haveFollowPos_;
  lastFollowPos_ = at;
  lastFollowHeading_ = heading;
  haveFollowPos_ = true;
  lookRest_ += dt;
  // A target that turns on the spot (1 degree a second counts) is followed
  // round, once the look input rests, until the camera is behind it.
  if (wasKnown && turned >= dt) turnFollow_ = true;
  if (followBehind <= 0 || lockCamera || currentState.cameraMode != TPCameraMode::FreeDirectional || !wasKnown ||
      dt <= 0 || lookRest_ < followDelay || flat)
    return;
  if (glm::length(Vector2{moved.x, moved.z}) < followMinSpeed * dt && !turnFollow_) return;
  // The shorter way round, then back within the state's yaw limits.
  const float gap = std::remainder(heading - mouseX, 360.0f);
  if (std::fabs(gap) < 0.5f) turnFollow_ = false;
  mouseX = ClampAngle(mouseX + gap * Clamp01(followBehind * dt), currentState.xMinLimit, currentState.xMaxLimit);
}

// Orbit placement in a fixed order: distance, follow point, culling, pivot, then the camera
// itself. It relies on FixedUpdate having checked the target, the pivot and the blend goal.
void TPCamera::CameraMovement(float dt) {
  GameObject* follow = currentTarget.get();
  const TPCameraState& s = currentState;

  if (s.useZoom) {
    // With limits 2 and 5, a zoom of 8 becomes 5 and one of 1 becomes 2.
    currentZoom = std::max(s.minDistance, std::min(currentZoom, s.maxDistance));  // safe if the limits cross
    // Closes a share of the gap: at dt 0.02 it is 4 percent, so going from 3 to 5 the first step
    // reaches 3.08.
    distance = useSmooth ? Lerp(distance, currentZoom, 2 * dt) : currentZoom;
  } else {
    distance = useSmooth ? Lerp(distance, s.defaultDistance, 2 * dt) : s.defaultDistance;
    // Keeps the zoom in line, so a later state with zoom continues from the present distance.
    currentZoom = distance;
  }
  // CullingRayCast writes its hit distance here, so it needs a fresh value before the test.
  desiredDistance = distance;

  // The pivot's axes as the last step left them.
  Transform* pivot = targetLookAt->transform();
  const Vector3 pivotForward = pivot->forward();
  const Vector3 pivotRight = pivot->right();
  // The state's forward and right factors choose the side: forward -1 with right 0 puts the camera
  // straight behind the pivot.
  const Vector3 dir = Normalize(s.forward * pivotForward + s.right * pivotRight);

  const Vector3 p = follow->transform()->position() + Vector3{0, offSetPlayerPivot, 0};
  currentTargetPos = useSmooth ? Lerp(currentTargetPos, p, lerpState()->smoothFollow * dt) : p;
  // cPos uses the smoothed position and the height in use now, while oldTargetPos below uses the
  // unsmoothed position and the state's full height. The second test can thus tell whether the
  // full height is free again.
  cPos = currentTargetPos + Vector3{0, targetHeight, 0};
  oldTargetPos = p + Vector3{0, s.height, 0};

  ClipPlanePoints near = NearClipPlanePoints(cPos + dir * distance, clipPlaneMargin);
  ClipPlanePoints raised = NearClipPlanePoints(oldTargetPos + dir * oldDistance, clipPlaneMargin);

  // Pulls the camera in at once, without smoothing, so that it does not spend frames behind a
  // wall.
  if (CullingRayCast(cPos, near, distance + 0.2f, cullingLayer)) distance = desiredDistance;

  // Only the answer yes or no matters here; the changed desiredDistance is not copied to distance
  // again. oldDistance stays as it is while blocked, so the test keeps probing at the last clear
  // distance.
  if (CullingRayCast(oldTargetPos, raised, oldDistance + 0.2f, cullingLayer)) {
    // At distance == cullingMinDist the quotient is -inf and clamps to 0.
    float t = Clamp01((distance - 0.2f - s.cullingMinDist) / (distance - s.cullingMinDist));
    // Lowers the view as space gets tight. With distance 1.2 and cullingMinDist 0.2, t is 0.8 /
    // 1.0 = 0.8; between cullingHeight 1 and height 2 that gives 1.8.
    targetHeight = Lerp(s.cullingHeight, s.height, t);
    // Recomputed so the lower height counts in this step; the height eased in the branches below
    // shows only in the next.
    cPos = currentTargetPos + Vector3{0, targetHeight, 0};
  } else if (useSmooth) {
    oldDistance = Lerp(oldDistance, distance, 2 * dt);
    targetHeight = Lerp(targetHeight, s.height, 2 * dt);
  } else {
    oldDistance = distance;
    targetHeight = s.height;
  }

  // Look past the character's shoulder by the camera's own sideways offset.
  const Vector3 lookPoint = cPos + pivotRight * glm::dot(dir * distance, pivotRight);

  Quaternion orbit = math::FromEuler({mouseY, mouseX, 0});
  pivot->SetPosition(cPos);
  // The axes for this step were read earlier, so a new orbit angle moves the camera one step
  // later.
  pivot->SetRotation(useSmooth ? SlerpRotation(pivot->rotation(), orbit, smoothCameraRotation * dt) : orbit);

  Transform* self = transform();
  // Position comes before rotation, because both ways of aiming below start from where the camera
  // now stands.
  self->SetPosition(cPos + dir * distance);
  if (GameObject* lock = lockTarget.get()) {
    // With a lock target the orbit still sets the position, but the view turns toward that object,
    // 5 percent of the way per step at dt 0.02.
    Quaternion toLock = math::LookRotation(lock->transform()->position() - self->position());
    self->SetRotation(SlerpRotation(self->rotation(), toLock, 2.5f * dt));
  } else {
    self->LookAt(lookPoint, math::kUp);
  }
}

// Fixed placement: the camera goes to the selected point and either takes the point's own angles
// or turns toward the character. No culling rays are cast here.
void TPCamera::CameraFixed(float dt) {
  GameObject* follow = currentTarget.get();
  const TPCameraState& s = currentState;

  const Vector3 p = follow->transform()->position() + Vector3{0, offSetPlayerPivot + s.height, 0};
  // Steady speed: smoothFollow 10 at dt 0.02 moves the follow point up to 0.2 units a step.
  currentTargetPos = useSmooth ? MoveTowards(currentTargetPos, p, s.smoothFollow * dt) : p;
  cPos = currentTargetPos;

  Transform* self = transform();
  const bool valid = isValidFixedPoint();
  const LookPoint* point = valid ? &(*s.lookPoints)[static_cast<size_t>(indexLookPoint)] : nullptr;
  // Without a valid point the goal is the camera's own position, so the smoothing below has
  // nothing to move.
  Vector3 goal = point ? point->positionPoint : self->position();
  if (useSmooth) goal = Lerp(self->position(), goal, s.smoothFollow * dt);
  self->SetPosition(goal);

  // The pivot keeps following the character here; only its rotation stays as the orbit left it.
  targetLookAt->transform()->SetPosition(cPos);

  if (!point) return;  // no valid point: hold position and rotation
  if (point->freeRotation) {
    // Blends at half the rate used when turning toward the character.
    Quaternion r = math::FromEuler(point->eulerAngle);
    self->SetRotation(useSmooth ? SlerpRotation(self->rotation(), r, s.smoothFollow * 0.5f * dt) : r);
  } else {
    // Aims at the character's real position p, not at the smoothed follow point.
    Quaternion r = math::LookRotation(p - self->position());
    self->SetRotation(useSmooth ? SlerpRotation(self->rotation(), r, s.smoothFollow * dt) : r);
  }
}

// Tests four rays from the follow point to the corners of the near clip rectangle, since one ray
// to the centre would miss a wall cutting into the picture's edge. Returns whether a ray hit and
// leaves the nearest hit distance in desiredDistance, which stays untouched without a hit.
bool TPCamera::CullingRayCast(const Vector3& from, const ClipPlanePoints& to, float length, uint32_t mask) {
  if (showGizmos) {
    AddLine(from, to.LowerLeft);
    AddLine(from, to.LowerRight);
    AddLine(from, to.UpperLeft);
    AddLine(from, to.UpperRight);
    AddLine(to.LowerLeft, to.LowerRight);
    AddLine(to.UpperLeft, to.UpperRight);
    AddLine(to.UpperLeft, to.LowerLeft);
    AddLine(to.UpperRight, to.LowerRight);
  }
  const Vector3* corners[4] = {&to.LowerLeft, &to.LowerRight, &to.UpperLeft, &to.UpperRight};
  bool any = false;
  for (const Vector3* c : corners) {
    float d = 0;
    if (!CastRay(from, *c - from, length, mask, d)) continue;
    // The first hit replaces the distance outright; later ones only lower it.
    if (!any || d < desiredDistance) desiredDistance = d;
    any = true;
  }
  return any;
}

void TPCamera::AddLine(const Vector3& a, const Vector3& b) {
  // Lines beyond the fixed capacity are dropped.
  if (lineCount_ < kMaxLines) lines_[static_cast<size_t>(lineCount_++)] = {a, b};
}

ClipPlanePoints TPCamera::NearClipPlanePoints(const Vector3& pos, float margin) const {
  // Stand in when no camera component was found, so culling still has a rectangle to test.
  float fov = 60, aspect = 16.0f / 9.0f, nearClip = 0.3f;
  if (const Camera* cam = _camera.get()) {
    fov = cam->fieldOfView;
    nearClip = cam->nearClipPlane;
    aspect = cam->AspectFor({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
  }
  return NearClipPlanePoints(pos, transform()->rotation(), fov, aspect, nearClip, margin);
}

ClipPlanePoints TPCamera::NearClipPlanePoints(const Vector3& pos, const Quaternion& rotation, float fieldOfView,
                                              float aspect, float nearClip, float margin) {
  const float halfTan = std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
  // Half the rectangle's height, enlarged by the margin. A view angle of 60, near plane 0.3 and
  // margin 0 give 0.3 * 0.577 = 0.173, and at 16:9 a half width of 0.308.
  const float h = nearClip * halfTan * (1 + margin);
  const float w = nearClip * halfTan * aspect * (1 + margin);
  const Vector3 F = rotation * math::kForward, R = rotation * math::kRight, U = rotation * math::kUp;
  // pos is the camera position to test, so the rectangle lies nearClip in front of it.
  const Vector3 centre = pos + F * nearClip;
  ClipPlanePoints c;
  c.UpperLeft = centre - R * w + U * h;
  c.UpperRight = centre + R * w + U * h;
  c.LowerLeft = centre - R * w - U * h;
  c.LowerRight = centre + R * w - U * h;
  return c;
}

// Brings an angle back within one turn, then applies the limits. Angles from -360 to 360 are not
// converted: 350 stays 350 and does not become -10.
float TPCamera::ClampAngle(float angle, float min, float max) {
  if (!std::isfinite(angle)) angle = 0;  // a broken input must not spin or poison the orbit
  if (angle < -360 || angle > 360) {
    // The same result as adding or subtracting whole turns one at a time,
    // without looping forever on huge values.
    float r = std::fmod(angle, 360.0f);
    // 725 leaves 5 and stays 5. 720 leaves 0 and becomes 360, where subtracting whole turns would
    // stop; the next line mirrors this for negative angles.
    if (angle > 360 && r <= 0) r += 360;
    if (angle < -360 && r >= 0) r -= 360;
    angle = r;
  }
  // std::clamp is undefined when the lower bound exceeds the upper, so crossed limits are put in
  // order.
  return std::clamp(angle, std::min(min, max), std::max(min, max));
}

// Moves the numbers of one state a share t toward another. Name, mode, zoom switch and look points
// have no in-between and switch on the first call, so an equal name does not mean the blend is
// finished. A new state field has to be added here and in CopyState.
void TPCamera::Slerp(TPCameraState& to, const TPCameraState& from, float t) {
  if (to.Name != from.Name) to.Name = from.Name;
  to.forward = Lerp(to.forward, from.forward, t);
  to.right = Lerp(to.right, from.right, t);
  to.defaultDistance = Lerp(to.defaultDistance, from.defaultDistance, t);
  to.maxDistance = Lerp(to.maxDistance, from.maxDistance, t);
  to.minDistance = Lerp(to.minDistance, from.minDistance, t);
  to.height = Lerp(to.height, from.height, t);
  to.smoothFollow = Lerp(to.smoothFollow, from.smoothFollow, t);
  to.yMinLimit = Lerp(to.yMinLimit, from.yMinLimit, t);
  to.yMaxLimit = Lerp(to.yMaxLimit, from.yMaxLimit, t);
  to.xMinLimit = Lerp(to.xMinLimit, from.xMinLimit, t);
  to.xMaxLimit = Lerp(to.xMaxLimit, from.xMaxLimit, t);
  to.cullingHeight = Lerp(to.cullingHeight, from.cullingHeight, t);
  to.cullingMinDist = Lerp(to.cullingMinDist, from.cullingMinDist, t);
  to.fixedAngle = Lerp(to.fixedAngle, from.fixedAngle, t);
  to.cameraMode = from.cameraMode;
  to.useZoom = from.useZoom;
  // Hands over the shared list; comparing first avoids needless reference counting on each step.
  if (to.lookPoints != from.lookPoints) to.lookPoints = from.lookPoints;
}

void TPCamera::CopyState(TPCameraState& to, const TPCameraState& from) {
  // Copying a state onto itself would change nothing, so it ends here.
  if (&to == &from) return;
  if (to.Name != from.Name) to.Name = from.Name;
  to.forward = from.forward;
  to.right = from.right;
  to.defaultDistance = from.defaultDistance;
  to.maxDistance = from.maxDistance;
  to.minDistance = from.minDistance;
  to.height = from.height;
  to.smoothFollow = from.smoothFollow;
  to.yMinLimit = from.yMinLimit;
  to.yMaxLimit = from.yMaxLimit;
  to.xMinLimit = from.xMinLimit;
  to.xMaxLimit = from.xMaxLimit;
  to.cullingHeight = from.cullingHeight;
  to.cullingMinDist = from.cullingMinDist;
  to.useZoom = from.useZoom;
  to.fixedAngle = from.fixedAngle;
  if (to.lookPoints != from.lookPoints) to.lookPoints = from.lookPoints;
  to.cameraMode = from.cameraMode;
}

namespace {

// Leaves hitDistance untouched on a miss, so read it only after a true result.
bool CastRay(const Vector3& origin, const Vector3& direction, float length, uint32_t mask, float& hitDistance) {
  RaycastHit hit;
  if (!Physics::Raycast(origin, direction, hit, length, mask)) return false;
  hitDistance = hit.distance;
  return true;
}

}  // namespace

HB_REGISTER(TPCamera) {
  t.Base<CharacterCamera>();
  t.Field("target", &TPCamera::target)
      .Field("xMouseSensitivity", &TPCamera::xMouseSensitivity)
      .Field("yMouseSensitivity", &TPCamera::yMouseSensitivity)
      .Field("smoothBetweenState", &TPCamera::smoothBetweenState)
      .Field("smoothCameraRotation", &TPCamera::smoothCameraRotation)
      .Field("scrollSpeed", &TPCamera::scrollSpeed)
      .Field("lockTarget", &TPCamera::lockTarget)
      .Field("cullingLayer", &TPCamera::cullingLayer)
      .Field("clipPlaneMargin", &TPCamera::clipPlaneMargin)
      .Field("showGizmos", &TPCamera::showGizmos)
      .Field("lockCamera", &TPCamera::lockCamera)
      .Field("indexList", &TPCamera::indexList)
      .Field("indexLookPoint", &TPCamera::indexLookPoint)
      .Field("offSetPlayerPivot", &TPCamera::offSetPlayerPivot)
      .Field("currentStateName", &TPCamera::currentStateName)
      .Field("currentState", &TPCamera::currentState)
      .Field("CameraStateList", &TPCamera::CameraStateList)
      .Field("followBehind", &TPCamera::followBehind)
      .Field("followDelay", &TPCamera::followDelay)
      .Field("followMinSpeed", &TPCamera::followMinSpeed)
      // A reference into the list: read as the state it names, set by a
      // state's name (or a record carrying one).
      .Property(
          "lerpState",
          [](TPCamera& cam, const Json& v, LoadContext&, std::string& err) {
            std::string name;
            if (v.is_string()) name = v.get<std::string>();
            else if (v.is_object() && v.contains("Name") && v["Name"].is_string()) name = v["Name"].get<std::string>();
            else return err = "lerpState takes the name of a state of CameraStateList", false;
            if (cam.SetLerpState(name)) return true;
            err = "lerpState: CameraStateList has no state named '" + name + "'";
            return false;
          },
          [](const TPCamera& cam) {
            const TPCameraState* s = cam.lerpState();
            Json out;
            if (s) FieldCodec<TPCameraState>::Save(*s, out);
            return out;
          })
      .Field("targetLookAt", &TPCamera::targetLookAt)
      .Field("currentTarget", &TPCamera::currentTarget)
      .Field("currentTargetPos", &TPCamera::currentTargetPos)
      .Field("cPos", &TPCamera::cPos)
      .Field("oldTargetPos", &TPCamera::oldTargetPos)
      .Field("_camera", &TPCamera::_camera)
      .Field("distance", &TPCamera::distance)
      .Field("mouseY", &TPCamera::mouseY)
      .Field("mouseX", &TPCamera::mouseX)
      .Field("targetHeight", &TPCamera::targetHeight)
      .Field("currentZoom", &TPCamera::currentZoom)
      .Field("desiredDistance", &TPCamera::desiredDistance)
      .Field("oldDistance", &TPCamera::oldDistance)
      .Field("useSmooth", &TPCamera::useSmooth);
  t.Method("Init", &TPCamera::Init)
      .Method("ChangePoint", &TPCamera::ChangePoint)
      .Method("Zoom", &TPCamera::Zoom)
      .Method("SetTarget", &TPCamera::SetTarget);
}

}  // namespace hb
