/*
 * Fades lens flares by how much of a sphere around their light passes the depth test. Render draws
 * one sphere per registered record inside an occlusion query and stores the query and an expected
 * sample count in one of the record's two slots. oReadLensFlareQuery turns a slot into a ratio and
 * scales the source's intensity by it. Both sides pick their slot from a frame number and the
 * last-frame flag, so they must agree on both. Reading also refreshes the position and enabled
 * flag that the next Render uses.
 */
#include "Engine/Render/Pipeline/oCQueryRenderLayer.h"

#include "Engine/Application/oCEngineSettings.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Module/oIRenderModule.h"
#include "Engine/Render/Pipeline/oCDeferredPbrLightsRenderLayer.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCLensRenderLayer.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oSDrawItem.h"
#include "Engine/Render/Pipeline/oSPassContext.h"
#include "Engine/Render/Pipeline/oSRenderState.h"
#include "Engine/Render/Pipeline/oSRenderViewContext.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"

#include <cmath>
#include <cstdlib>

oMETA_CLASS_DEFINE_CONCRETE(oCQueryRenderLayer, oCQueryRenderLayer::ClassId, oIRenderLayer, oEMetaRoute::Virtual)

namespace oFlareQueryImpl
{
// The point through the matrix as a row vector with w 1.
oCVec4 ProjectPoint(const oCMatrix4& a_rm4, const oCVec3& a_rv3)
{
    return a_rm4.TransformVec4(oCVec4(a_rv3.m_fX, a_rv3.m_fY, a_rv3.m_fZ, 1.0f));
}

// A finished query that has been read and is no longer linked is not pending, so DiscardPending
// leaves it alone.
bool IsPending(const oSOcclusionQuery& a_rQuery)
{
    return a_rQuery.m_uState == oSOcclusionQuery::Ended || a_rQuery.m_uState == oSOcclusionQuery::Running ||
           a_rQuery.IsLinked();
}
} // namespace oFlareQueryImpl

void oSLensFlareQuery::DiscardPending(oIRenderModule& a_rModule)
{
    for (oSLensFlareQuerySlot& rSlot : m_aSlots)
        if (oFlareQueryImpl::IsPending(rSlot.m_oQuery))
            a_rModule.ReleaseQuery(&rSlot.m_oQuery);
}

// With the last-frame scheme, frame 7 issues into slot 1 and reads slot 0, which frame 6 filled;
// frame 8 then reads slot 1.
std::uint32_t oLensFlareIssueSlot(std::uint32_t a_uFrame, bool a_bLastFrame)
{
    return a_bLastFrame ? a_uFrame & 1u : 0u;
}

std::uint32_t oLensFlareReadSlot(std::uint32_t a_uFrame, bool a_bLastFrame)
{
    // (n - 1) mod 2 without leaving the unsigned range at n = 0.
    return a_bLastFrame ? (a_uFrame + 1u) & 1u : 0u;
}

// A ratio of 0.4 gives (0.4 - 0.25) / 0.3 = 0.5. The negated first test also sends a ratio that is
// not a number to 0.
float oLensFlareVisibility(float a_fRatio)
{
    if (!(a_fRatio > 0.25f))
        return 0.0f;
    if (a_fRatio >= 0.55f)
        return 1.0f;
    return (a_fRatio - 0.25f) / 0.3f;
}

// A width of 1000 and a size of 0.02 give 20 pixels, and 400 x pi x 0.35 truncates to 439. The
// limits are tested in double because converting an out-of-range value to an unsigned integer is
// undefined.
std::uint32_t oLensFlareExpectedSamples(std::uint32_t a_uWidth, float a_fProjectedSize)
{
    const double dPixels = double(a_uWidth) * double(a_fProjectedSize);
    const double dSamples = dPixels * dPixels * 3.14159265358979323846 * 0.35;
    // Large or broken sizes (a sphere around the eye, positions that are
    // not numbers) stay within the count's range.
    if (!(dSamples >= 1.0))
        return 1u;
    if (dSamples >= 4294967295.0)
        return 0xFFFFFFFFu;
    return std::uint32_t(dSamples);
}

bool oIsLastFrameLensFlareQuery()
{
    return oCEngineSettings::Get().GetValues().m_bLastFrameLensFlareQuery;
}

