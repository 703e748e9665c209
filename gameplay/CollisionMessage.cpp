/*
 * Passes a hit on one body part to every component of the topmost object. The top is looked up
 * once at the start, and a collision that finds none is dropped.
 */
#include "gameplay/CollisionMessage.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/TypeInfo.h"
#include "gameplay/RagdollCollision.h"
#include "gameplay/RagdollCollisionReceiver.h"

namespace hb {

void CollisionMessage::Start() { root = transform()->root(); }

void CollisionMessage::OnCollisionEnter(const Collision& collision) {
  Transform* top = root.get();
  if (!top) return;
  RagdollCollision hit{gameObject(), collision, glm::length(collision.relativeVelocity)};
  GameObject* target = top->gameObject();
  // Copy: a receiver may add or remove components.
  std::vector<Component*> receivers;
  for (const auto& c : target->components()) receivers.push_back(c.get());
  for (Component* c : receivers) {
    // Typed receivers get the whole hit, with its impact speed; others are matched by method name
    // and get only the body part that was struck.
    if (auto* r = dynamic_cast<RagdollCollisionReceiver*>(c)) r->OnRagdollCollisionEnter(hit);
    else if (const MethodInfo* m = c->type().FindMethod("OnRagdollCollisionEnter")) m->call(c, hit.sender);
  }
}

HB_REGISTER(CollisionMessage) { t.Field("root", &CollisionMessage::root); }

}  // namespace hb
