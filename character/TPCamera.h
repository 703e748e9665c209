// The gameplay camera: orbits the follow target at the distance and height of
// a named camera state, pulls in when level geometry comes between the two,
// and blends from one state to the next. The character controller feeds it
// look input every frame and asks for a state every physics step; all
// placement happens in the camera's own physics step.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "character/ClipPlanePoints.h"
#include "character/TPCameraListData.h"
#include "character/TPCameraState.h"
#include "engine/core/Fwd.h"
#include "engine/core/Math.h"
#include "engine/kit/character/CharacterCamera.h"
#include "engine/render/Ray.h"

namespace hb {

class Camera;

class TPCamera : public CharacterCamera {
  HB_COMPONENT(TPCamera)
 public:
  // The camera found in the loaded scene, kept until it is destroyed.
  static TPCamera* instance();

  // Designer inputs.
  Ref<GameObject> target;  // the character's root; without it the camera stays inert
  float xMouseSensitivity = 3;
  float yMouseSensitivity = 3;
  float smoothBetweenState = 0.05f;  // share of the gap to the requested state closed per step
  float smoothCameraRotation = 12;
  float scrollSpeed = 10;
  Ref<GameObject> lockTarget;  // turn toward this instead of looking along the pivot
  uint32_t cullingLayer = 0;   // layers whose colliders block the camera
  float clipPlaneMargin = 0;
  bool showGizmos = false;
  bool lockCamera = false;     // pitch and yaw from the target's root, not input
  float offSetPlayerPivot = 0;  // follow point above the target's origin
  std::shared_ptr<TPCameraListData> CameraStateList;
  // Settling behind a moving target: once the look input has rested for
  // `followDelay` seconds and the target moves faster than `followMinSpeed`
  // (or turns on the spot), the yaw eases toward the target's heading by this factor per second
  // (0: never; the look input alone turns the camera).
  float followBehind = 0;
  float followDelay = 1;
  float followMinSpeed = 0.5f;

  // Run-time state, public for inspection.
  int indexList = 0;
  int indexLookPoint = 0;
  std::string currentStateName;
  TPCameraState currentState;  // the working state every placement reads
  Ref<GameObject> targetLookAt;  // the pivot: position = pivot point, rotation = orbit
  Ref<GameObject> currentTarget;
  Vector3 currentTargetPos{0, 0, 0};
  Vector3 cPos{0, 0, 0};
  Vector3 oldTargetPos{0, 0, 0};
  float distance = 5;
  float mouseY = 0;
  float mouseX = 0;
  float targetHeight = 0;
  float currentZoom = 0;
  float desiredDistance = 0;
  float oldDistance = 0;
  bool useSmooth = false;
  Ref<Camera> _camera;  // the engine camera on this object, taken at start-up

  // The requested state: an entry of CameraStateList, or null before the
  // first request.
  const TPCameraState* lerpState() const;
  // Points the requested state at the first state of CameraStateList named
  // `name`; false, changing nothing, when the list holds none.
  bool SetLerpState(std::string_view name);

  void Init();
  void ChangeState(std::string_view stateName, bool hasSmooth) override;
  void ChangeState(std::string_view stateName, std::string_view pointName, bool hasSmooth) override;
  void ChangePoint(const std::string& pointName);
  void RotateCamera(float x, float y) override;
  void Zoom(float scroolValue) override;
  void SetTarget(GameObject* newTarget) override;
  Ray ScreenPointToRay(const Vector3& Point) const;
  bool isValidFixedPoint() const;

  ClipPlanePoints NearClipPlanePoints(const Vector3& pos, float margin) const;

  // Camera maths.
  static float ClampAngle(float angle, float min, float max);
  // Blends `to` toward `from` in place, linearly.
  static void Slerp(TPCameraState& to, const TPCameraState& from, float t);
  static void CopyState(TPCameraState& to, const TPCameraState& from);
  static ClipPlanePoints NearClipPlanePoints(const Vector3& pos, const Quaternion& rotation, float fieldOfView,
                                             float aspect, float nearClip, float margin);

  // Debug lines of the last step's blocking tests (when showGizmos is on).
  struct Line {
    Vector3 from, to;
  };
  static constexpr int kMaxLines = 16;
  const std::array<Line, kMaxLines>& gizmoLines() const { return lines_; }
  int gizmoLineCount() const { return lineCount_; }

  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  void ChangeStateCore(std::string_view stateName, bool hasSmooth);
  void FollowBehind(float dt);
  void SelectPoint(std::string_view pointName);
  void CameraMovement(float dt);
  void CameraFixed(float dt);
  bool CullingRayCast(const Vector3& from, const ClipPlanePoints& to, float length, uint32_t mask);
  void AddLine(const Vector3& a, const Vector3& b);

  int lerpIndex_ = -1;
  std::shared_ptr<TPCameraListData> lerpList_;  // the list lerpIndex_ points into
  std::array<Line, kMaxLines> lines_{};
  int lineCount_ = 0;
  float lookRest_ = 0;  // seconds since the last look input
  Vector3 lastFollowPos_{0, 0, 0};
  float lastFollowHeading_ = 0;
  bool turnFollow_ = false;  // the target turned on the spot: follow it round
  bool haveFollowPos_ = false;
};

}  // namespace hb
