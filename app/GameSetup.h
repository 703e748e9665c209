// What both hosts do to start a game from its settings: the publisher
// services' deployment settings, then the first scene.
#pragma once

#include "app/Settings.h"
#include "engine/core/Engine.h"

namespace hb {

// Deployment settings of the publisher services, before any scene wakes them.
void ApplyServiceSettings(Engine& engine, const Settings& s);
// The scene to start with: the one asked for, else the first of the build order.
bool LoadFirstScene(Engine& engine, const Settings& s);

}  // namespace hb
