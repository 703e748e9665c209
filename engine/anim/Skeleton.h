// A model's joints and the clips that move them, as plain CPU data. Joints
// come parents first, so one pass turns local poses into model-space
// matrices. A clip holds, per animated joint, keyed translations, rotations
// and scales; sampling writes every joint's local pose (joints a clip does
// not key keep their rest pose). Nothing here allocates once the caller's
// buffers are sized: a crowd samples every frame.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace hb {

struct JointPose {
  Vector3 translation{0};
  Quaternion rotation{1, 0, 0, 0};
  Vector3 scale{1};

  glm::mat4 Matrix() const;
  // Linear in translation and scale, shortest-path spherical in rotation.
  static JointPose Blend(const JointPose& a, const JointPose& b, float t);
};

// a = blend(a, b, t), joint by joint.
void BlendPoses(std::span<JointPose> a, std::span<const JointPose> b, float t);

struct Skeleton {
  struct Joint {
    std::string name;
    int parent = -1;  // earlier in the list, or −1 for a root
    JointPose rest;
    glm::mat4 inverseBind{1};
  };
  std::vector<Joint> joints;
  // Above the joints: the model-space placement of the skeleton's roots.
  glm::mat4 rootTransform{1};

  int Find(std::string_view name) const;
  // Model-space matrices of every joint from local poses.
  void ToModel(std::span<const JointPose> local, std::span<glm::mat4> model) const;
  // The matrices a skinned vertex is moved by (model × inverse bind).
  void ToSkin(std::span<const JointPose> local, std::span<glm::mat4> skin) const;
  void RestPose(std::span<JointPose> out) const;
};

struct ClipChannel {
  enum class Path : uint8_t { kTranslation, kRotation, kScale };
  int joint = 0;
  Path path = Path::kTranslation;
  bool step = false;
  std::vector<float> times;     // ascending
  std::vector<Vector4> values;  // xyz, or a rotation as x y z w
};

struct SkeletalClip {
  std::string name;
  float duration = 0;
  std::vector<ClipChannel> channels;
  // Seconds into the clip at which a foot lands (sorted).
  std::vector<float> footfalls;
  // What the model file says of the clip: whether it loops, and the ground
  // speed it covers at its own pace (0 when it says nothing).
  bool loop = true;
  float groundSpeed = 0;

  // Local poses at `time` (wrapped into the clip when `loop`, else held at
  // the ends); `out` starts from `rest` for joints the clip leaves alone.
  void Sample(float time, bool loop, std::span<const JointPose> rest, std::span<JointPose> out) const;
  // Where `time` falls in the clip: wrapped when `loop`, else held at the ends.
  float Local(float time, bool loop) const;
};

}  // namespace hb
