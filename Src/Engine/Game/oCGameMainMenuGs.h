#pragma once

#include "Engine/Game/oIWindowDescGs.h"
#include "Engine/Game/oSRichPresence.h"

// The main menu: shows its window description and publishes its presence
// record.
class oCGameMainMenuGs : public oIWindowDescGs
{
    oMETA_CLASS_DECLARE(oCGameMainMenuGs);

public:
    oGAME_STATE_VIRTUALS()

    oSRichPresence m_oPresence;
};
