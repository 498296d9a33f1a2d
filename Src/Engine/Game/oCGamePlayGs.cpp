/*
 * Publishes the play state's presence record after the base state's Enter.
 */
#include "Engine/Game/oCGamePlayGs.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGamePlayGs, 266377384, oIGameState, oEMetaRoute::Virtual)

void oCGamePlayGs::Enter(const oSTime& a_rTime)
{
    oIGameState::Enter(a_rTime);
    oPublishRichPresence(m_oPresence);
}
