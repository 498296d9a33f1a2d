/*
 * Adds the scene's lights up in a floating-point target, using a depth texture it is given. Render
 * copies the camera, fills one oSFrame, lets GatherLights filter and sort the lights into one list
 * per kind, and passes these to DrawLightList. That splits a list into groups sharing a material,
 * drawn either as tiled batches (omni lights) or light by light through DrawLight, as a mesh
 * around the lit space or as a full-screen quad. The module's state is shared by all of this: a
 * group's program must be closed with EndGroup before another is opened.
 */
#include "Engine/Render/Pipeline/oCDeferredPbrLightsRenderLayer.h"

#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Module/oIRenderModule.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oCViewRenderLayer.h"
#include "Engine/Render/Pipeline/oLightTypeMaterials.h"
#include "Engine/Render/Pipeline/oSDrawItem.h"
#include "Engine/Render/Pipeline/oSPassContext.h"
#include "Engine/Render/Pipeline/oSRenderState.h"
#include "Engine/Render/Pipeline/oSRenderViewContext.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Render/Resources/Shaders/oCShader.h"
#include "Engine/Render/Resources/Shaders/oCShaderVariant.h"
#include "Engine/Render/Resources/Shaders/oSShaderVariantKey.h"
#include "Engine/Render/Resources/Textures/oCRenderTarget.h"
#include "Engine/Scene/oC3dLights.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oIRenderCuller.h"
#include "Kernel/Math/oPlaneSetBoxTest.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

oMETA_CLASS_DEFINE_CONCRETE(oCDeferredPbrLightsRenderLayer, oCDeferredPbrLightsRenderLayer::ClassId,
                            oCDependantRenderLayer, oEMetaRoute::Virtual)

// What one Render hands its list drawing: the matrices, the two view
// contexts, the render state and the camera copy.
struct oCDeferredPbrLightsRenderLayer::oSFrame
{
    oCCamera m_oCamera;
    oCMatrix4 m_m4View;
    // Row 3 is the eye's position in the world, handed to the light-type materials; identity when
    // the view can't be inverted.
    oCMatrix4 m_m4InverseView;
    oCMatrix4 m_m4InverseViewProjection;
    oCMatrix4 m_m4ViewProjection;
    std::int32_t m_iWidth = 0;
    std::int32_t m_iHeight = 0;
    oSRenderViewContext m_oVolumeContext;
    oSRenderViewContext m_oScreenContext;
    oSRenderState m_oState;
    std::uint32_t m_uAttachments = 0;
    oCVec3 m_v3Eye;
    oCVec3 m_v3Forward;
};

namespace oDeferredPbrImpl
{
// A dynamic mesh buffer filled by the builder, its normals computed.
template <class F>
void MakeVolume(oCTResourcePtr<oCMeshBuffer>& a_rOut, F&& a_Fill)
{
    // If no buffer can be made, a_rOut is left null and its users have to cope: InnerRadiusOf then
    // answers 1, and DrawLight tests m_rCone before using it.
    a_rOut = oNewDynamicResource(oCMeshBuffer::GetLibrary(), 1);
    oCMeshBuffer* pBuffer = a_rOut.Get();
    if (pBuffer == nullptr)
        return;
    pBuffer->Lock();
    pBuffer->MarkDirty();
    if (oSTriangleMesh* pMesh = pBuffer->GetMesh())
    {
        pMesh->Reset();
        a_Fill(*pMesh);
        pMesh->ComputeNormals();
    }
    pBuffer->Unlock();
}

// The blend state with mode a_uMode on the first a_uCount attachments;
// with a_bFirstOnly the others are not written.
void SetAdditive(oSRenderState& a_rState, std::uint32_t a_uCount, std::uint32_t a_uMode, bool a_bFirstOnly = false)
{
    oSBlendState oBlend;
    for (std::uint32_t i = 0; i < a_uCount && i < 4; ++i)
    {
        oBlend.m_aTargets[i].m_uMode = a_uMode;
        // With two attachments and a_bFirstOnly, both get the mode but only attachment 0 is
        // written; slots from a_uCount on keep the blend state's defaults.
        oBlend.m_aTargets[i].m_bWriteColor = i == 0 || !a_bFirstOnly;
    }
    oSetBlendState(a_rState, oBlend);
}

} // namespace oDeferredPbrImpl

// Looks up the program for a light and answers null whenever it can't be used now: no material, no
// shader, a variant the shader reports as deferred, or an invalid one. Callers must check for
// null: UseProgram then refuses the light, and DrawOmniBatches declines the batch.
oCShaderVariant* oResolveLightVariant(oCMaterial* a_pMaterial, bool a_bScreen, std::uint32_t a_uProgramFlags)
{
    oCShader* pShader = a_pMaterial != nullptr ? a_pMaterial->GetShader() : nullptr;
    if (pShader == nullptr)
        return nullptr;
    oSShaderVariantKey oKey;
    oKey.Set(oEShaderVariantField::LightCount, 6);
    if (a_bScreen)
        oKey.Set(oEShaderVariantField::NoVertexTransform, 1);
    static constexpr oEShaderVariantField s_aeFlags[oILightTypeMaterial::ProgramFlagCount] = {
        oEShaderVariantField::UserFlags0, oEShaderVariantField::UserFlags1, oEShaderVariantField::UserFlags2,
        oEShaderVariantField::UserFlags3};
    // Bit i of the flags selects the i-th field: flags 5 (binary 101) set UserFlags0 and
    // UserFlags2.
    for (std::uint32_t i = 0; i < oILightTypeMaterial::ProgramFlagCount; ++i)
        if (a_uProgramFlags & (1u << i))
            oKey.Set(s_aeFlags[i], 1);
    bool bDeferred = false;
    oCShaderVariant* pVariant = pShader->GetVariant(oKey, &bDeferred);
    return !bDeferred && pVariant != nullptr && pVariant->IsValid() ? pVariant : nullptr;
}

// A uniform scale with the translation in row 3, for vertices multiplied as row vectors. Scale 5
// at (1, 2, 3) takes the unit sphere's point (0, 0, 1) to (1, 2, 8).
oCMatrix4 oMakeLightVolumeMatrix(float a_fScale, const oCVec3& a_rPosition)
{
    oCMatrix4 m4World;
    m4World.At(0, 0) = a_fScale;
    m4World.At(1, 1) = a_fScale;
    m4World.At(2, 2) = a_fScale;
    m4World.SetRow(3, a_rPosition);
    return m4World;
}

void oMakeLightVolumeSphere(oCTResourcePtr<oCMeshBuffer>& a_rOut)
{
    oDeferredPbrImpl::MakeVolume(a_rOut, [](oSTriangleMesh& a_rMesh) { a_rMesh.SetSphere(1.0f); });
}

