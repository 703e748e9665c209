#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <sstream>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/GltfLibrary.h"
#include "engine/render/Model.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/TestEngine.h"

namespace hb {
namespace {

namespace tg = tinygltf;

// A bar of two joints, 2 units long along +Y, bending at its middle: the
// lower vertices follow the root, the upper ones the second joint. One clip
// turns the second joint 90° about Z over one second; its feet land at a
// quarter and three quarters of the cycle.
struct BentBar {
  tg::Model m;

  template <class T>
  int Accessor(const std::vector<T>& data, int componentType, int type, size_t count) {
    tg::Buffer& b = m.buffers.empty() ? m.buffers.emplace_back() : m.buffers.front();
    while (b.data.size() % 4) b.data.push_back(0);
    const size_t at = b.data.size();
    b.data.resize(at + data.size() * sizeof(T));
    std::memcpy(b.data.data() + at, data.data(), data.size() * sizeof(T));
    tg::BufferView v;
    v.buffer = 0;
    v.byteOffset = at;
    v.byteLength = data.size() * sizeof(T);
    m.bufferViews.push_back(v);
    tg::Accessor a;
    a.bufferView = static_cast<int>(m.bufferViews.size() - 1);
    a.componentType = componentType;
    a.type = type;
    a.count = count;
    m.accessors.push_back(a);
    return static_cast<int>(m.accessors.size() - 1);
  }

  BentBar() {
    m.asset.version = "2.0";
    // Four vertices: two at the bottom (y 0), two at the top (y 2).
    std::vector<float> pos = {0, 0, 0, 0.2f, 0, 0, 0, 2, 0, 0.2f, 2, 0};
    std::vector<uint16_t> joints = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    std::vector<float> weights = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0};  // the last unnormalised
    std::vector<uint16_t> idx = {0, 1, 2, 1, 3, 2};
    tg::Primitive p;
    p.attributes["POSITION"] = Accessor(pos, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 4);
    p.attributes["JOINTS_0"] = Accessor(joints, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_VEC4, 4);
    p.attributes["WEIGHTS_0"] = Accessor(weights, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, 4);
    p.indices = Accessor(idx, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR, 6);
    p.mode = TINYGLTF_MODE_TRIANGLES;
    p.material = 0;
    tg::Mesh mesh;
    mesh.primitives.push_back(p);
    m.meshes.push_back(mesh);
    tg::Material mat;
    mat.name = "Bar";
    mat.pbrMetallicRoughness.baseColorFactor = {0.5, 0.25, 1, 1};
    m.materials.push_back(mat);

    // Nodes: 0 the mesh, 1 the root joint, 2 the upper joint (child of 1, 1 up).
    tg::Node meshNode, root, upper;
    meshNode.mesh = 0;
    meshNode.skin = 0;
    root.name = "Root";
    root.children = {2};
    upper.name = "Upper";
    upper.translation = {0, 1, 0};
    m.nodes = {meshNode, root, upper};
    // Listed child first: the loader puts parents first itself.
    tg::Skin skin;
    skin.joints = {2, 1};
    std::vector<float> ibm = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1,   // Upper: its inverse (1 up)
                              1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};   // Root
    skin.inverseBindMatrices = Accessor(ibm, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_MAT4, 2);
    m.skins.push_back(skin);
    // The vertices name skin joints: 0 = Upper, 1 = Root.
    std::vector<uint16_t> swapped = {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    m.accessors[static_cast<size_t>(m.meshes[0].primitives[0].attributes["JOINTS_0"])] =
        m.accessors[static_cast<size_t>(Accessor(swapped, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_VEC4, 4))];

    tg::Animation bend;
    bend.name = "bend";
    std::vector<float> times = {0, 1};
    const float s = std::sqrt(0.5f);
    std::vector<float> rots = {0, 0, 0, 1, 0, 0, s, s};  // x y z w: none, then 90° about +Z
    tg::AnimationSampler smp;
    smp.input = Accessor(times, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_SCALAR, 2);
    smp.output = Accessor(rots, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, 2);
    bend.samplers.push_back(smp);
    tg::AnimationChannel ch;
    ch.sampler = 0;
    ch.target_node = 2;
    ch.target_path = "rotation";
    bend.channels.push_back(ch);
    tg::Value::Object extras;
    extras["loop"] = tg::Value(1);
    extras["speed"] = tg::Value(2.0);
    tg::Value::Object feet;
    feet["L"] = tg::Value(0.25);
    feet["R"] = tg::Value(0.75);
    extras["footfalls"] = tg::Value(feet);
    bend.extras = tg::Value(extras);
    m.animations.push_back(bend);
    m.scenes.emplace_back().nodes = {0, 1};
    m.defaultScene = 0;
  }

