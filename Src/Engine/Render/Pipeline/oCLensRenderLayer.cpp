/*
 * Groups lens quads by material, texture and flag, and turns each group into one dynamic mesh and
 * one draw call per frame. A quad enters through AddQuad, which files it in a matching bucket.
 * Later key changes come back through RefreshQuad, and a bucket goes away with its last quad.
 * Render picks a camera, builds the view-projection and hands each bucket to RenderBucket, where
 * the quads append their own geometry. Quad and bucket point at each other without owning each
 * other, so the links must be cleared on whichever side goes first.
 */
#include "Engine/Render/Pipeline/oCLensRenderLayer.h"

#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Module/oIRenderModule.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oCViewRenderLayer.h"
#include "Engine/Render/Pipeline/oSDrawItem.h"
#include "Engine/Render/Pipeline/oSPassContext.h"
#include "Engine/Render/Pipeline/oSRenderState.h"
#include "Engine/Render/Pipeline/oSRenderViewContext.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Render/Resources/Shaders/oCShader.h"
#include "Engine/Render/Resources/Shaders/oCShaderVariant.h"
#include "Engine/Render/Resources/Shaders/oSShaderVariantKey.h"
#include "Engine/Render/Resources/Shaders/oShaderTextureParams.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"

oMETA_CLASS_DEFINE_CONCRETE(oCLensRenderLayer, oCLensRenderLayer::ClassId, oCDependantRenderLayer,
                            oEMetaRoute::Virtual)

// --- buckets and quads

oSLensRenderBucket::~oSLensRenderBucket()
{
    m_rMesh.Release();
    // Clearing the set ends the life of its texture parameter, so the borrowed m_pTextureParam is
    // nulled with it.
    m_oParams.Clear();
    m_pTextureParam = nullptr;
    m_rTexture.Release();
    m_rMaterial.Release();
}

// The layer and bucket pointers are not copied and keep their null initialisers, so the copy draws
// nothing until it is passed to AddQuad.
oILensRenderQuad::oILensRenderQuad(const oILensRenderQuad& a_rOther)
    : oCTNodeListNode<oILensRenderQuad, 0>(a_rOther)
{
    m_rMaterial.Assign(a_rOther.m_rMaterial.Get());
    m_rTexture.Assign(a_rOther.m_rTexture.Get());
}

oILensRenderQuad::~oILensRenderQuad()
{
    // The bucket's list holds a plain pointer to this quad, so it must be unlinked before its
    // storage goes. If the layer was destroyed first, its destructor has already nulled m_pLayer
    // and this step is skipped.
    if (m_pLayer != nullptr)
        m_pLayer->RemoveQuad(this);
    m_rTexture.Release();
    m_rMaterial.Release();
}

// Changing both keys here moves the quad once. SetMaterial followed by SetTexture moves it twice
// and may create and destroy a bucket for the intermediate pair.
void oILensRenderQuad::SetMaterialAndTexture(oCMaterial* a_pMaterial, oCTexture* a_pTexture)
{
    m_rMaterial.Assign(a_pMaterial);
    m_rTexture.Assign(a_pTexture);
    // The new keys must be stored before this call, because RefreshQuad reads them back from the
    // quad to find its bucket.
    if (m_pLayer != nullptr)
        m_pLayer->RefreshQuad(this);
}

void oILensRenderQuad::SetMaterial(oCMaterial* a_pMaterial)
{
    SetMaterialAndTexture(a_pMaterial, m_rTexture.Get());
}

void oILensRenderQuad::SetTexture(oCTexture* a_pTexture)
{
    SetMaterialAndTexture(m_rMaterial.Get(), a_pTexture);
}

// --- the layer

oCCamera* oFindFlareCamera(const oCRenderPipeline& a_rPipeline)
{
    // The search ends at the first view layer even when that layer's camera is null; later view
    // layers are not tried.
    for (std::uint32_t i = 0; i < a_rPipeline.GetLayerCount(); ++i)
        if (const oCViewRenderLayer* pView = dynamic_cast<const oCViewRenderLayer*>(a_rPipeline.GetLayer(i)))
            return pView->GetCamera();
    return nullptr;
}

