#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Frustum.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"
#include "support/TestEngine.h"

namespace hb {
namespace {

// A camera at the origin looking along +z, and what it sees.
struct Scene {
  // Declared first so that it is destroyed last: the frame and the list hold pointers to objects
  // that live in this engine.
  test::TestEngine t;
  RenderFrame frame;
  DrawList list;

  // Takes the JSON of one or more objects, separated by commas. It can't be empty, because the
  // camera's entry before it already ends in a comma. A constructor can't use ASSERT_TRUE, hence
  // EXPECT_TRUE.
  explicit Scene(const std::string& objects) {
    std::string error;
    EXPECT_TRUE(t.Load(
        R"({"objects": [{"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]}, )" + objects + "]}",
        &error))
        << error;
  }
  void Build() {
    // Has to come first: it fills in the frame's camera, which the matrices and the sort position
    // below are taken from.
    RenderScene::Collect(t.engine(), frame);
    Camera* cam = frame.camera;
    // The view matrix is applied first, then the projection, so the frustum is cut out in world
    // space. The aspect is fixed at 16:9 whatever the screen.
    const glm::mat4 viewProj = cam->projectionMatrix(16.0f / 9.0f) * cam->worldToCameraMatrix();
    list.Build(frame, Frustum(viewProj), cam->transform()->position());
  }
  const MeshRenderer* At(const std::string& path) { return t.Get<MeshRenderer>(path); }
  // The world x of each instance of batch b, in drawing order.
  std::vector<float> Xs(const DrawList::Batch& b) {
    std::vector<float> xs;
    // A batch is the half-open range from firstInstance to firstInstance + instanceCount. Column 3
    // of the model matrix holds the translation, so its x is the object's position.
    for (uint32_t i = b.firstInstance; i < b.firstInstance + b.instanceCount; ++i)
      xs.push_back(list.instances()[i].model[3].x);
    return xs;
  }
};

// Name and mesh are put in quotes here, while material and scale go in as raw JSON. That lets a
// caller pass a whole material object or an array.
std::string Object(const std::string& name, const std::string& mesh, float x, float z, const std::string& material,
                   const std::string& scale = "[1, 1, 1]") {
  return R"({"name": ")" + name + R"(", "transform": {"position": [)" + std::to_string(x) + ", 0, " +
         std::to_string(z) + R"(], "scale": )" + scale +
         R"(}, "components": [{"type": "MeshRenderer", "fields": {"mesh": ")" + mesh + R"(", "material": )" + material +
         "}}]}";
}

TEST(DrawList, RepeatedMeshesBatchWhateverTheirColourNearestFirst) {
  const std::string red = R"({"color": [1, 0, 0, 1]})",
                    blue = R"({"color": [0, 0, 1, 1], "emissionColor": [0.5, 0.25, 0, 1]})";
  // The cubes are listed far, near, middle, so loading order can't pass for sorted order. Their
  // distances from the camera are about 30.1, 10.4 and 20.
  Scene s(Object("CubeFar", "cube", 3, 30, red) + ", " + Object("CubeNear", "cube", -3, 10, blue) + ", " +
          Object("CubeMid", "cube", 0, 20, red) + ", " + Object("Ball", "sphere", 1, 15, red) + ", " +
          Object("Mirror", "cube", 2, 12, red, "[-1, 1, 1]") + ", " +
          Object("Behind", "cube", 0, -20, red));  // out of view
  s.Build();
  EXPECT_EQ(s.list.culled(), 1u);
  ASSERT_EQ(s.list.batches().size(), 3u);  // the cubes, the mirrored cube, the sphere
  // The order of the batches among themselves is not assumed; each is recognised by its state and
  // its index kept.
  size_t cubes = 0, mirrored = 0, balls = 0;
  for (size_t i = 0; i < s.list.batches().size(); ++i) {
    const DrawList::Batch& b = s.list.batches()[i];
    EXPECT_FALSE(b.blended);
    EXPECT_EQ(b.state.texture, nullptr);
    // Tested before the mesh, because the mirrored cube has the same mesh as the others. A
    // negative scale reverses the winding of the triangles, so it can't be drawn with their state.
    if (b.state.mirrored) mirrored = i;
    else if (b.state.mesh == s.At("/Ball")->mesh.get()) balls = i;
    else cubes = i;
  }
  const DrawList::Batch& cube = s.list.batches()[cubes];
  EXPECT_EQ(cube.state.mesh, s.At("/CubeFar")->mesh.get());
  EXPECT_EQ(s.Xs(cube), (std::vector<float>{-3, 0, 3}));  // nearest first
  EXPECT_EQ(s.Xs(s.list.batches()[mirrored]), std::vector<float>{2});
  EXPECT_EQ(s.Xs(s.list.batches()[balls]), std::vector<float>{1});

  // Each instance carries its own colour and glow, and its normals' matrix.
  const DrawList::Instance& nearest = s.list.instances()[cube.firstInstance];
  EXPECT_EQ(nearest.color, Color(0, 0, 1, 1));
  EXPECT_EQ(nearest.emission, Vector3(0.5f, 0.25f, 0));
  const DrawList::Instance& mid = s.list.instances()[cube.firstInstance + 1];
  EXPECT_EQ(mid.color, Color(1, 0, 0, 1));
  // The red material names no emission, and that reads back as no glow at all.
  EXPECT_EQ(mid.emission, Vector3(0));
  const DrawList::Instance& flipped = s.list.instances()[s.list.batches()[mirrored].firstInstance];
  // For a scale of (-1, 1, 1) the normal matrix is that same diagonal, so a normal along +x comes
  // out along -x.
  EXPECT_EQ(flipped.normal * Vector3(1, 0, 0), Vector3(-1, 0, 0));

  // The instances are the frame's own: nothing is carried over.
  s.t.Find("/CubeMid")->SetActive(false);
  s.Build();
  // The index from the first build still fits, as the cubes' batch only loses its middle instance.
  EXPECT_EQ(s.Xs(s.list.batches()[cubes]), (std::vector<float>{-3, 3}));
  size_t instances = 0;
  for (const DrawList::Batch& b : s.list.batches()) instances += b.instanceCount;
  // Two cubes, the mirrored one and the ball make four. Instances left over from the first build
  // would make the array longer than the sum.
  EXPECT_EQ(instances, s.list.instances().size());
}

