#include "engine/kit/character/CharacterCamera.h"

namespace hb {

CharacterCamera::~CharacterCamera() = default;

HB_REGISTER(CharacterCamera) {}

}  // namespace hb
