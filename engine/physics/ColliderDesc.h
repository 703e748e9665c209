// What a collider is made of: its shape, where it sits, and what kind of body
// carries it. Sizes are in world units (the caller applies object scale).
#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hb {

struct BoxShape {
  glm::vec3 halfExtents{0.5f};
};

struct SphereShape {
  float radius = 0.5f;
};

// Upright along local Y; `height` is the full height including both caps.
// A height below 2 × radius gives a sphere.
struct CapsuleShape {
  float radius = 0.5f;
  float height = 2.0f;
};

// A range of the mesh's index list drawn with one material.
struct SubMeshRange {
  uint32_t indexStart = 0;
  uint32_t indexCount = 0;
};

// Triangles for static level geometry. Ray hits report the triangle's index
// within the whole index list (index position / 3), so a hit maps back to a
// sub-mesh by its index range. No sub-mesh ranges means one range of all
// indices.
struct MeshShape {
  std::vector<glm::vec3> vertices;
  std::vector<uint32_t> indices;
  std::vector<SubMeshRange> subMeshes;
};

// Terrain heights on a regular grid, samplesX × samplesZ values in 0..1,
// row after row along Z: heights[z * samplesX + x]. The grid spans `size`
// (x, z) from the collider's position, which is its low corner; a height of 1
// lies `maxHeight` above it.
struct HeightfieldShape {
  int samplesX = 0;
  int samplesZ = 0;
  std::vector<float> heights;
  glm::vec2 size{1.0f, 1.0f};
  float maxHeight = 1.0f;
};

using ShapeDesc = std::variant<BoxShape, SphereShape, CapsuleShape, MeshShape, HeightfieldShape>;

enum class BodyType : uint8_t {
  Static,     // never moves by itself; may be moved by setting its transform
  Dynamic,    // simulated: gravity, contacts, velocity
  Kinematic,  // moved only by setting its transform; pushes dynamic bodies
};

struct BodyDesc {
  BodyType type = BodyType::Static;
  float mass = 1.0f;
  bool useGravity = true;
  bool freezeRotation = false;
  bool operator==(const BodyDesc&) const = default;
};

struct ColliderDesc {
  ShapeDesc shape = BoxShape{};
  glm::vec3 centre{0.0f};  // shape offset in the body's local frame
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  int layer = 0;
  bool isTrigger = false;
  bool enabled = true;
  void* owner = nullptr;  // handed back in hits and contact events
  // Colliders of one non-zero group never touch each other: the parts of one
  // body or character.
  uint32_t group = 0;
  BodyDesc body;
};

}  // namespace hb