void oReadLensFlareQuery(oSLensFlareQuery& a_rQuery, oSLensFlareSource& a_rSource, std::uint32_t a_uFrame,
                         bool a_bLastFrame)
{
    // Position and enabled flag are written before any return, so the record follows its source
    // even when no result can be used. The radius is left to the record's owner.
    a_rQuery.m_v3Position = a_rSource.m_v3Position;
    a_rQuery.m_bEnabled = a_rSource.m_fIntensity > 0.0f;
    oSLensFlareQuerySlot& rSlot = a_rQuery.m_aSlots[oLensFlareReadSlot(a_uFrame, a_bLastFrame)];
    oIRenderModule* pModule = oIRenderModule::GetInstance();
    if (!a_rQuery.m_bEnabled)
    {
        if (rSlot.m_oQuery.m_uState == oSOcclusionQuery::Ended && pModule != nullptr)
            pModule->ReleaseQuery(&rSlot.m_oQuery);
        return;
    }
    // Issued estimates are at least 1, so 0 means this slot has never received one. Leaving here
    // also protects the division below.
    if (rSlot.m_uExpected == 0)
    {
        a_rSource.m_fIntensity = 0.0f;
        return;
    }
    if (rSlot.m_oQuery.m_uState == oSOcclusionQuery::Ended && pModule != nullptr)
        pModule->GetQueryResult(&rSlot.m_oQuery);
    // Tested separately from the fetch, since the fetch may have just made the result ready.
    // Otherwise the slot's earlier ratio still applies, which starts at 0 and so keeps the flare
    // dark.
    if (rSlot.m_oQuery.m_uState == oSOcclusionQuery::Ready)
    {
        rSlot.m_uPassed = rSlot.m_oQuery.m_uResult;
        rSlot.m_fRatio = float(rSlot.m_uPassed) / float(rSlot.m_uExpected);
    }
    a_rSource.m_fIntensity *= oLensFlareVisibility(rSlot.m_fRatio);
}

// One icosahedron of size 1 serves all records; Render scales and places it through each record's
// world matrix.
oCQueryRenderLayer::oCQueryRenderLayer() : oIRenderLayer(LayerName)
{
    m_rMesh = oNewDynamicResource(oCMeshBuffer::GetLibrary(), 1);
    if (oCMeshBuffer* pBuffer = m_rMesh.Get())
    {
        pBuffer->Lock();
        pBuffer->MarkDirty();
        if (oSTriangleMesh* pMesh = pBuffer->GetMesh())
        {
            pMesh->Reset();
            pMesh->AddIcosahedron(1.0f);
        }
        pBuffer->Unlock();
    }
}

oCQueryRenderLayer::~oCQueryRenderLayer()
{
    m_rMesh.Release();
    m_vpQueries.Clear();
}

oIMetaClass* oCQueryRenderLayer::GetMetaClass() const
{
    return GetStaticMetaClass();
}

std::uint32_t oCQueryRenderLayer::GetClassHash() const
{
    return ClassId;
}

// Duplicates are kept: a record added twice is visited twice by Render and needs two removals. The
// pointer is not owned, so the record must be unregistered before it is destroyed.
void oCQueryRenderLayer::RegisterQuery(oSLensFlareQuery* a_pQuery)
{
    if (a_pQuery != nullptr)
        m_vpQueries.Add(a_pQuery);
}

bool oCQueryRenderLayer::UnregisterQuery(oSLensFlareQuery* a_pQuery)
{
    return a_pQuery != nullptr && m_vpQueries.Remove(a_pQuery);
}

void oCQueryRenderLayer::SetDepthSource(const oIRenderLayer* a_pLayer)
{
    m_pDepthSource = a_pLayer;
    FollowDepthSource();
}

// Sharing is repeated only when the depth texture or size differs. Without a source, or while the
// source has no target, the current target stays.
void oCQueryRenderLayer::FollowDepthSource()
{
    const oCRenderTarget* pSource = m_pDepthSource != nullptr ? m_pDepthSource->GetRenderTarget() : nullptr;
    if (pSource == nullptr)
        return;
    const oCRenderTarget* pOwn = GetRenderTarget();
    if (pOwn == nullptr || pOwn->GetDepthTexture() != pSource->GetDepthTexture() ||
        pOwn->GetSize().m_uX != pSource->GetSize().m_uX || pOwn->GetSize().m_uY != pSource->GetSize().m_uY)
        ShareRenderTarget(*m_pDepthSource);
}