oCLensRenderLayer::oCLensRenderLayer() : oCDependantRenderLayer(DefaultName)
{
    SetName(LayerName);
}

oCLensRenderLayer::~oCLensRenderLayer()
{
    // The quads belong to their owners: they leave the layer with their
    // links cleared, so neither they nor their owners touch it again.
    oCTNodeList<oSLensRenderBucket, 0>& rList = m_oBuckets.m_oList;
    while (!rList.IsEmpty())
    {
        oSLensRenderBucket* pBucket = rList.GetFirst();
        // RemoveQuad cannot be used in this loop: it destroys the bucket along with its last quad,
        // and the loop condition would then read a freed bucket.
        while (!pBucket->m_lQuads.IsEmpty())
        {
            oILensRenderQuad* pQuad = pBucket->m_lQuads.GetFirst();
            oUnlinkListNode<0>(pBucket->m_lQuads, pQuad);
            pQuad->m_pLayer = nullptr;
            pQuad->m_pBucket = nullptr;
        }
        DestroyBucket(pBucket);
    }
    m_rInputTexture.Release();
}

oIMetaClass* oCLensRenderLayer::GetMetaClass() const
{
    return GetStaticMetaClass();
}

std::uint32_t oCLensRenderLayer::GetClassHash() const
{
    return ClassId;
}

std::uint64_t oCLensRenderLayer::BucketVariantKey()
{
    const std::uint64_t uQuality = oSShaderVariantKey::GetDefault().Get(oEShaderVariantField::ShadowQuality) & 7u;
    // With a shadow quality of 2, the value is 0xD0002 before the shift and 0xD00020 after it. The
    // mask keeps the quality within its three bits, so it cannot spill into the fixed ones.
    return (uQuality | 0xD0000u) << 4;
}

// The flag is not compared, so when two buckets differ only in their flag, the more recently
// created one is returned.
oSLensRenderBucket* oCLensRenderLayer::FindBucket(oCMaterial* a_pMaterial, oCTexture* a_pTexture) const
{
    for (oSLensRenderBucket* pBucket : m_oBuckets.m_oList)
        if (pBucket->m_rMaterial.Get() == a_pMaterial && pBucket->m_rTexture.Get() == a_pTexture)
            return pBucket;
    return nullptr;
}

// Null is an ordinary key value here: a quad without a material still gets a bucket, which
// RenderBucket fills but does not draw.
oSLensRenderBucket* oCLensRenderLayer::FindOrCreateBucket(oCMaterial* a_pMaterial, oCTexture* a_pTexture,
                                                          std::uint8_t a_u8Flag)
{
    for (oSLensRenderBucket* pBucket : m_oBuckets.m_oList)
        if (pBucket->m_rMaterial.Get() == a_pMaterial && pBucket->m_rTexture.Get() == a_pTexture &&
            pBucket->m_u8Flag == a_u8Flag)
            return pBucket;
    static const oCHashId s_oTextureName("u_texture");
    oSLensRenderBucket* pBucket = m_oBuckets.NewNode();
    oPushListNodeFront<0>(m_oBuckets.m_oList, pBucket);
    pBucket->m_rMaterial.Assign(a_pMaterial);
    pBucket->m_rTexture.Assign(a_pTexture);
    pBucket->m_u8Flag = a_u8Flag;
    // The parameter is added once per bucket. RenderBucket only sets its value afterwards, so the
    // set does not grow from frame to frame.
    pBucket->m_pTextureParam = pBucket->m_oParams.AddTextureParam(s_oTextureName);
    return pBucket;
}

void oCLensRenderLayer::DestroyBucket(oSLensRenderBucket* a_pBucket)
{
    oUnlinkListNode<0>(m_oBuckets.m_oList, a_pBucket);
    m_oBuckets.DeleteNode(a_pBucket);
}

