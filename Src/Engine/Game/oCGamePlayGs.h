#pragma once

#include "Engine/Game/oIGameState.h"
#include "Engine/Game/oSRichPresence.h"

// The play state; it publishes its presence record when it is entered.
class oCGamePlayGs : public oIGameState
{
    oMETA_CLASS_DECLARE(oCGamePlayGs);

public:
    oGAME_STATE_VIRTUALS()

    oSRichPresence m_oPresence;
};
