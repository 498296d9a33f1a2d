/*
 * Finds the game, camera and camera context behind an entity, widens a field of view for a
 * letterboxed frame, and blends camera modifiers in and out. The lookups go from the entity
 * through its scene context to the scene, and a missing link gives null instead of an error.
 * Blending in and out work on the same progress and weight of the modifier, so one can take over
 * from the other halfway. The lookup struct keeps the game and the last field of view between
 * frames.
 */
#include "Engine/Entities/Action/oEntityCameras.h"

#include "Engine/Camera/Objects/Modifiers/oCCameraModifier.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntitySceneContext.h"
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
    // The casts are checked, so a scene or game of another type ends in null.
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
    // A null scene takes this branch too, so a game found earlier is dropped once the entity has
    // no scene.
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
    // The flag is needed because the stored zeros could equal a real input before anything was
    // computed. After that the tangent and arctangent run again just when an input changes.
    if (!m_bFovKnown || a_fFov != m_fFov || fRatio != m_fRatio)
    {
        m_fViewFov = oEntityCameraViewFov(a_fFov, fRatio);
        m_fFov = a_fFov;
        m_fRatio = fRatio;
        m_bFovKnown = true;
    }
    return m_fViewFov;
}

float oEntityCameraViewRatio(const oCEntity* a_pEntity)
{
    return oEntityCameraViewRatio(EntityCameraGame(a_pEntity));
}

float oEntityCameraViewRatio(const oIGame* a_pGame)
{
    const oIGame* pGame = a_pGame;
    const oCGameUiDesktop* pDesktop = pGame != nullptr ? pGame->GetUiDesktop() : nullptr;
    if (pDesktop == nullptr || pDesktop->GetParent() == nullptr || pDesktop->GetContentWindow() == nullptr)
        return 1.0f;
    const int iRoot = pDesktop->GetParent()->Sc_GetHeight();
    const int iFrame = pDesktop->GetContentWindow()->Sc_GetHeight();
    // Besides avoiding a division by zero, this keeps a ratio of 0 from collapsing the field of
    // view.
    if (iRoot <= 0 || iFrame <= 0)
        return 1.0f;
    return float(iRoot) / float(iFrame);
}

float oEntityCameraViewFov(float a_fFovDegrees, float a_fRatio)
{
    // The ratio scales the tangent of the half angle, not the angle. A window of height 1200
    // around a frame of 900 gives 4 / 3, so 90 degrees becomes 2 atan(1 * 4 / 3), about 106.3
    // degrees; a ratio of 1 returns the input.
    return 2.0f * std::atan(std::tan(a_fFovDegrees * 0.5f * 0.017453292f) * a_fRatio) * 57.29578f;
}

void oEntityCameraBlendIn(const oCEntity* a_pEntity, oCCameraModifier& a_rModifier, float a_fDuration)
{
    oCCameraSceneContext* pContext = oFindEntityCameraContext(a_pEntity);
    if (pContext == nullptr)
        return;
    if (a_rModifier.m_fBlendTime != a_fDuration)
        a_rModifier.SetBlendTimeKeepingRatio(a_fDuration);
    a_rModifier.m_eBlend = static_cast<oCCameraModifier::EBlend>(oEntityCameraBlendKind);
    // The negated comparison makes a duration that is not a number count as a cut as well.
    const bool bInstant =
        (a_pEntity != nullptr && a_pEntity->IsResuming()) || !(a_fDuration > oCCameraModifier::CutTime);
    const bool bListed = pContext->HasModifier(&a_rModifier);
    // A fresh blend starts from no weight. Progress left from an earlier blend keeps its weight,
    // so the view does not jump.
    if (!bListed && !bInstant && !(a_rModifier.m_fBlendElapsed > 0.0f))
        a_rModifier.m_fWeight = 0.0f;
    // A modifier still in the context, perhaps fading out, is turned round in place instead of
    // being started a second time.
    if (bListed)
    {
        a_rModifier.m_bActive = true;
        // Left set, this would let the earlier fade-out take the modifier off the list.
        a_rModifier.m_bRemoveWhenFaded = false;
        if (bInstant)
        {
            // Full progress goes with full weight, so a later blend out starts from the end of the
            // blend.
            a_rModifier.m_fBlendElapsed = a_rModifier.m_fBlendTime;
            a_rModifier.m_fWeight = 1.0f;
        }
    }
    else
        a_rModifier.Start(pContext->GetRootModifier(), bInstant);
}

bool oEntityCameraBlendOut(const oCEntity* a_pEntity, oCCameraModifier& a_rModifier)
{
    oCCameraSceneContext* pContext = oFindEntityCameraContext(a_pEntity);
    a_rModifier.Stop();
    // No fade can be waited for in these cases, so the modifier is taken out and its progress and
    // weight are zeroed for the next blend in.
    if (pContext == nullptr || (a_pEntity != nullptr && a_pEntity->IsSuspending()))
    {
        oEntityCameraLeaveContext(a_rModifier);
        a_rModifier.m_fBlendElapsed = 0.0f;
        a_rModifier.m_fWeight = 0.0f;
        return true;
    }
    // False tells the caller that a fade is still running and that the modifier must stay alive.
    return !(a_rModifier.m_fBlendElapsed > 0.0f);
}

void oEntityCameraLeaveContext(oCCameraModifier& a_rModifier)
{
    // Out of every list that holds it (the modifier knows its parents).
    a_rModifier.LeaveParents();
}
