#include <gtest/gtest.h>

#include <string>

#include "character/DemoUI.h"
#include "character/SmartFootstepSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Terrain.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "support/TestEngine.h"

namespace hb {
namespace {

using test::TestEngine;

constexpr const char* kGrass = "textures/ground_grass.png";
constexpr const char* kMeadow = "textures/ground_meadow.png";
constexpr const char* kDirt = "textures/ground_dirt.png";
constexpr const char* kRock = "textures/ground_rock.png";

// A strip of six unit quads along x at x 100..106 (two triangles each, the
// second of a quad on the side where local x > z), cut into sub-meshes of 4,
// 6 and 2 triangles with a grass, a dirt and a rock material.
std::string StripMesh(bool withMesh = true) {
  std::string v, tris[3];
  for (int i = 0; i <= 6; ++i)
    v += (i ? ", " : "") + std::string("[") + std::to_string(100 + i) + ", 0, 0], [" + std::to_string(100 + i) + ", 0, 1]";
  for (int q = 0, t = 0; q < 6; ++q) {
    int a = 2 * q, b = 2 * q + 1, c = 2 * q + 3, d = 2 * q + 2;
    for (auto tri : {std::to_string(a) + ", " + std::to_string(b) + ", " + std::to_string(c),
                     std::to_string(a) + ", " + std::to_string(c) + ", " + std::to_string(d)}) {
      std::string& s = tris[t < 4 ? 0 : t < 10 ? 1 : 2];
      s += (s.empty() ? "" : ", ") + tri;
      ++t;
    }
  }
  std::string mesh = R"({"vertices": [)" + v + R"(], "submeshes": [[)" + tris[0] + "], [" + tris[1] + "], [" + tris[2] + "]]}";
  return R"({"name": "Strip", "components": [
      {"type": "MeshRenderer", "fields": {)" + (withMesh ? R"("mesh": )" + mesh + ", " : "") +
         R"("materials": [{"mainTexture": ")" + kGrass + R"("}, {"mainTexture": ")" + kDirt + R"("}, {"mainTexture": ")" +
         kRock + R"("}]}},
      {"type": "MeshCollider", "fields": {"sharedMesh": )" + mesh + "}}]}";
}

// Terrain at the origin, 40 × 40 units, a 4 × 4 splat map of three layers.
// Cell (1, 0) holds (0.2, 0.5, 0.5) and cell (2, 0) all zeros; the rest
// is meadow.
std::string Terrain() {
  std::string splat;
  for (int z = 0; z < 4; ++z)
    for (int x = 0; x < 4; ++x) {
      std::string w = x == 1 && z == 0 ? "0.2, 0.5, 0.5" : x == 2 && z == 0 ? "0, 0, 0" : "0, 1, 0";
      splat += (splat.empty() ? "" : ", ") + w;
    }
  return R"({"name": "Ground", "components": [{"type": "Terrain", "fields": {"terrainData": {
      "size": [40, 10, 40], "splatPrototypes": [")" + std::string(kGrass) + R"(", ")" + kMeadow + R"(", ")" + kDirt +
         R"("], "alphamapWidth": 4, "alphamapHeight": 4, "alphamaps": [)" + splat + R"(]}}},
      {"type": "TerrainCollider"}]})";
}

std::string Scene(const std::string& ground, const std::string& groundTypes) {
  return R"({"objects": [)" + ground + R"(,
    {"name": "Walker", "transform": {"position": [5, 0, 5]}, "components": [
      {"type": "AudioSource", "fields": {"playOnAwake": false}},
      {"type": "SmartFootstepSystem", "fields": {"footstepAudio": "/Walker", "groundTypes": )" + groundTypes + R"(}},
      {"type": "DemoUI", "fields": {"onTerrain": "/OnTerrain", "currentTexture": "/Texture"}}]},
    {"name": "OnTerrain", "components": [{"type": "Text"}]},
    {"name": "Texture", "components": [{"type": "Text"}]}
  ]})";
}

