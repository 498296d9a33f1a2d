#pragma once

#include "Engine/Game/oIGameState.h"
#include "Engine/Game/oSRichPresence.h"

// The engine base of the in-game play state; it publishes its presence
// record when it is entered.
class oCGamePlayGs : public oIGameState
{
    oMETA_CLASS_DECLARE(oCGamePlayGs);

public:
    oGAME_STATE_VIRTUALS()

    void Enter(const oSTime& a_rTime) override;

    oSRichPresence m_oPresence;
};
