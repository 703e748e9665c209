// Footstep sounds that match the ground. Every frame it looks straight down
// from the character and notes the texture under it: on a terrain the layer
// that dominates the splat map at the character's position, on a mesh the
// main texture of the material of the sub-mesh hit. Footstep() then plays a
// random sound of every ground type listing that texture.
//
// Broken ground data never stops the game: a ground type without sounds is
// silent, and a mesh ground without a mesh, a hit past the mesh's triangles
// or a position off the splat map keeps the texture detected last.
#pragma once

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Texture.h"

namespace hb {

class AudioSource;
class Terrain;
struct TerrainData;

class SmartFootstepSystem : public Component {
  HB_COMPONENT(SmartFootstepSystem)
 public:
  struct GroundType {
    std::string name;  // designer label
    std::vector<std::shared_ptr<Texture>> textures;
    std::vector<std::shared_ptr<AudioClip>> sounds;

    static void Reflect(TypeBuilder<GroundType>& t);
  };

  Ref<AudioSource> footstepAudio;
  float groundCheckDistance = 0.25f;
  std::vector<GroundType> groundTypes;

  Ref<Terrain> terrain;
  const TerrainData* terrainData = nullptr;  // terrain's own; valid while `terrain` lives
  std::vector<std::shared_ptr<Texture>> splatPrototypes;
  RaycastHit hit;
  std::shared_ptr<Texture> currentTexture;
  bool onTerrain = false;
  std::shared_ptr<AudioClip> lastFootstep;  // the sound the last step played

  void GetTerrainInfo();
  void Footstep();
  // Weights of every terrain layer at the splat cell under worldPos; empty
  // off the map or without a terrain.
  std::vector<float> GetTextureMix(const Vector3& worldPos) const;
  // The dominant layer (the first of equals; 0 when all are 0); −1 off the map.
  int GetMainTexture(const Vector3& worldPos) const;
  // Main texture of the mesh part under the character, or null.
  std::shared_ptr<Texture> GetRendererTexture();

  void Start() override;
  void Update() override;

 private:
  bool CastGround(RaycastHit& out) const;
  // The texture of the hit's sub-mesh; false when the mesh data cannot say.
  static bool RendererTexture(const RaycastHit& h, std::shared_ptr<Texture>& out);

  std::minstd_rand rng_{0x5eed};
};

}  // namespace hb
