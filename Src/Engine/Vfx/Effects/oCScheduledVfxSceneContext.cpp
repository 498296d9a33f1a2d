/*
 * Lets code holding a scene reach the effects attached in it, through an exact-class lookup among
 * the scene's contexts.
 */
#include "Engine/Vfx/Effects/oCScheduledVfxSceneContext.h"

#include "Engine/World/Scene/oIGameScene.h"

oMETA_CLASS_DEFINE_CONCRETE(oCScheduledVfxSceneContext, oCScheduledVfxSceneContext::ClassId, oIGameSceneContext,
                            oEMetaRoute::Virtual)

oCScheduledVfxSceneContext::~oCScheduledVfxSceneContext()
{
    // Each effect leaves the list before it is told to forget the context.
    while (m_oEffects.GetCount() != 0)
        oPopListNodeFront<0>(m_oEffects)->ForgetContext();
}

oCScheduledVfxSceneContext* oCScheduledVfxSceneContext::Find(oIGameScene* a_pScene)
{
    if (!a_pScene)
        return nullptr;
    return static_cast<oCScheduledVfxSceneContext*>(
        a_pScene->FindContext(_oCTSameTypeTester<oCScheduledVfxSceneContext, oIGameSceneContext>()));
}
