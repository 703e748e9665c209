/*
 * Defines the pure virtual destructor, which every derived camera's destructor still calls.
 */
#include "engine/kit/character/CharacterCamera.h"

#include "engine/core/TypeBuilder.h"

namespace hb {

CharacterCamera::~CharacterCamera() = default;

HB_REGISTER(CharacterCamera) {}

}  // namespace hb