const std::string kTypes = std::string(R"([
  {"name": "grass", "textures": [")") + kGrass + R"("], "sounds": ["audio/hooves_walk.wav"]},
  {"name": "dirt", "textures": [")" + kDirt + R"("], "sounds": ["audio/hooves_gallop.wav"]},
  {"name": "meadow", "textures": [")" + kMeadow + R"("], "sounds": []}])";

struct Rig {
  TestEngine t;
  SmartFootstepSystem* f = nullptr;
  Rig(const std::string& ground, const std::string& types = kTypes) {
    std::string err;
    EXPECT_TRUE(t.Load(Scene(ground, types), &err)) << err;
    f = t.Get<SmartFootstepSystem>("/Walker");
    t.Frames(2, 0.02);
  }
  void StandAt(float x, float y, float z) {
    t.Find("/Walker")->transform()->SetPosition({x, y, z});
    t.Frames(2, 0.02);
  }
  std::string Texture() const { return f->currentTexture ? f->currentTexture->path : "none"; }
  std::string Text(const char* path) { return t.Get<hb::Text>(path)->text; }
};

TEST(SmartFootstepSystem, TerrainLayerIsTheFirstLargestWeightUnderTheCharacter) {
  Rig r(Terrain());
  ASSERT_EQ(r.f->splatPrototypes.size(), 3u);
  EXPECT_EQ(r.f->GetMainTexture({15, 0, 5}), 1);  // (0.2, 0.5, 0.5): the first maximum
  EXPECT_EQ(r.f->GetMainTexture({25, 0, 5}), 0);  // all zero
  EXPECT_EQ(r.f->GetMainTexture({5, 0, 35}), 1);
  EXPECT_EQ(r.f->GetTextureMix({15, 0, 5}), (std::vector<float>{0.2f, 0.5f, 0.5f}));
  // Truncation toward zero: just inside the first cell is cell 0.
  EXPECT_EQ(r.f->GetMainTexture({9.99f, 0, 0.01f}), 1);
  EXPECT_EQ(r.f->GetMainTexture({-0.5f, 0, 5}), 1);  // −0.05 of a cell truncates to cell 0
  EXPECT_EQ(r.f->GetMainTexture({-10.5f, 0, 5}), -1);  // off the map
  EXPECT_TRUE(r.f->GetTextureMix({41, 0, 5}).empty());

  r.StandAt(25, 0, 5);
  EXPECT_EQ(r.Texture(), kGrass);
  EXPECT_TRUE(r.f->onTerrain);
  EXPECT_EQ(r.Text("/OnTerrain"), "True");
  EXPECT_EQ(r.Text("/Texture"), "ground_grass");
  r.f->Footstep();
  ASSERT_TRUE(r.f->lastFootstep);
  EXPECT_EQ(r.f->lastFootstep->path, "audio/hooves_walk.wav");
}

TEST(SmartFootstepSystem, MeshGroundTakesTheMaterialOfTheHitSubMesh) {
  Rig r(Terrain() + ", " + StripMesh());
  struct {
    float x, z;
    const char* texture;
  } spots[] = {{100.5f, 0.8f, kGrass}, {103.8f, 0.2f, kDirt} /* triangle 7 */, {104.8f, 0.2f, kDirt} /* 9 */,
               {105.2f, 0.8f, kRock} /* 10 */};
  for (auto s : spots) {
    r.StandAt(s.x, 0, s.z);
    EXPECT_EQ(r.Texture(), s.texture) << s.x;
    EXPECT_FALSE(r.f->onTerrain);
    EXPECT_EQ(r.f->hit.triangleIndex >= 0, true);
  }
  EXPECT_EQ(r.f->GetRendererTexture()->path, kRock);
  EXPECT_EQ(r.Text("/OnTerrain"), "False");
  EXPECT_EQ(r.Text("/Texture"), "ground_rock");
}