namespace oDeferredPbrImpl
{

// The world box of a bounded directional light.
oCBox3 WorldBoxOf(const oC3dDirectionalLight& a_rLight)
{
    oCBox3 b3World;
    b3World.Transform(a_rLight.GetShadowBox(), a_rLight.GetWorldTransform());
    return b3World;
}

// The smallest distance from the origin to the plane of a triangle of the
// mesh (1 when there is none): the radius of the sphere the mesh encloses.
float InnerRadiusOf(oCMeshBuffer* a_pBuffer)
{
    const oSTriangleMesh* pMesh = a_pBuffer != nullptr ? a_pBuffer->GetMesh() : nullptr;
    if (pMesh == nullptr || pMesh->GetNbTriangles() == 0)
        return 1.0f;
    float fInner = 1e30f;
    for (const oSTriangle& rTriangle : pMesh->m_vTriangles)
    {
        const oCVec3& rA = pMesh->m_vVertices[rTriangle.m_au32[0]].m_v3Position;
        const oCVec3& rB = pMesh->m_vVertices[rTriangle.m_au32[1]].m_v3Position;
        const oCVec3& rC = pMesh->m_vVertices[rTriangle.m_au32[2]].m_v3Position;
        oCVec3 v3Normal = oCVec3::Cross(rB - rA, rC - rA);
        if (v3Normal.SquaredLength() < 1e-12f)
            continue;
        v3Normal.Normalize();
        // The distance from the origin to a plane with unit normal n through A is |n . A|; facets
        // cut inside the sphere, so on a unit sphere it comes out a little under 1.
        const float fDistance = std::fabs(oCVec3::Dot(v3Normal, rA));
        if (fDistance < fInner)
            fInner = fDistance;
    }
    // 1e30 is still there when each triangle was degenerate, and a tiny value would blow up the
    // caller's 1 / radius; both fall back to 1, which means no enlargement.
    return fInner > 1e-3f && fInner < 1e30f ? fInner : 1.0f;
}

// The unit cone of the spot volumes: 16 sides around the circle of radius 1
// at z 1 (their corners on the circle of radius 1 / cos(pi / 16), so that
// the sides touch the circle), apex at the origin, the base closed; wound
// as the sphere is, each triangle counter-clockwise seen from outside.
void FillUnitCone(oSTriangleMesh& a_rMesh)
{
    constexpr std::uint32_t kuSides = 16;
    const float fCorner = 1.0f / std::cos(3.14159265f / float(kuSides));
    const std::uint32_t uApex = a_rMesh.GetNbVertices();
    // Apex, base centre, then the 16 corners; without the vertices no triangle is added, since its
    // indices would point at nothing.
    oSVertex* pVertices = a_rMesh.AppendVertices(kuSides + 2);
    if (pVertices == nullptr)
        return;
    pVertices[0].m_v3Position = oCVec3(0.0f, 0.0f, 0.0f);
    pVertices[1].m_v3Position = oCVec3(0.0f, 0.0f, 1.0f);
    for (std::uint32_t i = 0; i < kuSides; ++i)
    {
        const float fAngle = float(i) * (6.2831853f / float(kuSides));
        pVertices[2 + i].m_v3Position = oCVec3(fCorner * std::cos(fAngle), fCorner * std::sin(fAngle), 1.0f);
    }
    for (oSVertex* pVertex = pVertices; pVertex != pVertices + kuSides + 2; ++pVertex)
        pVertex->m_cColor = oCColor(1.0f, 1.0f, 1.0f, 1.0f);
    for (std::uint32_t i = 0; i < kuSides; ++i)
    {
        const std::uint32_t uRing = uApex + 2 + i, uNext = uApex + 2 + (i + 1) % kuSides;
        // One triangle for the slope and one for the base; the ring corners are taken in opposite
        // order because the two faces look in opposite directions along z.
        a_rMesh.m_vTriangles.Add(oSTriangle{{uApex, uNext, uRing}});
        a_rMesh.m_vTriangles.Add(oSTriangle{{uApex + 1, uRing, uNext}});
    }
}

// Unit vectors completing the unit axis to a right-handed basis.
void CompleteBasis(const oCVec3& a_v3Axis, oCVec3& a_rv3X, oCVec3& a_rv3Y)
{
    // The helper must not be nearly parallel to the axis, or the cross product shrinks to nothing:
    // Y serves until |axis.y| reaches 0.9, then X. For the axis (0, 0, 1) the result is X = (1, 0,
    // 0) and Y = (0, 1, 0). The basis has to be right-handed, as a mirrored one would turn the
    // cone's triangles inside out.
    const oCVec3 v3Helper = std::fabs(a_v3Axis.m_fY) < 0.9f ? oCVec3(0.0f, 1.0f, 0.0f) : oCVec3(1.0f, 0.0f, 0.0f);
    a_rv3X = oCVec3::Cross(v3Helper, a_v3Axis);
    a_rv3X.Normalize();
    a_rv3Y = oCVec3::Cross(a_v3Axis, a_rv3X);
}

// The mask is compared by value, not by bit: 2 and 3 pass, 6 does not. A light whose diffuse
// intensity is 0 is dropped here, even if it has an ambient intensity.
bool PassesLightFilter(const oC3dLightBase& a_rLight)
{
    return (a_rLight.m_uPipelineMask == 2 || a_rLight.m_uPipelineMask == 3) && a_rLight.IsInScene() &&
           a_rLight.m_fDiffuseIntensity != 0.0f;
}
} // namespace oDeferredPbrImpl

oCDeferredPbrLightsRenderLayer::oCDeferredPbrLightsRenderLayer(const char* a_pName) : oCDependantRenderLayer(a_pName)
{
    oMakeLightVolumeSphere(m_rSphere);
    oDeferredPbrImpl::MakeVolume(m_rBox, [](oSTriangleMesh& a_rMesh) {
        a_rMesh.AddBox(oCVec3(-0.5f, -0.5f, 0.0f), oCVec3(0.5f, 0.5f, 1.0f), oCColor(1.0f, 1.0f, 1.0f, 1.0f));
    });
    oDeferredPbrImpl::MakeVolume(m_rCone, [](oSTriangleMesh& a_rMesh) { oDeferredPbrImpl::FillUnitCone(a_rMesh); });
    // Needs the filled sphere, hence after it. If the nearest facet lies 0.98 from the centre the
    // scale is about 1.02, which pushes that facet out to the true radius.
    m_fSphereScale = 1.0f / oDeferredPbrImpl::InnerRadiusOf(m_rSphere.Get());
    // Position in this array is the kind's number, so the order has to follow the Kind constants.
    oILightTypeMaterial* apDefaults[KindCount] = {new oCGenPbrAmbLightTypeMaterial(), new oCGenPbrDirLightTypeMaterial(),
                                                  new oCGenPbrSpotLightTypeMaterial(), new oCGenPbrOmniLightTypeMaterial()};
    for (std::uint32_t i = 0; i < KindCount; ++i)
    {
        apDefaults[i]->SetupProgram();
        // The first entry of each list is the kind's default, which GetMaterialFor falls back on;
        // the layer owns what the lists hold.
        m_avpMaterials[i].Add(apDefaults[i]);
    }
}

