/*
 * Loads a level when the state is entered and unloads it when the state is left, both through a
 * replaceable pair of functions. The default pair forwards to the scene's level manager.
 */
#include "Engine/Game/oCRunLevelGs.h"

#include "Engine/World/Scene/oCGameScene.h"

oMETA_CLASS_DEFINE_CONCRETE(oCRunLevelGs, 740, oIGameState, oEMetaRoute::Virtual)

namespace
{
void oSceneRoadLoad(oCGameScene* a_pScene, const oCResourceRef& a_rLevel, oSLoadedLevel*& a_rpHandle, bool a_bActivate)
{
    // Cleared first, so that a null scene also leaves a null handle.
    a_rpHandle = nullptr;
    if (a_pScene)
        a_pScene->GetLevelManager().LoadLevel(a_rLevel, a_rpHandle, a_bActivate);
}

void oSceneRoadUnload(oCGameScene* a_pScene, const oCResourceRef& a_rLevel)
{
    if (a_pScene)
        (void)a_pScene->GetLevelManager().UnloadLevel(a_rLevel); // the last thing done
}

// Run-level states load through the scene's level manager unless another
// road is set.
const oSRunLevelRoad s_oSceneRunLevelRoad = {&oSceneRoadLoad, &oSceneRoadUnload};
const oSRunLevelRoad* s_pRunLevelRoad = &s_oSceneRunLevelRoad;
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
    // The unload goes through the road installed now and the reference held now, so neither should
    // change between Enter and Leave, or the level loaded in Enter may not be the one given back.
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
