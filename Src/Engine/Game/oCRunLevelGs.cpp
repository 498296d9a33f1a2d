#include "Engine/Game/oCRunLevelGs.h"

oMETA_CLASS_DEFINE_CONCRETE(oCRunLevelGs, 740, oIGameState, oEMetaRoute::Virtual)

namespace
{
const oSRunLevelRoad* s_pRunLevelRoad = nullptr;
} // namespace

void oSetRunLevelRoad(const oSRunLevelRoad* a_pRoad)
{
    s_pRunLevelRoad = a_pRoad;
}

const oSRunLevelRoad* oGetRunLevelRoad()
{
    return s_pRunLevelRoad;
}

void oCRunLevelGs::Enter(const oSTime& a_rTime)
{
    oIGameState::Enter(a_rTime);
    if (s_pRunLevelRoad && s_pRunLevelRoad->m_pfnLoad)
        s_pRunLevelRoad->m_pfnLoad(m_pScene, m_oLevelRef, m_pLoadedLevel, true);
}

void oCRunLevelGs::Leave(const oSTime& a_rTime)
{
    if (s_pRunLevelRoad && s_pRunLevelRoad->m_pfnUnload)
        s_pRunLevelRoad->m_pfnUnload(m_pScene, m_oLevelRef);
    m_pLoadedLevel = nullptr;
    oIGameState::Leave(a_rTime);
}

void oCRunLevelGs::SetLevel(oCGameScene* a_pScene, const oCResourceRef& a_rLevel)
{
    m_pScene = a_pScene;
    m_oLevelRef = a_rLevel;
}