void oCLensRenderLayer::AddQuad(oILensRenderQuad* a_pQuad, std::uint8_t a_u8Flag)
{
    if (a_pQuad == nullptr)
        return;
    // This also applies when the quad is already in this layer, so adding it again can change its
    // flag and makes it the newest of its bucket. It has to happen before the bucket lookup, since
    // removing the quad may destroy the very bucket the lookup would return.
    if (a_pQuad->m_pLayer != nullptr)
        a_pQuad->m_pLayer->RemoveQuad(a_pQuad);
    oSLensRenderBucket* pBucket = FindOrCreateBucket(a_pQuad->GetMaterial(), a_pQuad->GetTexture(), a_u8Flag);
    oPushListNodeFront<0>(pBucket->m_lQuads, a_pQuad);
    a_pQuad->m_pLayer = this;
    a_pQuad->m_pBucket = pBucket;
}

// If the bucket is destroyed, the quad's m_pBucket is left dangling, so callers must overwrite it
// at once: RemoveQuad with null, RefreshQuad with the new bucket.
void oCLensRenderLayer::UnlinkFromBucket(oILensRenderQuad* a_pQuad)
{
    oSLensRenderBucket* pBucket = a_pQuad->m_pBucket;
    if (pBucket == nullptr)
        return;
    if (a_pQuad->IsLinked())
        oUnlinkListNode<0>(pBucket->m_lQuads, a_pQuad);
    if (pBucket->m_lQuads.IsEmpty())
        DestroyBucket(pBucket);
}

void oCLensRenderLayer::RemoveQuad(oILensRenderQuad* a_pQuad)
{
    if (a_pQuad == nullptr || a_pQuad->m_pLayer != this)
        return;
    UnlinkFromBucket(a_pQuad);
    a_pQuad->m_pLayer = nullptr;
    a_pQuad->m_pBucket = nullptr;
}

void oCLensRenderLayer::RefreshQuad(oILensRenderQuad* a_pQuad)
{
    if (a_pQuad == nullptr || a_pQuad->m_pLayer != this || a_pQuad->m_pBucket == nullptr)
        return;
    oSLensRenderBucket* pOld = a_pQuad->m_pBucket;
    // The target is found while the old bucket still exists, because the flag is read from it and
    // unlinking may destroy it. The target itself cannot be destroyed by that unlinking, as it is
    // a different bucket by then.
    oSLensRenderBucket* pNew = FindOrCreateBucket(a_pQuad->GetMaterial(), a_pQuad->GetTexture(), pOld->m_u8Flag);
    if (pNew == pOld)
        return;
    UnlinkFromBucket(a_pQuad);
    oPushListNodeFront<0>(pNew->m_lQuads, a_pQuad);
    a_pQuad->m_pBucket = pNew;
}

void oCLensRenderLayer::SetInputTexture(oCTexture* a_pTexture)
{
    m_rInputTexture.Assign(a_pTexture);
}

void oCLensRenderLayer::Render(oCRenderPipeline& a_rPipeline, oCGfxView& a_rView)
{
    // Reset before the early return, so a frame that draws nothing reports zero instead of the
    // previous count.
    m_uDrawn = 0;
    oIRenderModule* pModule = oIRenderModule::GetInstance();
    if (m_oBuckets.m_oList.IsEmpty() || pModule == nullptr)
        return;
    const oCUInt2 oSize = a_rView.GetSize();
    // A 1920 by 1080 view gives about 1.78; a view of zero height gives 1 instead of dividing by
    // zero.
    const float fAspect = oSize.m_uY != 0 ? float(oSize.m_uX) / float(oSize.m_uY) : 1.0f;
    oSRenderViewContext oContext;
    // Sizes are unsigned but the context is signed, so they are capped at the largest positive
    // value before the cast.
    oContext.m_iWidth = std::int32_t(oSize.m_uX < 0x7FFFFFFFu ? oSize.m_uX : 0x7FFFFFFFu);
    oContext.m_iHeight = std::int32_t(oSize.m_uY < 0x7FFFFFFFu ? oSize.m_uY : 0x7FFFFFFFu);
    oContext.m_bLightsEnabled = false;
    // BeginLayer and EndLayer stay paired even when no usable camera is found; only the drawing
    // between them is skipped.
    pModule->BeginLayer(this, &oContext);
    const oCCamera* pCamera = m_pCamera != nullptr ? m_pCamera : oFindFlareCamera(a_rPipeline);
    if (pCamera != nullptr && !pCamera->m_bOrthographic)
    {
        oCMatrix4 m4View, m4Projection, m4ViewProjection;
        pCamera->GetWorldToViewMatrix(m4View);
        pCamera->GetProjection(oSize, m4Projection);
        m4ViewProjection.Multiply(m4Projection, m4View);
        // Newest bucket first.
        for (oSLensRenderBucket* pBucket : m_oBuckets.m_oList)
            RenderBucket(*pBucket, m4ViewProjection, *pCamera, fAspect);
    }
    pModule->EndLayer(this, &oContext);
}

