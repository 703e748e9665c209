// Registration of the engine/physics module: every type, static field, service,
// scenario step and asset loader it brings.
#include "engine/core/Registry.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"

namespace hb {

void InstallPhysicsService(Engine& engine);

void RegisterPhysics(Registry& r) {
  if (!r.Begin("Physics")) return;
  r.Type<BoxCollider>();
  r.Type<CapsuleCollider>();
  r.Type<CharacterMotor>();
  r.Type<Collider>();
  r.Type<MeshCollider>();
  r.Type<Rigidbody>();
  r.Type<SphereCollider>();
  r.Type<Terrain>();
  r.Type<TerrainCollider>();
  r.Service(ServiceOrder::kPhysics, &InstallPhysicsService);
}

}  // namespace hb