TEST(SmartFootstepSystem, GroundRayReachesFromJustAboveToJustBelow) {
  Rig r(Terrain());
  r.StandAt(25, 0, 5);  // grass
  r.StandAt(5, 0.14f, 35);  // ground 0.14 below: meadow
  EXPECT_EQ(r.Texture(), kMeadow);
  r.StandAt(25, 0.16f, 5);  // 0.16 above grass: out of reach, meadow stays
  EXPECT_EQ(r.Texture(), kMeadow);
  r.StandAt(25, -0.09f, 5);  // sunk 0.09: the ray starts above the ground
  EXPECT_EQ(r.Texture(), kGrass);
  r.StandAt(200, 0, 200);  // nothing under it: kept
  EXPECT_EQ(r.Texture(), kGrass);
  EXPECT_TRUE(r.f->onTerrain);
}

TEST(SmartFootstepSystem, FootstepPlaysEveryMatchAndSilenceForNone) {
  const std::string twice = std::string(R"([
    {"name": "a", "textures": [")") + kGrass + R"(", ")" + kGrass + R"("], "sounds": ["audio/click.wav"]},
    {"name": "b", "textures": [")" + kGrass + R"("], "sounds": ["audio/kick.wav", "audio/typing.wav"]}])";
  Rig r(Terrain(), twice);
  r.StandAt(25, 0, 5);
  r.f->Footstep();  // a, a, then b: the last is one of b's
  ASSERT_TRUE(r.f->lastFootstep);
  EXPECT_TRUE(r.f->lastFootstep->path == "audio/kick.wav" || r.f->lastFootstep->path == "audio/typing.wav");
  EXPECT_TRUE(r.t.Get<AudioSource>("/Walker")->isPlaying());
  // Over many steps both of b's sounds come up.
  bool kick = false, typing = false;
  for (int i = 0; i < 64; ++i) {
    r.f->Footstep();
    (r.f->lastFootstep->path == "audio/kick.wav" ? kick : typing) = true;
  }
  EXPECT_TRUE(kick && typing);

  r.f->lastFootstep.reset();
  r.StandAt(5, 0, 35);  // meadow: listed nowhere here
  r.f->Footstep();
  EXPECT_FALSE(r.f->lastFootstep);
}

TEST(SmartFootstepSystem, BrokenGroundDataKeepsTheLastTextureAndPlaysNothing) {
  {
    Rig r(Terrain() + ", " + StripMesh(false));  // a renderer without a mesh
    r.StandAt(25, 0, 5);
    r.StandAt(103.5f, 0, 0.5f);
    EXPECT_EQ(r.Texture(), kGrass);
    EXPECT_TRUE(r.f->onTerrain);
    EXPECT_EQ(r.f->GetRendererTexture(), nullptr);
  }
  {
    Rig r(Terrain() + ", " + StripMesh());
    r.StandAt(25, 0, 5);
    // The collider's mesh has more triangles than the drawn one.
    r.t.Get<MeshRenderer>("/Strip")->mesh->subMeshes.resize(1);
    r.StandAt(104.8f, 0, 0.2f);
    EXPECT_EQ(r.Texture(), kGrass);
  }
  {
    Rig r(Terrain());
    r.StandAt(25, 0, 5);
    // The splat map is shorter than its stated size: the missing cells are off the map.
    r.t.Get<hb::Terrain>("/Ground")->terrainData.alphamaps.resize(12);
    r.StandAt(5, 0, 35);
    EXPECT_EQ(r.Texture(), kGrass);
    r.StandAt(5, 0, 5);
    EXPECT_EQ(r.Texture(), kMeadow);
    r.StandAt(35, 0, 35);
    r.f->Footstep();  // meadow has no sounds: silent
    EXPECT_FALSE(r.f->lastFootstep);
  }
}

}  // namespace
}  // namespace hb