TEST(DrawList, TexturesSplitBatchesAndSeeThroughComesLastFurthestFirst) {
  const std::string plain = R"({"color": [1, 1, 1, 1]})", glass = R"({"color": [1, 1, 1, 0.5]})",
                    grass = R"({"mainTexture": "textures/ground_grass.png"})";
  // The see-through objects stand at depths 8, 25 and 15, again listed out of order. Plain and
  // Grass share a mesh and differ in texture, which alone has to keep them apart.
  Scene s(Object("GlassNear", "cube", 0, 8, glass) + ", " + Object("Plain", "cube", 1, 20, plain) + ", " +
          Object("GlassFar", "cube", 0, 25, glass) + ", " + Object("GlassMid", "sphere", 0, 15, glass) + ", " +
          Object("Grass", "cube", -1, 20, grass));
  s.Build();
  const auto& batches = s.list.batches();
  ASSERT_EQ(batches.size(), 5u);
  // Opaque: untextured and textured cubes apart; then the see-through ones, furthest first,
  // each its own batch because the sphere lies between the two cubes.
  EXPECT_FALSE(batches[0].blended);
  EXPECT_FALSE(batches[1].blended);
  EXPECT_NE(batches[0].state.texture, batches[1].state.texture);
  EXPECT_TRUE(batches[0].state.texture == nullptr || batches[1].state.texture == nullptr);
  std::vector<std::string> blended;
  // Starts at 2 because the two opaque batches come first.
  for (size_t i = 2; i < batches.size(); ++i) {
    EXPECT_TRUE(batches[i].blended);
    EXPECT_EQ(batches[i].instanceCount, 1u);
    blended.push_back(batches[i].renderer->gameObject()->name());
  }
  EXPECT_EQ(blended, (std::vector<std::string>{"GlassFar", "GlassMid", "GlassNear"}));

  // A see-through and an opaque sub-mesh of one renderer go to their own passes.
  auto* r = const_cast<MeshRenderer*>(s.At("/Plain"));
  auto mesh = Mesh::Cube();
  // The second sub-mesh is a copy of the first, so one renderer now draws the same triangles
  // twice, each time with a material of its own.
  mesh->subMeshes.push_back(mesh->subMeshes[0]);
  r->mesh = mesh;
  // The second slot gets a clone, so lowering its alpha below leaves the first one opaque.
  r->sharedMaterials = {r->materialShared(0), r->materialShared(0)->Clone()};
  r->sharedMaterials[1]->color.a = 0.25f;
  s.Build();
  int opaque = 0, seeThrough = 0;
  // Only batches of this renderer are counted, one instance for each of its two sub-meshes.
  for (const DrawList::Batch& b : s.list.batches())
    if (b.renderer == r) (b.blended ? seeThrough : opaque) += static_cast<int>(b.instanceCount);
  EXPECT_EQ(opaque, 1);
  EXPECT_EQ(seeThrough, 1);
}

// Two parts with their own vertices, as a model file's are: a box and a ball.
std::shared_ptr<Mesh> TwoParts() {
  auto mesh = Mesh::Cube();
  auto ball = Mesh::Sphere(8, 6);
  const auto base = static_cast<uint32_t>(mesh->vertices.size());
  mesh->vertices.insert(mesh->vertices.end(), ball->vertices.begin(), ball->vertices.end());
  mesh->normals.insert(mesh->normals.end(), ball->normals.begin(), ball->normals.end());
  mesh->uv.insert(mesh->uv.end(), ball->uv.begin(), ball->uv.end());
  mesh->subMeshes.emplace_back();
  for (uint32_t k : ball->subMeshes[0]) mesh->subMeshes.back().push_back(base + k);
  return mesh;
}

