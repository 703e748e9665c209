#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/json/ParseJson.h"

namespace hb {

namespace {

// Faster than this between two frames is a jump (a respawn, a scripted
// move), not a gait.
constexpr float kMaxGroundSpeed = 40;
// Seconds over which the measured speed settles: frame-to-frame jitter
// would make the gait flicker.
constexpr float kSpeedSmoothing = 0.12f;

}  // namespace

SkinnedMeshRenderer::~SkinnedMeshRenderer() = default;

void SkinnedMeshRenderer::Setup() {
  if (bound_ == model) return;
  bound_ = model;
  if (!model) {
    mesh.reset();
    return;
  }
  mesh = model->mesh;
  if (!sharedMaterial && sharedMaterials.empty()) {
    const auto* named = coat.empty() ? nullptr : model->coat(coat);
    if (!named && !coat.empty())
      Log::Warning("SkinnedMeshRenderer on " + ObjectPath(gameObject()) + ": " + model->path + " has no coat '" + coat + "'");
    sharedMaterials = named ? *named : model->materials;
  }
  const size_t n = model->skeleton ? model->skeleton->joints.size() : 0;
  pose_.assign(n, JointPose{});
  scratch_.assign(2 * n, JointPose{});
  skin_.assign(n, glm::mat4(1));
  player_.Bind(states, model->clips);
  if (n && !states) Log::Warning("SkinnedMeshRenderer on " + ObjectPath(gameObject()) + ": no states; the model stands at rest");
}

void SkinnedMeshRenderer::Awake() { Setup(); }

bool SkinnedMeshRenderer::ShowCoat(std::string_view name) {
  Setup();
  const auto* named = model ? model->coat(name) : nullptr;
  if (!named) return false;
  coat = std::string(name);
  sharedMaterial.reset();
  sharedMaterials = *named;
  return true;
}

void SkinnedMeshRenderer::OnEnable() {
  Setup();
  havePosition_ = false;
  MeshRenderer::OnEnable();
}

Animator* SkinnedMeshRenderer::Resolve(const std::string& name, int& index) {
  index = -1;
  if (Animator* a = animator.get()) {
    index = a->ParameterIndex(name);
    if (index >= 0) return a;
  }
  for (Transform* t = transform(); t; t = t->parent())
    for (Animator* a : t->gameObject()->GetComponents<Animator>())
      if ((index = a->ParameterIndex(name)) >= 0) return a;
  return nullptr;
}

void SkinnedMeshRenderer::Update() {
  if (bound_ != model) Setup();  // a model set or changed by code
  if (!model || !model->skinned()) return;
  const float dt = Time::deltaTime();
  const Vector3 at = transform()->position();
  if (dt > 0) {
    float v = 0;
    if (havePosition_) {
      const Vector3 d = at - lastPosition_;
      // In the model's own units: a horse shown at 0.7 covers 0.7 of the ground per stride.
      const glm::mat4& world = transform()->localToWorldMatrix();
      const float scale = std::max(1e-4f, glm::length(Vector3(world[2])));
      v = std::sqrt(d.x * d.x + d.z * d.z) / dt / scale;
      if (v > kMaxGroundSpeed) v = groundSpeed_;
    }
    const float k = std::min(1.0f, dt / kSpeedSmoothing);
    groundSpeed_ += (v - groundSpeed_) * k;
    if (groundSpeed_ < 0.02f) groundSpeed_ = 0;
  }
  lastPosition_ = at;
  havePosition_ = true;
  const int landed = player_.Advance(dt, groundSpeed_, *this);
  if (landed <= 0) return;
  footfalls_ += landed;
  if (!footsteps) return;
  // Up the hierarchy, as far as the character's root: the footstep system
  // sits on the character, the model below it.
  for (Transform* t = transform(); t; t = t->parent()) t->gameObject()->SendMessage("Footstep");
}

void SkinnedMeshRenderer::WritePalette(std::span<glm::vec4> out) {
  const int n = jointCount();
  if (n == 0 || out.size() < static_cast<size_t>(n) * 3) return;
  const Skeleton& sk = *model->skeleton;
  player_.Pose(sk, pose_, scratch_);
  sk.ToSkin(pose_, skin_);
  for (int i = 0; i < n; ++i) {
    const glm::mat4& m = skin_[static_cast<size_t>(i)];
    // Rows of the upper 3 × 4: the shader takes a dot product with each.
    for (int r = 0; r < 3; ++r) out[static_cast<size_t>(i * 3 + r)] = glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]);
  }
}

void AddSkinnedMeshRendererLoaders() {
  Assets::RegisterLoader<AnimatorStates>(
      [](const Json& spec, const std::string& contentDir, std::string& err) -> std::shared_ptr<Asset> {
        if (spec.is_object()) return AnimatorStates::FromJson(spec, err);
        if (!spec.is_string()) return err = "expected a state description or its path", nullptr;
        const std::string path = spec.get<std::string>();
        auto text = Assets::ReadFile(path, contentDir, 1u << 20, err);
        if (!text) return nullptr;
        std::string why;
        auto doc = ParseJson(*text, &why);
        if (!doc) return err = "'" + path + "' is not valid JSON: " + why, nullptr;
        auto states = AnimatorStates::FromJson(*doc, err);
        if (!states) return err = path + ": " + err, nullptr;
        states->path = path;
        return states;
      });
}

HB_REGISTER(SkinnedMeshRenderer) {
  t.Base<MeshRenderer>();
  t.Field("model", &SkinnedMeshRenderer::model)
      .Field("states", &SkinnedMeshRenderer::states)
      .Field("coat", &SkinnedMeshRenderer::coat)
      .Field("animator", &SkinnedMeshRenderer::animator)
      .Field("footsteps", &SkinnedMeshRenderer::footsteps);
}

}  // namespace hb
