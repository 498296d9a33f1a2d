#pragma once

#include "Engine/Game/oIGameState.h"

// The credits screen.
class oCGameCreditsGs : public oIGameState
{
    oMETA_CLASS_DECLARE(oCGameCreditsGs);

public:
    oGAME_STATE_VIRTUALS()
};
