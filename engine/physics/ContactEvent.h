// One trigger or collision event of the last physics step.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Math.h"
#include "engine/physics/ColliderHandle.h"

namespace hb {

enum class ContactEventType : uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };

// The pair is a and b. An exit caused by destroying or disabling one side
// still names that side and its owner, so the other side can be told.
// Contact data is filled for collisions only.
struct ContactEvent {
  ContactEventType type = ContactEventType::TriggerEnter;
  ColliderHandle a, b;
  void* ownerA = nullptr;
  void* ownerB = nullptr;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};            // on b, pointing toward a
  glm::vec3 relativeVelocity{0.0f};  // velocity of a relative to b as they met
};

}  // namespace hb