oCDeferredPbrLightsRenderLayer::~oCDeferredPbrLightsRenderLayer()
{
    for (oCTVector<oILightTypeMaterial*>& rvpList : m_avpMaterials)
    {
        for (oILightTypeMaterial* pMaterial : rvpList)
            delete pMaterial;
        rvpList.Clear();
    }
    delete m_pLightCuller;
}

oIMetaClass* oCDeferredPbrLightsRenderLayer::GetMetaClass() const
{
    return GetStaticMetaClass();
}

std::uint32_t oCDeferredPbrLightsRenderLayer::GetClassHash() const
{
    return ClassId;
}

// Takes ownership and deletes the culler held before. Setting the same one again does nothing, as
// it would otherwise be deleted while still in use; null turns the culler's tests off.
void oCDeferredPbrLightsRenderLayer::SetLightCuller(oIRenderCuller* a_pCuller)
{
    if (a_pCuller == m_pLightCuller)
        return;
    delete m_pLightCuller;
    m_pLightCuller = a_pCuller;
}

// Replaces entry 0 of the kind's list and deletes the material that was there, so pointers to the
// old default are dead afterwards. The layer owns the new one. A kind that isn't directional, spot
// or omni lands in the ambient list, unlike AddMaterial, where the directional list takes the
// strays.
oILightTypeMaterial* oCDeferredPbrLightsRenderLayer::SetDefaultMaterial(oILightTypeMaterial* a_pMaterial,
                                                                        std::uint32_t a_uKind)
{
    const std::uint32_t uList = a_uKind == KindDirectional || a_uKind == KindSpot || a_uKind == KindOmni ? a_uKind
                                                                                                        : KindAmbient;
    oCTVector<oILightTypeMaterial*>& rvpList = m_avpMaterials[uList];
    if (rvpList.IsEmpty())
        rvpList.Add(a_pMaterial);
    else
    {
        delete rvpList[0];
        rvpList[0] = a_pMaterial;
    }
    return a_pMaterial;
}

// Appends, so the material's place in the list is the index a light has to carry in
// m_u8MaterialIndex: the first one added behind the default gets 1. Ownership passes to the layer.
void oCDeferredPbrLightsRenderLayer::AddMaterial(oILightTypeMaterial* a_pMaterial, std::uint32_t a_uKind)
{
    const std::uint32_t uList = a_uKind == KindAmbient || a_uKind == KindSpot || a_uKind == KindOmni ? a_uKind
                                                                                                    : KindDirectional;
    m_avpMaterials[uList].Add(a_pMaterial);
}

// An unknown kind is read as ambient, and an index past the end as the default: index 5 in a list
// of two gives entry 0. An empty list gives null, and DrawLightList then counts the lights as
// skipped.
oILightTypeMaterial* oCDeferredPbrLightsRenderLayer::GetMaterialFor(const oSLightRecord& a_rRecord) const
{
    const std::uint32_t uKind = a_rRecord.m_iKind >= 0 && a_rRecord.m_iKind < std::int32_t(KindCount)
                                    ? std::uint32_t(a_rRecord.m_iKind)
                                    : KindAmbient;
    const oCTVector<oILightTypeMaterial*>& rvpList = m_avpMaterials[uKind];
    if (rvpList.IsEmpty())
        return nullptr;
    return a_rRecord.m_u8MaterialIndex < rvpList.Count() ? rvpList[a_rRecord.m_u8MaterialIndex] : rvpList[0];
}

// Makes the target from the source's size, with the depth borrowed rather than created, so that
// light volumes are tested against the geometry already drawn. Nothing happens without a source.
void oCDeferredPbrLightsRenderLayer::SetupRenderTarget(const oCRenderTarget* a_pSource, oCTexture* a_pDepth)
{
    if (a_pSource == nullptr)
        return;
    oCUInt2 oSize = a_pSource->GetSize();
    // The product is cut to whole pixels: 1921 wide at scale 0.5 becomes 960. A scale of 0 or less
    // keeps the source's size.
    if (m_fSizeScale > 0.0f)
        oSize = oCUInt2(std::uint32_t(float(oSize.m_uX) * m_fSizeScale), std::uint32_t(float(oSize.m_uY) * m_fSizeScale));
    oCRenderTarget* pTarget = BeginNewTarget(oSize);
    if (pTarget == nullptr)
        return;
    // Half-float channels, because added lights can exceed 1, where an 8-bit normalised format
    // would clip.
    pTarget->CreateColorTexture(oETextureFormat::RGBA16F, 0);
    pTarget->CreateColorTexture(oETextureFormat::RGBA16F, 1);
    pTarget->m_uColorCount = 2;
    if (a_pDepth != nullptr)
    {
        pTarget->SetDepthTexture(a_pDepth);
        pTarget->m_bHasDepth = true;
    }
    pTarget->Unlock();
}

// Brings lights with the same material index and the same override next to each other, which is
// what DrawLightList's groups are made of. The addresses' order has no meaning beyond that; they
// are compared as integers because < on unrelated pointers is unspecified.
int oCDeferredPbrLightsRenderLayer::CompareLightRecordsByMaterial(const void* a_pA, const void* a_pB)
{
    const oSLightRecord& rA = *static_cast<const oSLightRecord*>(a_pA);
    const oSLightRecord& rB = *static_cast<const oSLightRecord*>(a_pB);
    if (rA.m_u8MaterialIndex != rB.m_u8MaterialIndex)
        return rA.m_u8MaterialIndex < rB.m_u8MaterialIndex ? -1 : 1;
    const std::uintptr_t uA = reinterpret_cast<std::uintptr_t>(rA.m_pMaterialOverride);
    const std::uintptr_t uB = reinterpret_cast<std::uintptr_t>(rB.m_pMaterialOverride);
    return uA < uB ? -1 : (uA > uB ? 1 : 0);
}

int oCDeferredPbrLightsRenderLayer::CompareLightRecordsBySortKey(const void* a_pA, const void* a_pB)
{
    const std::int8_t iA = static_cast<const oSLightRecord*>(a_pA)->m_i8SortKey;
    const std::int8_t iB = static_cast<const oSLightRecord*>(a_pB)->m_i8SortKey;
    return iA < iB ? -1 : (iA > iB ? 1 : 0);
}

int oCDeferredPbrLightsRenderLayer::CompareLightRecordsByIntensity(const void* a_pA, const void* a_pB)
{
    const float fA = static_cast<const oSLightRecord*>(a_pA)->m_fDiffuseIntensity;
    const float fB = static_cast<const oSLightRecord*>(a_pB)->m_fDiffuseIntensity;
    return fA > fB ? -1 : (fA < fB ? 1 : 0);
}

bool oCDeferredPbrLightsRenderLayer::IsLightWithinDistance(const oCCamera& a_rCamera, const oSLightRecord& a_rRecord,
                                                           const oCVec3& a_rPosition) const
{
    return a_rRecord.m_iKind == KindAmbient || m_fMaxLightDistance == 0.0f ||
           oCVec3::Distance(a_rCamera.m_v3Position, a_rPosition) <= m_fMaxLightDistance;
}