void oCLensRenderLayer::RenderBucket(oSLensRenderBucket& a_rBucket, const oCMatrix4& a_rm4ViewProjection,
                                     const oCCamera& a_rCamera, float a_fAspect)
{
    // The mesh buffer is created the first time the bucket is rendered and then reused, with its
    // contents rebuilt each time.
    if (!a_rBucket.m_rMesh)
        a_rBucket.m_rMesh = oNewDynamicResource(oCMeshBuffer::GetLibrary(), 1);
    oCMeshBuffer* pBuffer = a_rBucket.m_rMesh.Get();
    if (pBuffer == nullptr)
        return;
    pBuffer->Lock();
    pBuffer->MarkDirty();
    oSTriangleMesh* pMesh = pBuffer->GetMesh();
    // Without this, the quads would be appended after those of the previous frame.
    pMesh->Clear();
    // Newest quad first; a quad never leaves its bucket while it appends.
    for (oILensRenderQuad* pQuad : a_rBucket.m_lQuads)
        pQuad->AppendQuads(*pMesh, a_rm4ViewProjection, a_rCamera, a_fAspect, m_rInputTexture.Get(),
                           a_rBucket.m_u8Flag);
    pBuffer->Unlock();
    oCMaterial* pMaterial = a_rBucket.m_rMaterial.Get();
    // Quads may append nothing, in which case the bucket costs no shader or state change and is
    // not counted as drawn.
    if (pMesh->GetNbVertices() == 0 || pMaterial == nullptr)
        return;
    if (a_rBucket.m_pTextureParam != nullptr)
        a_rBucket.m_pTextureParam->SetValue(a_rBucket.m_rTexture);
    oCShader* pShader = pMaterial->GetShader();
    bool bDeferred = false;
    oCShaderVariant* pVariant =
        pShader != nullptr ? pShader->GetVariant(oSShaderVariantKey(BucketVariantKey()), &bDeferred) : nullptr;
    // A deferred variant skips the bucket for this frame only; the next Render asks for it again.
    if (bDeferred || pVariant == nullptr || !pVariant->IsValid())
        return;
    oIRenderModule& rModule = *oIRenderModule::GetInstance();
    rModule.UseShaderVariant(pVariant);
    oSPassContext oPass;
    oPass.m_pVariant = pVariant;
    rModule.BeginMaterial(pMaterial, &oPass);
    if (!a_rBucket.m_oParams.IsEmpty())
        rModule.ApplyShaderParams(pVariant, &a_rBucket.m_oParams, oSShaderParamsContext());
    oSRenderState oState;
    // The defaults go in first, since the depth and blend settings below are changes made on top
    // of them.
    oInitRenderState(oState);
    oState.m_uDepthFunction = 0;
    oState.m_bDepthWrite = false;
    oSBlendState oBlend;
    oBlend.m_aTargets[0].m_uMode = 2;
    oSetBlendState(oState, oBlend);
    rModule.ApplyRenderState(&oState);
    oSDrawItem oItem;
    oItem.m_pMaterial = pMaterial;
    oItem.m_pVariant = pVariant;
    oItem.m_pMeshBuffer = pBuffer;
    oItem.m_bUnlit = true;
    rModule.DrawRenderItem(&oItem, nullptr, nullptr);
    // The material is ended before its variant is released, the reverse of the order in which they
    // were begun.
    rModule.EndMaterial(pMaterial);
    rModule.UnuseShaderVariant(pVariant);
    ++m_uDrawn;
}
