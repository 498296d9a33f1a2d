/*
 * Walks from an entity through its scene context to the game scene and searches there for the
 * navigation context, giving null as soon as a link is absent.
 */
#include "Engine/Entities/oEntityNavigation.h"

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/World/Navigation/oCDetourSceneContext.h"
#include "Engine/World/Scene/oIGameScene.h"

oCDetourSceneContext* oFindEntityNavigationContext(const oCEntity* a_pEntity)
{
    if (a_pEntity == nullptr || a_pEntity->m_pSceneContext == nullptr)
        return nullptr;
    oIGameScene* pScene = a_pEntity->m_pSceneContext->GetScene();
    if (pScene == nullptr)
        return nullptr;
    // The tester matches by class kind, which is what permits the downcast; a null result stays
    // null through it.
    const _oCTKindOfTypeTester<oCDetourSceneContext, oIGameSceneContext> oTester;
    return static_cast<oCDetourSceneContext*>(pScene->FindContext(oTester));
}
