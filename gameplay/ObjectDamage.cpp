/*
 * Passes damage to a character that collides with this object, by sending messages to the root of
 * its hierarchy.
 */
#include "gameplay/ObjectDamage.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace hb {

void ObjectDamage::OnCollisionEnter(const Collision& collision) {
  // The collider's own object is preferred because its tag is the one tested; the collision's
  // object is the fallback.
  GameObject* other = collision.collider ? collision.collider->gameObject() : collision.gameObject;
  if (!other || !(other->CompareTag("Player") || other->CompareTag("Enemy"))) return;
  // The part hit may sit deep in the character, while the messages go to its topmost object.
  GameObject* root = other->transform()->root()->gameObject();
  root->SendMessage("TakeDamage", damage);
  if (activateRagdoll) root->SendMessage("ActivateRagdoll");
}

HB_REGISTER(ObjectDamage) {
  t.Field("damage", &ObjectDamage::damage).Field("activateRagdoll", &ObjectDamage::activateRagdoll);
}

}  // namespace hb
