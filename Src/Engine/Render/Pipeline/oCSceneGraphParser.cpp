/*
 * Routes each offered primitive to the shadow layers and to render passes. HandlePrimitive offers
 * it to the shadow layers and then calls InsertIntoPass; InsertPrimitive leaves the shadow step
 * out. InsertIntoPass first asks FindPassForPrimitive for a fixed or named pass and otherwise
 * walks the material passes in the order AddPass gave them; both ways go through PassesViewTests
 * before an insert. Passes, layers and camera are held as plain pointers, so they must stay alive
 * while primitives are offered.
 */
#include "Engine/Render/Pipeline/oCSceneGraphParser.h"

#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Pipeline/oCMaterialRenderPass.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oCShadowRenderLayer.h"
#include "Engine/Render/Pipeline/oCViewRenderLayer.h"
#include "Engine/Render/Pipeline/oSForwardLight.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Materials/oCMaterialOverride.h"

oMETA_CLASS_DEFINE_CONCRETE(oCSceneGraphParser, oCSceneGraphParser::ClassId, oCNullClass, oEMetaRoute::Virtual)

bool oCSceneGraphParser::IsWithinDrawDistance(const oCVec3& a_rEye, const oCBox3& a_rBox, float a_fMaxDistance)
{
    // Within the grown box on every axis and within the distance of the
    // nearest point: the sphere of that radius around the eye reaches the box.
    return oSphereTouchesBox(a_rEye, a_fMaxDistance, a_rBox);
}

bool oCSceneGraphParser::ShareWithDependants(const oSDrawPrimitive& a_rPrimitive)
{
    if (!a_rPrimitive.m_bCastsShadows)
        return false;
    if (m_plShadowLayers != nullptr)
    {
        m_bDependantsBusy = true;
        for (oCShadowRenderLayer* pLayer : *m_plShadowLayers)
            pLayer->AddShadowCaster(a_rPrimitive);
        m_bDependantsBusy = false;
    }
    // True says only that the primitive casts shadows: it is returned even with no shadow layers
    // set, and the answers of AddShadowCaster are not looked at.
    return true;
}

bool oCSceneGraphParser::HandlePrimitive(const oSDrawPrimitive& a_rPrimitive)
{
    ++m_uOffered;
    // Comes before the view tests of InsertIntoPass, because a caster outside the camera's view
    // can still throw its shadow into it.
    ShareWithDependants(a_rPrimitive);
    return InsertIntoPass(a_rPrimitive, false);
}

bool oCSceneGraphParser::InsertPrimitive(const oSDrawPrimitive& a_rPrimitive)
{
    ++m_uOffered;
    return InsertIntoPass(a_rPrimitive, true);
}

void oCSceneGraphParser::OnInsertionPhasesDone()
{
    oReplayDeferredInserts();
}

void oCSceneGraphParser::AddPass(oCRenderPass* a_pPass, bool a_bAtFront)
{
    if (a_pPass == nullptr)
        return;
    if (m_pLayerFilter != nullptr && a_pPass->GetLayer() != m_pLayerFilter)
        m_pLayerFilter = nullptr;
    if (a_bAtFront)
        *m_vpMaterialPasses.InsertSpace(0, 1) = a_pPass;
    else
        m_vpMaterialPasses.Add(a_pPass);
}

oCRenderPass* oCSceneGraphParser::FindPassForPrimitive(const oSDrawPrimitive& a_rPrimitive) const
{
    if (a_rPrimitive.m_pOverride != nullptr && a_rPrimitive.m_pOverride->m_pRenderPass != nullptr)
        return a_rPrimitive.m_pOverride->m_pRenderPass;
    oCMaterial* pMaterial = a_rPrimitive.m_pMaterial;
    if (pMaterial == nullptr || pMaterial->m_sRenderPass.IsEmpty())
        return nullptr;
    // A lookup that gives null is not remembered, so the name is searched again for the next
    // primitive of this material.
    if (pMaterial->m_pRenderPass == nullptr && m_pPipeline != nullptr)
        pMaterial->m_pRenderPass = m_pPipeline->FindPass(oSStringRef(pMaterial->m_sRenderPass));
    return pMaterial->m_pRenderPass;
}

bool oCSceneGraphParser::PassesViewTests(const oCRenderPass& a_rPass, const oSDrawPrimitive& a_rPrimitive) const
{
    const oCBox3* pBounds = a_rPrimitive.m_pBounds;
    // Without bounds neither test can be made, so the primitive counts as visible.
    if (pBounds == nullptr)
        return true;
    if (m_pCamera != nullptr && !IsWithinDrawDistance(m_pCamera->m_v3Position, *pBounds, a_rPrimitive.m_fMaxDistance))
        return false;
    const oCViewRenderLayer* pLayer = a_rPass.GetLayer();
    const oIRenderCuller* pCuller = pLayer != nullptr ? pLayer->GetCuller() : nullptr;
    return pCuller == nullptr || !pCuller->IsBoxCulled(*pBounds);
}

bool oCSceneGraphParser::InsertIntoPass(const oSDrawPrimitive& a_rPrimitive, bool a_bRefuseDisabledLayer)
{
    // A fixed or named pass is final: its Accept is not asked here, and a refusal below does not
    // fall back to the material passes.
    if (oCRenderPass* pPass = FindPassForPrimitive(a_rPrimitive))
    {
        if (m_pLayerFilter != nullptr && pPass->GetLayer() != m_pLayerFilter)
            return false;
        if (a_bRefuseDisabledLayer && pPass->GetLayer() != nullptr && !pPass->GetLayer()->m_bEnabled)
            return false;
        if (!PassesViewTests(*pPass, a_rPrimitive))
            return false;
        pPass->Insert(a_rPrimitive, 0, nullptr);
        return true;
    }
    bool bTaken = false;
    // With A (not exclusive), B (exclusive) and C all accepting and visible, the primitive goes
    // into A and B, and C is never asked.
    for (oCRenderPass* pPass : m_vpMaterialPasses)
    {
        if (!pPass->Accept(a_rPrimitive))
            continue;
        if (!PassesViewTests(*pPass, a_rPrimitive))
            return false;
        pPass->Insert(a_rPrimitive, 0, nullptr);
        if (pPass->m_bExclusive)
            return true;
        bTaken = true;
    }
    return bTaken;
}
