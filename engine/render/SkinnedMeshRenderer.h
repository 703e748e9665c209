// Draws a model file's mesh, posed by its clips, which the nearest
// Animator's parameters choose through a state description (see
// engine/anim/AnimatorStates.h). Its materials default to the model's own;
// `material` / `materials` override them as on a MeshRenderer (a coat).
//
//   { "type": "SkinnedMeshRenderer", "fields": {
//       "model": "models/horse.glb", "states": "models/horse.states.json",
//       "material": { "color": [0.45, 0.27, 0.13, 1] } } }
//
// Every frame it picks the state and advances the clips on game time (so a
// pause freezes it), measuring the ground speed from its object's motion;
// a foot landing sends "Footstep" to its object and each one above it,
// where the footstep system listens. It builds joint poses only when asked
// (WritePalette): the headless host never asks.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorStates.h"
#include "engine/anim/Skeleton.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"

namespace hb {

class Animator;

class SkinnedMeshRenderer : public MeshRenderer, private AnimatorParameterSource {
  HB_COMPONENT(SkinnedMeshRenderer)
 public:
  std::shared_ptr<Model> model;
  std::shared_ptr<AnimatorStates> states;
  std::string coat;        // one of the model's named colourings ("" its own)
  Ref<Animator> animator;  // default: the nearest Animator up from this object
  bool footsteps = true;   // send "Footstep" when a foot lands

  SkinnedMeshRenderer() { skinned_ = true; }
  ~SkinnedMeshRenderer() override;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  // Dresses the model in its colouring `name` (a coat, a season); false,
  // and nothing changes, when the model has none of that name.
  bool ShowCoat(std::string_view name);

  int jointCount() const { return model && model->skeleton ? static_cast<int>(model->skeleton->joints.size()) : 0; }
  // The skin matrices of the pose now, as the three top rows of each
  // (row-major 3 × 4), jointCount() × 3 vectors.
  void WritePalette(std::span<glm::vec4> out);
  const AnimatorStatePlayer& player() const { return player_; }
  float groundSpeed() const { return groundSpeed_; }
  int footfalls() const { return footfalls_; }  // landed since the start

 private:
  void Setup();
  Animator* Resolve(const std::string& name, int& index) override;

  AnimatorStatePlayer player_;
  std::shared_ptr<const Model> bound_;
  std::vector<JointPose> pose_, scratch_;
  std::vector<glm::mat4> skin_;
  Vector3 lastPosition_{0};
  bool havePosition_ = false;
  float groundSpeed_ = 0;
  int footfalls_ = 0;
};

}  // namespace hb