  std::vector<uint8_t> Glb() {
    std::ostringstream out;
    tg::TinyGLTF writer;
    EXPECT_TRUE(writer.WriteGltfSceneToStream(&m, out, false, true));
    const std::string s = out.str();
    return {s.begin(), s.end()};
  }
};

Vector3 Skinned(const Model& model, std::span<const glm::mat4> skin, size_t v) {
  const Mesh& mesh = *model.mesh;
  glm::vec4 p(0);
  for (int k = 0; k < 4; ++k)
    p += skin[mesh.joints[v][static_cast<size_t>(k)]] * glm::vec4(mesh.vertices[v], 1) * mesh.weights[v][k];
  return Vector3(p);
}

TEST(Model, ABentBarLoadsItsSkeletonClipAndWeightsAndBendsAtItsJoint) {
  BentBar bar;
  const auto bytes = bar.Glb();
  std::string err;
  auto model = Model::FromBytes(bytes, "bar.glb", err);
  ASSERT_TRUE(model) << err;
  ASSERT_TRUE(model->skinned());
  const Skeleton& sk = *model->skeleton;
  ASSERT_EQ(sk.joints.size(), 2u);
  EXPECT_EQ(sk.joints[0].name, "Root");  // parents first, whatever the skin's order
  EXPECT_EQ(sk.joints[1].name, "Upper");
  EXPECT_EQ(sk.joints[1].parent, 0);
  ASSERT_EQ(model->mesh->vertices.size(), 4u);
  EXPECT_FLOAT_EQ(model->mesh->vertices[1].x, -0.2f);  // mirrored into the engine's handedness
  EXPECT_EQ(model->mesh->joints[3][0], 1);              // skin joint 0 (Upper) is skeleton joint 1
  EXPECT_FLOAT_EQ(model->mesh->weights[3].x, 1.0f);     // weights are normalised
  ASSERT_EQ(model->materials.size(), 1u);
  EXPECT_FLOAT_EQ(model->materials[0]->color.g, 0.25f);
  EXPECT_NEAR(model->boundsMax.y, 2, 1e-6);

  const SkeletalClip* bend = model->clip("bend");
  ASSERT_TRUE(bend);
  EXPECT_FLOAT_EQ(bend->duration, 1);
  EXPECT_TRUE(bend->loop);
  EXPECT_FLOAT_EQ(bend->groundSpeed, 2);
  ASSERT_EQ(bend->footfalls.size(), 2u);
  EXPECT_FLOAT_EQ(bend->footfalls[0], 0.25f);

  std::vector<JointPose> rest(2), pose(2);
  std::vector<glm::mat4> skin(2);
  sk.RestPose(rest);
  struct Case {
    float time;
    Vector3 tip;  // vertex 2, at the top
  };
  // At rest the tip stands 2 up; bent 90° about Z it points along −X in the
  // file, +X in the engine (the mirror turns the bend round).
  for (const Case& c : {Case{0, {0, 2, 0}}, Case{1, {1, 1, 0}}, Case{0.5f, {std::sin(glm::radians(45.0f)), 1 + std::cos(glm::radians(45.0f)), 0}}}) {
    SCOPED_TRACE(c.time);
    bend->Sample(c.time, false, rest, pose);
    sk.ToSkin(pose, skin);
    const Vector3 tip = Skinned(*model, skin, 2);
    EXPECT_NEAR(glm::length(tip - c.tip), 0, 1e-4) << tip.x << " " << tip.y;
    EXPECT_NEAR(glm::length(Skinned(*model, skin, 0)), 0, 1e-5);  // the root's vertex stays
  }
}

TEST(Model, BrokenFilesAreRefusedWithAReason) {
  BentBar bar;
  auto good = bar.Glb();
  std::string err;
  std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  EXPECT_FALSE(Model::FromBytes(cut, "cut.glb", err));
  EXPECT_NE(err.find("cut.glb"), std::string::npos) << err;

  BentBar outside;  // an accessor that runs past its buffer view
  outside.m.accessors[static_cast<size_t>(outside.m.meshes[0].primitives[0].attributes["POSITION"])].count = 4000;
  err.clear();
  EXPECT_FALSE(Model::FromBytes(outside.Glb(), "outside.glb", err));
  EXPECT_NE(err.find("runs past"), std::string::npos) << err;

  BentBar badJoint;  // a vertex naming a joint the skin does not have
  auto& j = badJoint.m.accessors[static_cast<size_t>(badJoint.m.meshes[0].primitives[0].attributes["JOINTS_0"])];
  auto& view = badJoint.m.bufferViews[static_cast<size_t>(j.bufferView)];
  badJoint.m.buffers[0].data[view.byteOffset] = 9;
  err.clear();
  EXPECT_FALSE(Model::FromBytes(badJoint.Glb(), "joint.glb", err));
  EXPECT_NE(err.find("joint"), std::string::npos) << err;

  err.clear();
  const uint8_t junk[] = {'g', 'l', 'T', 'F', 2, 0, 0, 0, 255, 255, 255, 255};
  EXPECT_FALSE(Model::FromBytes(junk, "junk.glb", err));
}

TEST(Model, APartWithoutAMaterialIsNeutralGreyAndSaidOnce) {
  BentBar bar;
  bar.m.meshes[0].primitives[0].material = -1;
  test::TestEngine te;
  const size_t before = te.log().total();
  std::string err;
  auto model = Model::FromBytes(bar.Glb(), "plain.glb", err);
  ASSERT_TRUE(model) << err;
  ASSERT_EQ(model->materials.size(), 1u);
  const Color c = model->materials[0]->color;
  EXPECT_FLOAT_EQ(c.r, c.g);
  EXPECT_FLOAT_EQ(c.g, c.b);  // grey, not an error colour
  EXPECT_GT(c.r, 0.5f);
  EXPECT_EQ(te.log().total() - before, 1u);
}

TEST(Model, TheShippedModelsLoadWithTheirSkeletonsClipsAndCoats) {
  struct Case {
    const char* path;
    size_t joints;
    std::vector<std::string> clips;
    size_t coats;
  };
  const Case cases[] = {
      {"models/horse.glb", 28, {"idle", "walk", "trot", "gallop", "kick", "fall"}, 5},
      {"models/wolf.glb", 28, {"idle", "run", "bite", "hurt"}, 0},
      {"models/tree_oak.glb", 0, {}, 1},  // its winter colouring
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string err;
    auto m = Model::LoadFile(c.path, HB_CONTENT_DIR, err);
    ASSERT_TRUE(m) << err;
    ASSERT_TRUE(m->mesh);
    EXPECT_EQ(m->skeleton ? m->skeleton->joints.size() : 0u, c.joints);
    for (const std::string& clip : c.clips) EXPECT_TRUE(m->clip(clip)) << clip;
    EXPECT_EQ(m->coats.size(), c.coats);
    EXPECT_EQ(m->materials.size(), static_cast<size_t>(m->mesh->subMeshCount()));
  }
}

// The engine's front face is the side from which cross(b - a, c - a) points,
// as for its own meshes; a model mirrored in from glTF must keep its outside
// there, or the renderer culls the outside and lights the inside.
TEST(Model, TheShippedModelsFaceOutwardTheEnginesWay) {
  for (const char* path : {"models/cottage.glb", "models/barn.glb", "models/tree_pine.glb", "models/horse.glb",
                           "models/wolf.glb"}) {
    SCOPED_TRACE(path);
    std::string err;
    auto m = Model::LoadFile(path, HB_CONTENT_DIR, err);
    ASSERT_TRUE(m) << err;
    const Mesh& mesh = *m->mesh;
    size_t triangles = 0, inward = 0;
    for (const auto& sub : mesh.subMeshes)
      for (size_t t = 0; t + 2 < sub.size(); t += 3) {
        const Vector3 &a = mesh.vertices[sub[t]], &b = mesh.vertices[sub[t + 1]], &c = mesh.vertices[sub[t + 2]];
        const Vector3 face = glm::cross(b - a, c - a);
        const Vector3 normals = mesh.normals[sub[t]] + mesh.normals[sub[t + 1]] + mesh.normals[sub[t + 2]];
        ++triangles;
        if (glm::dot(face, normals) < 0) ++inward;
      }
    ASSERT_GT(triangles, 0u);
    // Smooth normals may lean past a sliver of a face here and there; never a whole side.
    EXPECT_LT(inward * 100, triangles) << inward << " of " << triangles << " triangles wind inward";
  }
}

}  // namespace
}  // namespace hb
