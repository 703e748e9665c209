// What one character move did.
#pragma once

#include <glm/glm.hpp>

namespace hb {

struct CapsuleMove {
  glm::vec3 position{0.0f};  // the body's new position
  bool grounded = false;     // ended standing on walkable ground
  bool collidedSides = false;
  bool collidedAbove = false;
};

}  // namespace hb