void oCQueryRenderLayer::Render(oCRenderPipeline& a_rPipeline, oCGfxView& a_rView)
{
    FollowDepthSource();
    using namespace oFlareQueryImpl;
    oIRenderModule* pModule = oIRenderModule::GetInstance();
    const oCCamera* pCamera = m_pCamera != nullptr ? m_pCamera : oFindFlareCamera(a_rPipeline);
    // Leaves before the layer is begun, so BeginLayer and EndLayer stay paired.
    if (m_vpQueries.IsEmpty() || pCamera == nullptr || pModule == nullptr)
        return;
    const oCUInt2 oSize = a_rView.GetSize();
    oCMatrix4 m4View, m4Projection, m4ViewProjection;
    pCamera->GetWorldToViewMatrix(m4View);
    pCamera->GetProjection(oSize, m4Projection);
    // Used only for the size estimate; the draws take their matrices from the view context.
    m4ViewProjection.Multiply(m4Projection, m4View);
    oSRenderViewContext oContext;
    oContext.Build(m4View, m4Projection);
    oContext.m_iWidth = std::int32_t(oSize.m_uX < 0x7FFFFFFFu ? oSize.m_uX : 0x7FFFFFFFu);
    oContext.m_iHeight = std::int32_t(oSize.m_uY < 0x7FFFFFFFu ? oSize.m_uY : 0x7FFFFFFFu);
    oContext.m_bLightsEnabled = false;

    pModule->BindRenderTarget(GetRenderTarget());
    pModule->BeginLayer(this, &oContext);
    oSRenderState oState;
    oInitRenderState(oState);
    oState.m_uDepthFunction = 2;
    oState.m_bDepthWrite = false;
    oSBlendState oNoColor;
    // With colour and depth writes off, the spheres leave the image untouched and cannot hide one
    // another from later queries.
    for (oSBlendTarget& rTarget : oNoColor.m_aTargets)
        rTarget.m_bWriteColor = false;
    oSetBlendState(oState, oNoColor);
    pModule->ApplyRenderState(&oState);

    oCMaterial* pMaterial = pModule->m_pDefaultMaterial;
    oCShaderVariant* pVariant = oResolveLightVariant(pMaterial, false);
    oCMeshBuffer* pMesh = m_rMesh.Get();
    if (pVariant != nullptr && pMesh != nullptr)
    {
        pModule->UseShaderVariant(pVariant);
        oSPassContext oPass;
        oPass.m_pVariant = pVariant;
        pModule->BeginMaterial(pMaterial, &oPass);
        oCVec3 v3Right;
        pCamera->GetLeft(v3Right);
        v3Right = -v3Right;
        const std::uint32_t uSlot = oLensFlareIssueSlot(a_rPipeline.GetFrameCount(), oIsLastFrameLensFlareQuery());
        for (oSLensFlareQuery* pQuery : m_vpQueries)
        {
            oSLensFlareQuerySlot& rSlot = pQuery->m_aSlots[uSlot];
            // A result nobody fetched is dropped before the slot is reused. This comes before the
            // enabled test so that disabled records give theirs up too.
            if (rSlot.m_oQuery.m_uState == oSOcclusionQuery::Ended)
                pModule->ReleaseQuery(&rSlot.m_oQuery);
            if (!pQuery->m_bEnabled || !(pQuery->m_fRadius > 0.0f))
                continue;
            oSDrawItem oItem;
            oItem.m_pMaterial = pMaterial;
            oItem.m_pVariant = pVariant;
            oItem.m_pMeshBuffer = pMesh;
            oItem.m_bUnlit = true;
            oItem.m_m4World = oMakeLightVolumeMatrix(pQuery->m_fRadius, pQuery->m_v3Position);
            oItem.m_pViewContext = &oContext;
            // The query encloses this record's draw alone, so its count holds no samples from
            // other spheres.
            pModule->BeginQuery(&rSlot.m_oQuery, true);
            pModule->BeginObject(pMaterial, &oItem, &oContext, &oPass);
            pModule->DrawRenderItem(&oItem, nullptr, &oContext);
            pModule->EndObject(pMaterial, &oItem, &oPass);
            pModule->EndQuery(&rSlot.m_oQuery);

            const oCVec4 v4Centre = ProjectPoint(m4ViewProjection, pQuery->m_v3Position);
            // The division by w needs a value clear of zero, and the negated test also rejects one
            // that is not a number. The query is already ended here, so skipping only keeps the
            // slot's previous estimate.
            if (!(std::fabs(v4Centre.m_fW) > 1e-7f))
                continue;
            // The second point lies one radius to the camera's side, so its distance from the
            // centre after the division by w is the sphere's projected radius.
            const oCVec4 v4Side = ProjectPoint(m4ViewProjection, pQuery->m_v3Position + v3Right * pQuery->m_fRadius);
            const oCVec3 v3Centre(v4Centre.m_fX / v4Centre.m_fW, v4Centre.m_fY / v4Centre.m_fW,
                                  v4Centre.m_fZ / v4Centre.m_fW);
            const oCVec3 v3Side(v4Side.m_fX / v4Side.m_fW, v4Side.m_fY / v4Side.m_fW, v4Side.m_fZ / v4Side.m_fW);
            rSlot.m_uExpected = oLensFlareExpectedSamples(oSize.m_uX, (v3Side - v3Centre).Length());
        }
        pModule->EndMaterial(pMaterial);
        pModule->UnuseShaderVariant(pVariant);
    }
    pModule->EndLayer(this, &oContext);
}
