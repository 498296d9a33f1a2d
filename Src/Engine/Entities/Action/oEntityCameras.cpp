#include "Engine/Entities/Action/oEntityCameras.h"

#include "Engine/Camera/oCCamera.h"
#include "Engine/Camera/oCCameraModifier.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Game/oCCameraSceneContext.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Engine/Game/oIGame.h"
#include "Engine/UiToolkit/oCUILayoutWindow.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <cmath>

namespace
{
oIGame* EntityCameraGame(const oCEntity* a_pEntity)
{
    if (a_pEntity == nullptr || a_pEntity->m_pSceneContext == nullptr)
        return nullptr;
    auto* pScene = dynamic_cast<oCGameScene*>(a_pEntity->m_pSceneContext->GetScene());
    return pScene != nullptr ? dynamic_cast<oIGame*>(pScene->GetGame()) : nullptr;
}
} // namespace

oCCamera* oFindEntityGameCamera(const oCEntity* a_pEntity)
{
    oIGame* pGame = EntityCameraGame(a_pEntity);
    return pGame != nullptr ? &pGame->GetGameCamera() : nullptr;
}

oCCameraSceneContext* oFindEntityCameraContext(const oCEntity* a_pEntity)
{
    if (a_pEntity == nullptr || a_pEntity->m_pSceneContext == nullptr)
        return nullptr;
    return oCCameraSceneContext::Find(a_pEntity->m_pSceneContext->GetScene());
}

oIGame* oSEntityCameraLookup::Game(const oCEntity* a_pEntity)
{
    const void* pScene = a_pEntity != nullptr && a_pEntity->m_pSceneContext != nullptr
                             ? static_cast<const void*>(a_pEntity->m_pSceneContext->GetScene())
                             : nullptr;
    if (pScene != m_pScene || pScene == nullptr)
    {
        m_pScene = pScene;
        m_pGame = EntityCameraGame(a_pEntity);
    }
    return m_pGame;
}

float oSEntityCameraLookup::ViewFov(const oCEntity* a_pEntity, float a_fFov)
{
    const float fRatio = oEntityCameraViewRatio(Game(a_pEntity));
    if (!m_bFovKnown || a_fFov != m_fFov || fRatio != m_fRatio)
    {
        m_fViewFov = oEntityCameraViewFov(a_fFov, fRatio);
        m_fFov = a_fFov;
        m_fRatio = fRatio;
        m_bFovKnown = true;
    }
    return m_fViewFov;
}

float oEntityCameraViewRatio(const oCEntity* a_pEntity) { return oEntityCameraViewRatio(EntityCameraGame(a_pEntity)); }

float oEntityCameraViewRatio(const oIGame* a_pGame)
{
    const oIGame* pGame = a_pGame;
    const oCGameUiDesktop* pDesktop = pGame != nullptr ? pGame->GetUiDesktop() : nullptr;
    if (pDesktop == nullptr || pDesktop->GetParent() == nullptr || pDesktop->GetContentWindow() == nullptr)
        return 1.0f;
    const int iRoot = pDesktop->GetParent()->Sc_GetHeight();
    const int iFrame = pDesktop->GetContentWindow()->Sc_GetHeight();
    if (iRoot <= 0 || iFrame <= 0)
        return 1.0f;
    return float(iRoot) / float(iFrame);
}

float oEntityCameraViewFov(float a_fFovDegrees, float a_fRatio)
{
    return 2.0f * std::atan(std::tan(a_fFovDegrees * 0.5f * 0.017453292f) * a_fRatio) * 57.29578f;
}

void oEntityCameraBlendIn(const oCEntity* a_pEntity, oCCameraModifier& a_rModifier, float a_fDuration)
{
    oCCameraSceneContext* pContext = oFindEntityCameraContext(a_pEntity);
    if (pContext == nullptr)
        return;
    if (a_rModifier.m_fBlendDuration != a_fDuration)
        a_rModifier.SetBlendDuration(a_fDuration);
    a_rModifier.m_iBlendKind = oEntityCameraBlendKind;
    pContext->AppendModifier(&a_rModifier);
    a_rModifier.m_bEnabled = true;
    a_rModifier.m_bBlendingOut = false;
    if ((a_pEntity != nullptr && a_pEntity->IsResuming()) || !(a_fDuration > oCCameraModifier::CutDuration))
    {
        a_rModifier.m_fBlendProgress = a_fDuration;
        a_rModifier.m_fIntensity = 1.0f;
    }
}

bool oEntityCameraBlendOut(const oCEntity* a_pEntity, oCCameraModifier& a_rModifier)
{
    oCCameraSceneContext* pContext = oFindEntityCameraContext(a_pEntity);
    a_rModifier.m_bEnabled = false;
    a_rModifier.m_bBlendingOut = true;
    if (pContext == nullptr || (a_pEntity != nullptr && a_pEntity->IsSuspending()))
    {
        oEntityCameraLeaveContext(a_rModifier);
        a_rModifier.m_fBlendProgress = 0.0f;
        a_rModifier.m_fIntensity = 0.0f;
        return true;
    }
    if (!(a_rModifier.m_fBlendDuration > oCCameraModifier::CutDuration))
    {
        a_rModifier.m_fBlendProgress = 0.0f;
        a_rModifier.m_fIntensity = 0.0f;
    }
    return !(a_rModifier.m_fBlendProgress > 0.0f);
}

void oEntityCameraLeaveContext(oCCameraModifier& a_rModifier)
{
    const oCCameraModifier::oSListLink oLink = a_rModifier.GetListLink();
    if (oLink.m_pfnRemove != nullptr)
        oLink.m_pfnRemove(oLink.m_pList, a_rModifier);
}