// Chooses whose forward lights the records point to: the layer set in m_pShadowViewLayer, else the
// view layer named "scene", else the first view layer in the pipeline, else null. The result is a
// pointer into that layer, so the layer has to outlive the records.
const oSForwardLightList* oCDeferredPbrLightsRenderLayer::FindShadowLights(const oCRenderPipeline& a_rPipeline) const
{
    if (m_pShadowViewLayer != nullptr)
        return &m_pShadowViewLayer->GetForwardLights();
    const oCViewRenderLayer* pFirst = nullptr;
    for (std::uint32_t i = 0; i < a_rPipeline.GetLayerCount(); ++i)
    {
        const auto* pView = dynamic_cast<const oCViewRenderLayer*>(a_rPipeline.GetLayer(i));
        if (pView == nullptr)
            continue;
        if (pView->GetName().Equals(oSStringRef("scene")))
            return &pView->GetForwardLights();
        if (pFirst == nullptr)
            pFirst = pView;
    }
    return pFirst != nullptr ? &pFirst->GetForwardLights() : nullptr;
}

// Filters the scene's lists into one record list per kind, running tests that need no record
// before the record is filled, then sorts. It only appends, so the caller passes empty lists;
// without a scene they stay empty.
void oCDeferredPbrLightsRenderLayer::GatherLights(const oSPlaneSet& a_rFrustum, const oCCamera& a_rCamera,
                                                  const oCMatrix4& a_rView,
                                                  oCTVector<oSLightRecord> (&a_ravRecords)[KindCount],
                                                  const oSForwardLightList* a_pShadowLights) const
{
    using namespace oDeferredPbrImpl;
    if (m_pScene == nullptr)
        return;
    oSSceneVisibilityLists& rLists = m_pScene->GetLists();
    const oCVec3 v3Eye = a_rCamera.m_v3Position;
    // Steps shared by the kinds: the record, the culler set for this light,
    // the distance limit (spot and omni only).
    const auto fnTake = [&](const oC3dLightBase& a_rLight, std::uint32_t a_uKind, oSLightRecord& a_rRecord) {
        // One record object serves the loops in turn, so it's reset to keep a previous light's
        // values out.
        a_rRecord = oSLightRecord();
        a_rRecord.FillFrom(a_rLight);
        a_rRecord.m_iKind = std::int32_t(a_uKind);
        a_rRecord.m_pShadowLights = a_pShadowLights;
        // The culler gets the view before it is asked about the light, so its box, cone and sphere
        // tests may only come after fnTake.
        if (m_pLightCuller != nullptr)
            m_pLightCuller->SetFromSource(a_rView, a_rFrustum, v3Eye, a_rCamera.m_fNear, a_rCamera.m_fFar);
        // Measured to the light's centre, whatever its range: with a limit of 100, a light at 105
        // goes even if it reaches 20 units.
        if ((a_uKind == KindSpot || a_uKind == KindOmni) && m_fMaxLightDistance != 0.0f &&
            oCVec3::Distance(a_rRecord.GetPosition(), v3Eye) > m_fMaxLightDistance)
            return false;
        return true;
    };
    oSLightRecord oRecord;
    for (const oC3dAmbientLight* pLight : rLists.m_lAmbientLights)
        if (PassesLightFilter(*pLight) && fnTake(*pLight, KindAmbient, oRecord))
            a_ravRecords[KindAmbient].Add(oRecord);
    for (const oC3dDirectionalLight* pLight : rLists.m_lDirectionalLights)
    {
        if (!PassesLightFilter(*pLight))
            continue;
        const bool bBounded = pLight->m_bBounded;
        // Only bounded lights have a box to test; unbounded ones are kept whatever the view.
        if (bBounded && oPlaneSetBoxOutside(a_rFrustum, WorldBoxOf(*pLight)))
            continue;
        if (!fnTake(*pLight, KindDirectional, oRecord))
            continue;
        if (m_pLightCuller != nullptr && bBounded && m_pLightCuller->IsBoxCulled(WorldBoxOf(*pLight)))
            continue;
        a_ravRecords[KindDirectional].Add(oRecord);
    }
    for (const oC3dSpotLight* pLight : rLists.m_lSpotLights)
    {
        if (!PassesLightFilter(*pLight) || !fnTake(*pLight, KindSpot, oRecord))
            continue;
        if (m_pLightCuller != nullptr)
        {
            oCVec3 v3Axis = oRecord.m_m4World.GetRow(2);
            // Row 2 of the world matrix may carry a scale, and the cone test is given a pure
            // direction.
            v3Axis.Normalize();
            if (m_pLightCuller->IsConeCulled(oRecord.GetPosition(), v3Axis, pLight->m_fRange, pLight->m_fHalfAngle))
                continue;
        }
        a_ravRecords[KindSpot].Add(oRecord);
    }
    for (const oC3dOmniLight* pLight : rLists.m_lOmniLights)
    {
        if (!PassesLightFilter(*pLight))
            continue;
        const oCVec3 v3Position = pLight->GetWorldTransform().GetTranslation();
        if (a_rFrustum.IsSphereOutside(v3Position, pLight->m_fFarOverride))
            continue;
        if (!fnTake(*pLight, KindOmni, oRecord))
            continue;
        if (m_pLightCuller != nullptr && m_pLightCuller->IsSphereCulled(v3Position, pLight->m_fDistMax))
            continue;
        a_ravRecords[KindOmni].Add(oRecord);
    }
    for (oCTVector<oSLightRecord>& rvList : a_ravRecords)
        if (!rvList.IsEmpty())
            std::qsort(rvList.Data(), rvList.Count(), sizeof(oSLightRecord), &CompareLightRecordsByMaterial);
    // For directional lights the sort key has the last word, so lights of one material may end up
    // apart, and DrawLightList opens a group for each run. qsort promises no order among equal
    // keys.
    if (!a_ravRecords[KindDirectional].IsEmpty())
        std::qsort(a_ravRecords[KindDirectional].Data(), a_ravRecords[KindDirectional].Count(), sizeof(oSLightRecord),
                   &CompareLightRecordsBySortKey);
}

