/*
 * Finds the scene's occlusion context and gathers the render records of the quad occluders listed
 * in it.
 */
#include "Engine/World/GameObjects/Periphery/oCOcclusionSceneContext.h"

#include "Engine/World/Scene/oIGameScene.h"
#include "Engine/World/GameObjects/Periphery/oCQuadOccluderGo.h"

oMETA_CLASS_DEFINE_CONCRETE(oCOcclusionSceneContext, oCOcclusionSceneContext::ClassId, oIGameSceneContext,
                            oEMetaRoute::Virtual)

oCOcclusionSceneContext::~oCOcclusionSceneContext()
{
    // The occluders outlive this context and would otherwise keep a pointer to it.
    for (oCQuadOccluderGo* pOccluder : m_vpOccluders)
        pOccluder->ForgetContext();
}

oCOcclusionSceneContext* oCOcclusionSceneContext::Find(oIGameScene* a_pScene)
{
    if (!a_pScene)
        return nullptr;
    // The cast needs no further check because the tester accepts exactly this class.
    return static_cast<oCOcclusionSceneContext*>(
        a_pScene->FindContext(_oCTSameTypeTester<oCOcclusionSceneContext, oIGameSceneContext>()));
}

const oCTVector<oCRenderOccluder*>& oCOcclusionSceneContext::CollectOccluders()
{
    // The returned list is this member, so the next call refills what an earlier caller still
    // holds.
    m_vpRecords.Clear();
    for (oCQuadOccluderGo* pOccluder : m_vpOccluders)
        m_vpRecords.Add(pOccluder->GetOccluder());
    return m_vpRecords;
}
