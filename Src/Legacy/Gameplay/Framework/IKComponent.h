#pragma once

// The component base lives in the core, where the scene's shadow components
// reach it too.
#include "Legacy/Core/IKComponent.h"