void oCDeferredPbrLightsRenderLayer::Render(oCRenderPipeline& a_rPipeline, oCGfxView& a_rView)
{
    m_oCounts = oSDrawCounts();
    m_vDrawn.SetCount(0);
    oIRenderModule* pModule = oIRenderModule::GetInstance();
    if (m_pScene == nullptr || m_pCamera == nullptr || pModule == nullptr)
        return;
    oSFrame oFrame;
    oFrame.m_oCamera = *m_pCamera;
    oFrame.m_oCamera.m_oFog.m_bEnabled = false;
    const oCCamera& rCamera = oFrame.m_oCamera;
    const oCUInt2 oSize = a_rView.GetSize();

    // Sizes above 0x7FFFFFFF are held there, since the cast to a signed value could come out
    // negative.
    pModule->BeginLayerSized(this, oCInt2(std::int32_t(oSize.m_uX < 0x7FFFFFFFu ? oSize.m_uX : 0x7FFFFFFFu),
                                          std::int32_t(oSize.m_uY < 0x7FFFFFFFu ? oSize.m_uY : 0x7FFFFFFFu)));
    // The stock materials write attachment 0 only: the others are cleared
    // when something else wrote them (or they are new).
    pModule->ClearColorAttachments(oCColor(0.0f, 0.0f, 0.0f, 1.0f), TakeAttachmentsToClear());

    rCamera.GetWorldToViewMatrix(oFrame.m_m4View);
    oCMatrix4 m4Projection;
    rCamera.GetProjection(oSize, m4Projection, true);
    if (!oFrame.m_m4InverseView.TryInvert(oFrame.m_m4View))
        oFrame.m_m4InverseView.SetIdentity();
    rCamera.GetInverseViewProjection(oSize, oFrame.m_m4InverseViewProjection);
    oFrame.m_oVolumeContext.Build(oFrame.m_m4View, m4Projection);
    oFrame.m_m4ViewProjection.Multiply(m4Projection, oFrame.m_m4View);
    oFrame.m_iWidth = std::int32_t(oSize.m_uX < 0x7FFFFFFFu ? oSize.m_uX : 0x7FFFFFFFu);
    oFrame.m_iHeight = std::int32_t(oSize.m_uY < 0x7FFFFFFFu ? oSize.m_uY : 0x7FFFFFFFu);
    oFrame.m_oScreenContext.Build(oCMatrix4(), oCMatrix4());
    for (oSRenderViewContext* pContext : {&oFrame.m_oVolumeContext, &oFrame.m_oScreenContext})
    {
        pContext->m_iWidth = std::int32_t(oSize.m_uX < 0x7FFFFFFFu ? oSize.m_uX : 0x7FFFFFFFu);
        pContext->m_iHeight = std::int32_t(oSize.m_uY < 0x7FFFFFFFu ? oSize.m_uY : 0x7FFFFFFFu);
        pContext->m_bLightsEnabled = false;
    }
    oSPlaneSet oFrustum;
    rCamera.GetFrustum(oSize, oFrustum);
    oFrame.m_v3Eye = rCamera.m_v3Position;
    oFrame.m_v3Forward = rCamera.m_v3Target - rCamera.m_v3Position;
    if (oFrame.m_v3Forward.SquaredLength() < 1e-7f)
        oFrame.m_v3Forward = oCVec3(0.0f, 0.0f, 1.0f);
    else
        oFrame.m_v3Forward.Normalize();

    oInitRenderState(oFrame.m_oState);
    oFrame.m_oState.m_uDepthFunction = 1;
    // The depth texture may be shared with the geometry, so drawing a light volume must leave it
    // unchanged for whatever reads it next.
    oFrame.m_oState.m_bDepthWrite = false;
    if (const oCRenderTarget* pTarget = GetRenderTarget())
        while (oFrame.m_uAttachments < 4 && pTarget->m_rColor[oFrame.m_uAttachments])
            ++oFrame.m_uAttachments;
    oDeferredPbrImpl::SetAdditive(oFrame.m_oState, oFrame.m_uAttachments, 3);
    pModule->ApplyRenderState(&oFrame.m_oState);

    oCTVector<oSLightRecord> avRecords[KindCount];
    GatherLights(oFrustum, rCamera, oFrame.m_m4View, avRecords, FindShadowLights(a_rPipeline));
    for (std::uint32_t uKind : {std::uint32_t(KindAmbient), std::uint32_t(KindDirectional), std::uint32_t(KindOmni),
                                std::uint32_t(KindSpot)})
        DrawLightList(avRecords[uKind], uKind, oFrame);
    pModule->EndLayer(this, &oFrame.m_oVolumeContext);
}

// Returns a mask of the attachments to clear, bit i for attachment i, and remembers what it saw.
// Attachment 0 is always in it. With two new textures the mask is 3, and on the next call 1 if
// nothing changed; DrawLightList wipes the memory when a group may write beyond attachment 0,
// which brings the bit back.
std::uint32_t oCDeferredPbrLightsRenderLayer::TakeAttachmentsToClear()
{
    std::uint32_t uMask = 1;
    const oCRenderTarget* pTarget = GetRenderTarget();
    for (std::uint32_t i = 1; i < 4; ++i)
    {
        const oCTexture* pTexture = pTarget != nullptr ? pTarget->m_rColor[i].Get() : nullptr;
        oSClearedAttachment& rCleared = m_aCleared[i];
        // Size and GL name are compared too, so a texture rebuilt under the same address still
        // counts as new.
        const oSClearedAttachment oNow =
            pTexture != nullptr ? oSClearedAttachment{pTexture, pTexture->m_uWidth, pTexture->m_uHeight,
                                                      pTexture->m_oHandle.m_uGlName}
                                : oSClearedAttachment();
        if (pTexture != nullptr && !(rCleared == oNow))
            uMask |= 1u << i;
        rCleared = oNow;
    }
    return uMask;
}

