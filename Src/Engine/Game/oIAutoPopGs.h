#pragma once

#include "Engine/Game/oIGameState.h"

// A game state pushed automatically for a description or picture pop-up.
class oIAutoPopGs : public oIGameState
{
    oMETA_CLASS_DECLARE(oIAutoPopGs);

public:
    oGAME_STATE_VIRTUALS()
};