TEST(DrawList, PartsThatDifferOnlyInColourAreOneDrawOfTheWholeMeshColouredFromThePalette) {
  const std::string plain = R"({"color": [1, 1, 1, 1]})";
  Scene s(Object("A", "cube", -2, 10, plain) + ", " + Object("B", "cube", 2, 12, plain) + ", " +
          Object("Road", "plane", 0, 10, plain) + ", " + Object("Far", "cube", 0, 60, plain));
  auto mesh = TwoParts();
  const auto coat = [&](const std::string& path, Color body, Color head, Vector3 glow) {
    auto* r = const_cast<MeshRenderer*>(s.At(path));
    r->mesh = mesh;
    r->sharedMaterials = {r->materialShared(0)->Clone(), r->materialShared(0)->Clone()};
    r->sharedMaterials[0]->color = body;
    r->sharedMaterials[1]->color = head;
    r->sharedMaterials[1]->SetColor("_EmissionColor", Color(glow, 1));
    return r;
  };
  coat("/A", {1, 0, 0, 1}, {0, 1, 0, 1}, Vector3(0));
  coat("/B", {0, 0, 1, 1}, {1, 1, 0, 1}, Vector3(0.5f, 0, 0));
  coat("/Far", {0, 0, 1, 1}, {1, 1, 0, 1}, Vector3(0));
  s.Build();
  const DrawList::Batch* whole = nullptr;
  for (const DrawList::Batch& b : s.list.batches())
    if (b.state.mesh == mesh.get()) {
      EXPECT_EQ(whole, nullptr) << "one batch for every coat";
      whole = &b;
    }
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->state.subMesh, DrawList::kWholeMesh);
  ASSERT_EQ(s.Xs(*whole), (std::vector<float>{-2, 2, 0}));
  // Each instance's parts: colour then glow, in the order of the sub-meshes.
  const auto& palette = s.list.palette();
  const auto parts = [&](uint32_t i) {
    const float first = s.list.instances()[whole->firstInstance + i].materials;
    EXPECT_GE(first, 0);
    const auto at = static_cast<size_t>(first);
    return std::vector<glm::vec4>(palette.begin() + static_cast<std::ptrdiff_t>(at),
                                  palette.begin() + static_cast<std::ptrdiff_t>(at + 4));
  };
  EXPECT_EQ(parts(0), (std::vector<glm::vec4>{{1, 0, 0, 1}, {0, 0, 0, 0}, {0, 1, 0, 1}, {0, 0, 0, 0}}));
  EXPECT_EQ(parts(1), (std::vector<glm::vec4>{{0, 0, 1, 1}, {0, 0, 0, 0}, {1, 1, 0, 1}, {0.5f, 0, 0, 0}}));

  // A see-through part splits the mesh into its parts again.
  auto* b = const_cast<MeshRenderer*>(s.At("/B"));
  b->sharedMaterials[1]->color.a = 0.5f;
  s.Build();
  int wholes = 0, parted = 0;
  for (const DrawList::Batch& batch : s.list.batches()) {
    if (batch.state.mesh != mesh.get()) continue;
    if (batch.state.subMesh == DrawList::kWholeMesh) wholes += static_cast<int>(batch.instanceCount);
    else {
      ++parted;
      EXPECT_EQ(batch.renderer, b);
      EXPECT_EQ(s.list.instances()[batch.firstInstance].materials, -2.0f);  // its own colour, not its parts'
    }
  }
  EXPECT_EQ(wholes, 2);
  EXPECT_EQ(parted, 2);

  // Casters: one per mesh, the level plane none, and only what the sun's box holds.
  const glm::mat4 near = glm::ortho(-5.0f, 5.0f, -5.0f, 5.0f, -50.0f, 50.0f) *
                         glm::lookAt(Vector3(0, 0, 11), Vector3(0, -1, 11), Vector3(0, 0, 1));
  s.list.BuildShadows(Frustum(near));
  ASSERT_EQ(s.list.shadowBatches().size(), 1u);
  EXPECT_EQ(s.list.shadowBatches()[0].renderer->mesh.get(), mesh.get());
  EXPECT_EQ(s.list.shadowBatches()[0].instanceCount, 2u);  // A and B, not Far
  std::vector<float> xs;
  for (const DrawList::Instance& i : s.list.shadowInstances()) xs.push_back(i.model[3].x);
  std::sort(xs.begin(), xs.end());
  EXPECT_EQ(xs, (std::vector<float>{-2, 2}));
}

TEST(Mesh, VertexSubMeshesRefusesAVertexSharedByTwo) {
  std::vector<uint8_t> parts;
  auto mesh = TwoParts();
  ASSERT_TRUE(mesh->VertexSubMeshes(parts));
  ASSERT_EQ(parts.size(), mesh->vertices.size());
  EXPECT_EQ(parts.front(), 0);
  EXPECT_EQ(parts[mesh->subMeshes[1].back()], 1);
  mesh->subMeshes[1].push_back(0);  // a cube corner in the ball
  EXPECT_FALSE(mesh->VertexSubMeshes(parts));
}

}  // namespace
}  // namespace hb