// Walks the sorted records and opens a new group wherever the material index or override changes;
// the group holds the program state that its lights share. Lights that can't be drawn are counted
// in m_uSkipped and the walk goes on.
void oCDeferredPbrLightsRenderLayer::DrawLightList(const oCTVector<oSLightRecord>& a_rvRecords, std::uint32_t a_uKind,
                                                   oSFrame& a_rFrame)
{
    std::uint32_t uPreviousIndex = 255;
    const oCMaterial* pPreviousOverride = nullptr;
    bool bFirst = true;
    oSGroup oGroup;
    const std::uint32_t uCount = a_rvRecords.Count();
    for (std::uint32_t uAt = 0; uAt < uCount; ++uAt)
    {
        const oSLightRecord& rRecord = a_rvRecords[uAt];
        // bFirst is needed because 255 is itself a possible index: a first record carrying it with
        // no override would otherwise open no group.
        if (bFirst || rRecord.m_u8MaterialIndex != uPreviousIndex || rRecord.m_pMaterialOverride != pPreviousOverride)
        {
            bFirst = false;
            uPreviousIndex = rRecord.m_u8MaterialIndex;
            pPreviousOverride = rRecord.m_pMaterialOverride;
            // Before the overwrite, which would lose m_pActive and leave its program bound.
            EndGroup(oGroup);
            oGroup = oSGroup();
            oGroup.m_pLightType = GetMaterialFor(rRecord);
            if (oGroup.m_pLightType != nullptr)
            {
                oGroup.m_pOverride = rRecord.m_pMaterialOverride;
                oGroup.m_pBound = oGroup.m_pOverride != nullptr ? oGroup.m_pOverride : oGroup.m_pLightType->GetMaterial();
                oGroup.m_pLightType->SetViewParams(a_rFrame.m_m4InverseViewProjection, a_rFrame.m_m4View,
                                                   a_rFrame.m_m4InverseView, a_rFrame.m_m4InverseView.GetRow(3));
                // A shader writing attachment 0 alone leaves the others
                // (an override's shader may write more).
                const bool bFirstOnly = oGroup.m_pOverride == nullptr && oGroup.m_pLightType->WritesFirstTargetOnly();
                oDeferredPbrImpl::SetAdditive(a_rFrame.m_oState, a_rFrame.m_uAttachments,
                                              oGroup.m_pBound != nullptr && oGroup.m_pBound->m_eBlendMode == 2 ? 1u : 3u,
                                              bFirstOnly);
                // This group may write the other attachments, so what is remembered about them is
                // dropped and the next Render clears them.
                if (!bFirstOnly)
                    for (oSClearedAttachment& rCleared : m_aCleared)
                        rCleared = oSClearedAttachment();
                oIRenderModule::GetInstance()->ApplyRenderState(&a_rFrame.m_oState);
                ++m_oCounts.m_uGroups;
                // The group's lights together when its kind batches them.
                std::uint32_t uEnd = uAt + 1;
                while (uEnd < uCount && a_rvRecords[uEnd].m_u8MaterialIndex == uPreviousIndex &&
                       a_rvRecords[uEnd].m_pMaterialOverride == pPreviousOverride)
                    ++uEnd;
                // When batching is declined, the group just opened is used to draw its lights one
                // at a time below.
                if (a_uKind == KindOmni && DrawOmniBatches(oGroup, a_rvRecords.Data() + uAt, uEnd - uAt, a_rFrame))
                {
                    // The loop's own increment then lands on the next group: a batch of 6 from
                    // index 4 has uEnd 10, so uAt becomes 9 and the loop goes on at 10.
                    uAt = uEnd - 1;
                    continue;
                }
            }
        }
        if (oGroup.m_pLightType == nullptr || !DrawLight(oGroup, rRecord, a_uKind, a_rFrame))
        {
            ++m_oCounts.m_uSkipped;
            continue;
        }
        m_vDrawn.Add(rRecord);
    }
    EndGroup(oGroup);
}

// Splits the screen into tiles, lists for each the lights whose rectangle touches it, then draws
// one scissored quad per tile and batch of up to BatchSize lights. False means the batch was
// declined before anything was drawn, and the caller draws the lights singly; true means that the
// whole group is dealt with.
bool oCDeferredPbrLightsRenderLayer::DrawOmniBatches(oSGroup& a_rGroup, const oSLightRecord* a_pRecords,
                                                     std::uint32_t a_uCount, oSFrame& a_rFrame)
{
    oILightTypeMaterial& rLightType = *a_rGroup.m_pLightType;
    oCMaterial* pBatchMaterial = rLightType.GetBatchMaterial();
    if (!m_bLightVolumes || a_uCount < BatchMinimum || pBatchMaterial == nullptr || a_rGroup.m_pOverride != nullptr ||
        a_rFrame.m_iWidth <= 0 || a_rFrame.m_iHeight <= 0)
        return false;
    // The quad needs no world placement, so the variant without vertex transform is asked for.
    oCShaderVariant* pVariant = oResolveLightVariant(pBatchMaterial, true);
    if (pVariant == nullptr)
        return false;

    // Each light's rectangle of pixels: its sphere's box projected (the
    // whole screen when a corner lies near or behind the eye), widened by a
    // pixel; then the tiles each rectangle touches.
    const std::int32_t iWidth = a_rFrame.m_iWidth, iHeight = a_rFrame.m_iHeight;
    // Tiles of the asked side, larger on a view so big that it would need
    // more than 16384 of them.
    std::int32_t iTile = std::clamp<std::int32_t>(m_iBatchTile, 8, 1 << 20);
    // The divisions round up so that a partly covered edge gets a tile. At 3840 x 2160 a tile of
    // 16 gives 240 x 135 = 32400, too many; 32 gives 120 x 68 = 8160. The product is taken in 64
    // bits so that a huge view can't overflow it.
    while (std::int64_t((iWidth + iTile - 1) / iTile) * std::int64_t((iHeight + iTile - 1) / iTile) > 16384)
        iTile *= 2;
    const std::int32_t iTilesX = (iWidth + iTile - 1) / iTile, iTilesY = (iHeight + iTile - 1) / iTile;
    const std::size_t uTiles = std::size_t(iTilesX) * std::size_t(iTilesY);
    // Grows only, and the lists are emptied rather than freed, so their memory serves the next
    // frame again.
    if (m_vvTileLights.size() < uTiles)
        m_vvTileLights.resize(uTiles);
    for (std::size_t i = 0; i < uTiles; ++i)
        m_vvTileLights[i].clear();
    const float fNear = a_rFrame.m_oCamera.m_fNear > 0.0f ? a_rFrame.m_oCamera.m_fNear : 1e-3f;
    for (std::uint32_t uLight = 0; uLight < a_uCount; ++uLight)
    {
        const oSLightRecord& rRecord = a_pRecords[uLight];
        const oCVec3 v3Centre = rRecord.GetPosition();
        const float fRadius = rRecord.m_fRange;
        std::int32_t aiRect[4] = {0, 0, iWidth, iHeight}; // x0, y0, x1, y1 (excluded)
        // A negative, infinite or NaN size or position can't be projected and gets the whole
        // screen, so the light is not lost.
        bool bWhole = !(fRadius >= 0.0f) || !std::isfinite(fRadius) || !std::isfinite(v3Centre.m_fX) ||
                      !std::isfinite(v3Centre.m_fY) || !std::isfinite(v3Centre.m_fZ);
        float fMinX = 1e30f, fMinY = 1e30f, fMaxX = -1e30f, fMaxY = -1e30f;
        for (int iCorner = 0; iCorner < 8 && !bWhole; ++iCorner)
        {
            // The corner's three bits pick the signs: corner 5 (binary 101) is +x, -y, +z.
            const oCVec4 v4Corner(v3Centre.m_fX + ((iCorner & 1) ? fRadius : -fRadius),
                                  v3Centre.m_fY + ((iCorner & 2) ? fRadius : -fRadius),
                                  v3Centre.m_fZ + ((iCorner & 4) ? fRadius : -fRadius), 1.0f);
            const oCVec4 v4Clip = a_rFrame.m_m4ViewProjection.TransformVec4(v4Corner);
            // Near or behind the eye, dividing by w would throw the corner far off or mirror it.
            // The negated test also catches a NaN w.
            if (!(v4Clip.m_fW > fNear * 0.5f))
            {
                bWhole = true;
                break;
            }
            const float fX = v4Clip.m_fX / v4Clip.m_fW, fY = v4Clip.m_fY / v4Clip.m_fW;
            if (!std::isfinite(fX) || !std::isfinite(fY))
            {
                bWhole = true;
                break;
            }
            fMinX = std::min(fMinX, fX);
            fMaxX = std::max(fMaxX, fX);
            fMinY = std::min(fMinY, fY);
            fMaxY = std::max(fMaxY, fY);
        }
        if (!bWhole)
        {
            // Maps -1..1 to 0..size. The upper edge is excluded and the cast cuts fractions off,
            // so it is pushed by 2 where the lower gets -1: at width 1920, a span starting at 0
            // starts at pixel 959, and one ending there ends at 962. Clamping comes before the
            // cast, as a float out of int range has no defined conversion.
            const auto fnPixel = [](float a_fNdc, std::int32_t a_iSize, float a_fPush) {
                const float fPixel = (a_fNdc * 0.5f + 0.5f) * float(a_iSize) + a_fPush;
                return fPixel < 0.0f ? 0 : (fPixel > float(a_iSize) ? a_iSize : std::int32_t(fPixel));
            };
            aiRect[0] = fnPixel(fMinX, iWidth, -1.0f);
            aiRect[1] = fnPixel(fMinY, iHeight, -1.0f);
            aiRect[2] = fnPixel(fMaxX, iWidth, 2.0f);
            aiRect[3] = fnPixel(fMaxY, iHeight, 2.0f);
        }
        // A rectangle far enough off the screen collapses here and the light enters no tile; it's
        // still counted and listed with the batch at the end.
        if (aiRect[0] >= aiRect[2] || aiRect[1] >= aiRect[3])
            continue;
        // Minus 1 because the far edge is excluded: with tiles of 32, a rectangle from 30 to 65
        // touches tiles 0 to 64 / 32 = 2.
        for (std::int32_t iY = aiRect[1] / iTile; iY <= (aiRect[3] - 1) / iTile; ++iY)
            for (std::int32_t iX = aiRect[0] / iTile; iX <= (aiRect[2] - 1) / iTile; ++iX)
                m_vvTileLights[std::size_t(iY) * std::size_t(iTilesX) + std::size_t(iX)].push_back(uLight);
    }

    EndGroup(a_rGroup);
    oIRenderModule& rModule = *oIRenderModule::GetInstance();
    rModule.UseShaderVariant(pVariant);
    oSPassContext oPass;
    oPass.m_pVariant = pVariant;
    rModule.BeginMaterial(pBatchMaterial, &oPass);
    rModule.ApplyShaderParams(pVariant, &rLightType.GetParams(), oSShaderParamsContext());
    const oSLightRecord* apBatch[oILightTypeMaterial::BatchSize];
    for (std::int32_t iY = 0; iY < iTilesY; ++iY)
        for (std::int32_t iX = 0; iX < iTilesX; ++iX)
        {
            const std::vector<std::uint32_t>& rvLights = m_vvTileLights[std::size_t(iY) * std::size_t(iTilesX) + std::size_t(iX)];
            if (rvLights.empty())
                continue;
            std::int32_t* piScissor = a_rFrame.m_oState.m_aiScissor;
            piScissor[0] = iX * iTile;
            piScissor[1] = iY * iTile;
            // The last column and row are cut to the view: at height 1080 with tiles of 64, row 16
            // starts at 1024 and is 56 high.
            piScissor[2] = std::min(iTile, iWidth - piScissor[0]);
            piScissor[3] = std::min(iTile, iHeight - piScissor[1]);
            rModule.ApplyRenderState(&a_rFrame.m_oState);
            // A tile with more lights than fit in one batch gets further quads for the rest.
            for (std::size_t uFirst = 0; uFirst < rvLights.size(); uFirst += oILightTypeMaterial::BatchSize)
            {
                std::uint32_t uIn = 0;
                for (std::size_t i = uFirst; i < rvLights.size() && uIn < oILightTypeMaterial::BatchSize; ++i)
                    apBatch[uIn++] = &a_pRecords[rvLights[i]];
                rLightType.ApplyLightBatch(apBatch, uIn);
                rModule.ApplyShaderParams(pVariant, &rLightType.GetBatchParams(), oSShaderParamsContext());
                rModule.DrawFullScreenQuad(0);
                ++m_oCounts.m_uBatches;
            }
        }
    // The state belongs to the frame: without this, the last tile's rectangle would stay in it for
    // the lights drawn later.
    for (std::int32_t& riScissor : a_rFrame.m_oState.m_aiScissor)
        riScissor = 0;
    rModule.ApplyRenderState(&a_rFrame.m_oState);
    rModule.EndMaterial(pBatchMaterial);
    rModule.UnuseShaderVariant(pVariant);
    for (std::uint32_t i = 0; i < a_uCount; ++i)
        m_vDrawn.Add(a_pRecords[i]);
    m_oCounts.m_uBatched += a_uCount;
    return true;
}

