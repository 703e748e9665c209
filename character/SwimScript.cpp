#include "character/SwimScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"

namespace hb {

bool SwimScript::SwimFlag = false;

void SwimScript::Start() { SwimFlag = false; }

// The zone notices the player but never starts swimming: the horse wades.
void SwimScript::OnTriggerStay(Collider& other) { [[maybe_unused]] bool player = other.gameObject()->CompareTag("Player"); }
void SwimScript::OnTriggerExit(Collider& other) { [[maybe_unused]] bool player = other.gameObject()->CompareTag("Player"); }

HB_REGISTER(SwimScript) {}

}  // namespace hb
