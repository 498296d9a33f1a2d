#pragma once

#include "Engine/Game/oIGameState.h"

// The title screen that waits for a key press.
class oCEngagementGs : public oIGameState
{
    oMETA_CLASS_DECLARE(oCEngagementGs);

public:
    oGAME_STATE_VIRTUALS()
};