// Closes the program in use, if there is one, in the reverse order of UseProgram. Clearing
// m_pActive makes a second call do nothing, so it can also be called on a group that hasn't drawn.
void oCDeferredPbrLightsRenderLayer::EndGroup(oSGroup& a_rGroup)
{
    if (a_rGroup.m_pActive == nullptr)
        return;
    oIRenderModule& rModule = *oIRenderModule::GetInstance();
    rModule.EndMaterial(a_rGroup.m_pBound);
    rModule.UnuseShaderVariant(a_rGroup.m_pActive);
    a_rGroup.m_pActive = nullptr;
}

// Makes the wanted variant current for the group, switching only when it differs from the active
// one. The flags pick one slot per combination: the full-screen program with flags 2 is kept at
// [1][2]. False means that no usable variant was found and leaves the active program as it was.
bool oCDeferredPbrLightsRenderLayer::UseProgram(oSGroup& a_rGroup, bool a_bScreen, std::uint32_t a_uProgramFlags)
{
    static_assert(oSGroup::FlagSets == 1u << oILightTypeMaterial::ProgramFlagCount);
    const std::uint32_t uFlags = a_uProgramFlags & (oSGroup::FlagSets - 1);
    oCShaderVariant*& rpVariant = a_rGroup.m_aapVariants[a_bScreen ? 1 : 0][uFlags];
    // A separate flag marks the lookup as done, so a failed one isn't repeated for each light. It
    // lasts as long as the group, so the next Render asks again.
    if (!a_rGroup.m_aabResolved[a_bScreen ? 1 : 0][uFlags])
    {
        rpVariant = oResolveLightVariant(a_rGroup.m_pBound, a_bScreen, uFlags);
        a_rGroup.m_aabResolved[a_bScreen ? 1 : 0][uFlags] = true;
    }
    if (rpVariant == nullptr)
        return false;
    if (rpVariant == a_rGroup.m_pActive)
        return true;
    EndGroup(a_rGroup);
    oIRenderModule& rModule = *oIRenderModule::GetInstance();
    rModule.UseShaderVariant(rpVariant);
    a_rGroup.m_oPass = oSPassContext();
    a_rGroup.m_oPass.m_pVariant = rpVariant;
    rModule.BeginMaterial(a_rGroup.m_pBound, &a_rGroup.m_oPass);
    // An override's parameters first, then the light-type material's own.
    if (a_rGroup.m_pOverride != nullptr && a_rGroup.m_pLightType->GetMaterial() != nullptr)
        rModule.ApplyShaderParams(rpVariant, &a_rGroup.m_pLightType->GetMaterial()->m_oParams, oSShaderParamsContext());
    a_rGroup.m_pActive = rpVariant;
    return true;
}

