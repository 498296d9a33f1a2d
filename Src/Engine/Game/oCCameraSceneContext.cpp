#include "Engine/Game/oCCameraSceneContext.h"

#include "Engine/World/Scene/oIGameScene.h"

oMETA_CLASS_DEFINE_CONCRETE(oCCameraSceneContext, oCCameraSceneContext::ClassId, oIGameSceneContext,
                            oEMetaRoute::Virtual)

oCCameraSceneContext* oCCameraSceneContext::Find(const oIGameScene* a_pScene)
{
    if (!a_pScene)
        return nullptr;
    const _oCTKindOfTypeTester<oCCameraSceneContext, oIGameSceneContext> oTester;
    return static_cast<oCCameraSceneContext*>(a_pScene->FindContext(oTester));
}
