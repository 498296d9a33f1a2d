#include "Engine/Game/oIWindowDescGs.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIWindowDescGs, 521, oIGameState, oEMetaRoute::Virtual)

void oIWindowDescGs::Leave(const oSTime& a_rTime)
{
    m_oHolder.UnloadWindowDesc();
    oIGameState::Leave(a_rTime);
}
