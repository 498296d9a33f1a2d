#pragma once

#include "Engine/Game/oIGameState.h"

// The engine's root state: the bottom of the stack. The game layer derives
// its root state from it.
class oCConsolesRootGs : public oIGameState
{
    oMETA_CLASS_DECLARE(oCConsolesRootGs);

public:
    oGAME_STATE_VIRTUALS()
};
