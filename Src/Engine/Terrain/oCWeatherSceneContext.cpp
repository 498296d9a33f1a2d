/*
 * Finds a scene's wind context through the scene's own context search; the tester's class match is
 * what the static downcast relies on.
 */
#include "Engine/Terrain/oCWeatherSceneContext.h"

#include "Engine/World/Scene/oIGameScene.h"

oMETA_CLASS_DEFINE_CONCRETE(oCWeatherSceneContext, oCWeatherSceneContext::ClassId, oIGameSceneContext,
                            oEMetaRoute::Virtual)

oCWeatherSceneContext* oFindWeatherContext(const oIGameScene* a_pScene)
{
    if (!a_pScene)
        return nullptr;
    const _oCTSameTypeTester<oCWeatherSceneContext, oIGameSceneContext> oTester;
    return static_cast<oCWeatherSceneContext*>(a_pScene->FindContext(oTester));
}
