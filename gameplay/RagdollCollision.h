// What a body part tells its character's root when it hits something.
#pragma once

#include "engine/physics/Collision.h"

namespace hb {

class GameObject;

struct RagdollCollision {
  GameObject* sender = nullptr;  // the body part's object
  Collision collision;           // the contact
  float impactForce = 0;         // length of the contact's relative velocity
};

}  // namespace hb
