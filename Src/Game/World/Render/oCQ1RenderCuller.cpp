/*
 * Hands the engine's culler the occluders of the current scene's occlusion context, looked up on
 * each call, or a static empty list when there is none.
 */
#include "Game/World/Render/oCQ1RenderCuller.h"

#include "Engine/World/GameObjects/Periphery/oCOcclusionSceneContext.h"
#include "Game/World/oCQ1GameScene.h"

oMETA_CLASS_DEFINE_CONCRETE(oCQ1RenderCuller, oCQ1RenderCuller::ClassId, oIOccludersRenderCuller,
                            oEMetaRoute::Virtual)

const oCTVector<oCRenderOccluder*>& oCQ1RenderCuller::GetOccluders()
{
    static const oCTVector<oCRenderOccluder*> s_vNone;
    if (oCOcclusionSceneContext* pContext = oCOcclusionSceneContext::Find(oCQ1GameScene::GetCurrent()))
        return pContext->CollectOccluders();
    return s_vNone;
}