// Picks a mesh that encloses the lit space if the near plane can't cut it, and a full-screen quad
// otherwise, then draws the light with the matching program. False means no program was available
// and nothing was drawn.
bool oCDeferredPbrLightsRenderLayer::DrawLight(oSGroup& a_rGroup, const oSLightRecord& a_rRecord, std::uint32_t a_uKind,
                                               oSFrame& a_rFrame)
{
    oILightTypeMaterial& rMaterial = *a_rGroup.m_pLightType;
    oSDrawItem oItem;
    oItem.m_pMaterial = a_rGroup.m_pBound;
    oItem.m_bUnlit = true;
    oItem.m_uLightState = 6;
    bool bVolume = false;
    const oCVec3& v3Eye = a_rFrame.m_v3Eye;
    const oCVec3& v3Forward = a_rFrame.m_v3Forward;
    if (a_uKind == KindDirectional && m_bLightVolumes)
    {
        if (a_rRecord.m_bBounded)
        {
            oCBox3 b3World;
            b3World.Transform(a_rRecord.m_b3ShadowBox, a_rRecord.m_m4World);
            oCVec3 v3Corner;
            // The box corner least far along the view: for a forward of (0, 0, 1) it has the box's
            // smallest z, for (0, 0, -1) its largest. If even this one is past the near plane, the
            // whole box is.
            for (int i = 0; i < 3; ++i)
                v3Corner[i] = v3Forward[i] < 0.0f ? b3World.m_v3Max[i] : b3World.m_v3Min[i];
            if (!(oCVec3::Dot(v3Corner - v3Eye, v3Forward) < a_rFrame.m_oCamera.m_fNear))
            {
                // The unit box reaches from z 0 to 1: scaled to the width,
                // the height and the depth, it runs from the light's plane
                // to the box's far side.
                oCMatrix4 m4World = a_rRecord.m_m4World;
                m4World.SetRow(0, m4World.GetRow(0) * a_rRecord.m_fShadowWidth);
                m4World.SetRow(1, m4World.GetRow(1) * a_rRecord.m_fShadowHeight);
                m4World.SetRow(2, m4World.GetRow(2) * a_rRecord.m_b3ShadowBox.m_v3Max.m_fZ);
                oItem.m_m4World = m4World;
                oItem.m_pMeshBuffer = m_rBox.Get();
                bVolume = true;
            }
        }
    }
    else if (a_uKind == KindOmni && m_bLightVolumes)
    {
        // The mesh's facets lie inside the sphere it stands for: scaled out
        // to enclose it (the near-plane test takes the scaled radius).
        const float fRadius = a_rRecord.m_fRange * m_fSphereScale;
        const oCVec3 v3Position = a_rRecord.GetPosition();
        // Near 0.1 and a scaled radius of 10.2 give 10.3: a light 12 ahead is drawn as a sphere,
        // one 9 ahead as a quad.
        if (!(a_rFrame.m_oCamera.m_fNear + fRadius > oCVec3::Dot(v3Position - v3Eye, v3Forward)))
        {
            oItem.m_m4World = oMakeLightVolumeMatrix(fRadius, v3Position);
            oItem.m_pMeshBuffer = m_rSphere.Get();
            bVolume = true;
        }
    }
    else if (a_uKind == KindSpot && m_bLightVolumes && m_rCone)
    {
        // The cone the material lights, as a unit cone scaled to its length
        // and to the base radius length x tan(half angle); the sphere around
        // that cone decides whether the near plane may cut it.
        float fHalfAngle = 0.0f, fLength = 0.0f;
        oCVec3 v3Axis = a_rRecord.m_m4World.GetRow(2);
        // Wide cones are left to the quad, since the tangent grows without limit towards a right
        // angle (about 5.8 at 1.4). The axis must also be long enough to normalise.
        if (rMaterial.GetLitCone(a_rRecord, fHalfAngle, fLength) && fHalfAngle > 0.0f && fHalfAngle < 1.4f &&
            fLength > 0.0f && std::isfinite(fLength) && v3Axis.SquaredLength() > 3e-6f)
        {
            v3Axis.Normalize();
            const float fBase = fLength * std::tan(fHalfAngle);
            const oCVec3 v3Position = a_rRecord.GetPosition();
            const oCVec3 v3Centre = v3Position + v3Axis * (fLength * 0.5f);
            // (The base corners lie 1 / cos(pi / 16) out: 1.04 squared.)
            const float fBound = std::sqrt(fLength * fLength * 0.25f + fBase * fBase * 1.05f);
            // Length 10 and half angle 0.5 give a base of about 5.46 and a bound of sqrt(25 +
            // 31.3), about 7.5, around the middle of the axis.
            if (!(a_rFrame.m_oCamera.m_fNear + fBound > oCVec3::Dot(v3Centre - v3Eye, v3Forward)))
            {
                oCVec3 v3X, v3Y;
                oDeferredPbrImpl::CompleteBasis(v3Axis, v3X, v3Y);
                oCMatrix4 m4World;
                // The rows send the unit cone's base at z 1 to the far end of the axis and its
                // circle of radius 1 to the base radius.
                m4World.SetRow(0, v3X * fBase);
                m4World.SetRow(1, v3Y * fBase);
                m4World.SetRow(2, v3Axis * fLength);
                m4World.SetRow(3, v3Position);
                oItem.m_m4World = m4World;
                oItem.m_pMeshBuffer = m_rCone.Get();
                bVolume = true;
            }
        }
    }
    // The light's values first: they say which program draws it (an
    // override's shader takes the whole one).
    rMaterial.ApplyLight(a_rRecord);
    if (!UseProgram(a_rGroup, !bVolume, a_rGroup.m_pOverride == nullptr ? rMaterial.GetProgramFlags() : 0u))
        return false;
    oIRenderModule& rModule = *oIRenderModule::GetInstance();
    // Only now is a program active to take the light's values, which differ from light to light
    // within the group.
    if (!rMaterial.GetParams().IsEmpty())
        rModule.ApplyShaderParams(a_rGroup.m_pActive, &rMaterial.GetParams(), oSShaderParamsContext());
    oItem.m_pVariant = a_rGroup.m_pActive;
    if (bVolume)
    {
        ++m_oCounts.m_uVolumes;
        const oSRenderViewContext& rContext = a_rFrame.m_oVolumeContext;
        oItem.m_pViewContext = &rContext;
        rModule.BeginObject(oItem.m_pMaterial, &oItem, &rContext, &a_rGroup.m_oPass);
        rModule.DrawRenderItem(&oItem, nullptr, &rContext);
        rModule.EndObject(oItem.m_pMaterial, &oItem, &a_rGroup.m_oPass);
    }
    else
    {
        ++m_oCounts.m_uFullScreen;
        rModule.DrawFullScreenQuad(0);
    }
    return true;
}
