// Every panel type of the registry, for code that switches them.
#pragma once

#include "frontend/GameModesController.h"
#include "frontend/LevelSelection.h"
#include "frontend/MainMenuController.h"
#include "frontend/SharedContent.h"
#include "frontend/TrackSelectionController.h"
#include "frontend/VehicalSelectionController.h"
