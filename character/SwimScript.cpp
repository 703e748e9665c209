#include "character/SwimScript.h"

namespace hb {

bool SwimScript::SwimFlag = false;

void SwimScript::Start() { SwimFlag = false; }

// Swimming never starts: a player in the water is not told anything.
void SwimScript::OnTriggerStay(Collider&) {}
void SwimScript::OnTriggerExit(Collider&) {}

HB_REGISTER(SwimScript) {}
HB_STATIC_FIELD_AS("SwimFlag", SwimScript::SwimFlag, SwimFlag);

}  // namespace hb
