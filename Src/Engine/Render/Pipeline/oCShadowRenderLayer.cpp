/*
 * Draws the depth of shadow casters as seen from one light, and pools the layers that do so. The
 * pool's Assign acquires a layer, ties it to a light record and calls Prepare, which builds the
 * light's matrices, frustum and shadow matrix. Casters then arrive through AddShadowCaster, Render
 * draws them into the layer's depth map, and Finish empties the pass. Return puts the layers back
 * on the free list, where a later Acquire with an equal key finds them with their maps. The light
 * record and the layer point at each other in between, so neither may move or go away before the
 * frame is done with them.
 */
#include "Engine/Render/Pipeline/oCShadowRenderLayer.h"

#include "Kernel/Math/oCVec4.h"
#include "Engine/Application/oCEngineSettings.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Module/oIRenderModule.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oSRenderSwitches.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Textures/oCRenderTarget.h"
#include "Engine/Scene/oC3dLights.h"
#include "Engine/Scene/oIRenderCuller.h"
#include "Engine/Scene/oSDrawPrimitive.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCShadowRenderLayer, oCShadowRenderLayer::ClassId, oIRenderLayer, oEMetaRoute::Virtual)

namespace oShadowLayerImpl
{
// Puts the global shadow switch back when the drawing ends, on every path.
class CShadowSwitchGuard
{
public:
    CShadowSwitchGuard() : m_bSaved(oGetRenderSwitches().m_bShadows) { oGetRenderSwitches().m_bShadows = false; }
    ~CShadowSwitchGuard() { oGetRenderSwitches().m_bShadows = m_bSaved; }
    CShadowSwitchGuard(const CShadowSwitchGuard&) = delete;
    CShadowSwitchGuard& operator=(const CShadowSwitchGuard&) = delete;

private:
    bool m_bSaved;
};

// Clip space (x, y, z in [-1, 1] for the perspective, z in [0, 1] for the
// orthographic projection) to map coordinates: x, y and z halved and moved
// by one half.
oCMatrix4 MakeBias()
{
    oCMatrix4 m4Bias;
    m4Bias.SetIdentity();
    m4Bias.At(0, 0) = 0.5f;
    m4Bias.At(1, 1) = 0.5f;
    m4Bias.At(2, 2) = 0.5f;
    // Row 3 carries the translation. A clip x of -1 becomes 0, 0 becomes 0.5 and 1 becomes 1; an
    // orthographic z, which starts at 0, lands in 0.5 to 1.
    m4Bias.SetRow(3, oCVec3(0.5f, 0.5f, 0.5f));
    return m4Bias;
}
} // namespace oShadowLayerImpl

oCShadowRenderLayer::oCShadowRenderLayer() : oIRenderLayer(LayerName)
{
    m_oShadowData.m_m4Shadow.SetIdentity();
    m_oPass.SetAcceptOpaque();
    m_oPass.m_oRenderState.m_uDepthFunction = 1;
    m_oPass.m_oRenderState.m_bDepthWrite = true;
    oSBlendState oBlend = oGetBlendState(m_oPass.m_oRenderState);
    // The pass is there for its depth alone, so colour writes of the first target are turned off.
    oBlend.m_aTargets[0].m_bWriteColor = false;
    oBlend.m_aTargets[0].m_uMode = 0;
    oSetBlendState(m_oPass.m_oRenderState, oBlend);
}

oCShadowRenderLayer::~oCShadowRenderLayer()
{
    // The pass holds the same culler pointer without owning it, so it lets go before the layer
    // deletes the object.
    m_oPass.SetCuller(nullptr);
    delete m_pCuller;
    m_rShadowMaterial.Release();
    m_rShadowMap.Release();
}

oIMetaClass* oCShadowRenderLayer::GetMetaClass() const
{
    return GetStaticMetaClass();
}

std::uint32_t oCShadowRenderLayer::GetClassHash() const
{
    return ClassId;
}

// Takes ownership: the layer deletes the culler when another replaces it or when the layer itself
// ends.
void oCShadowRenderLayer::SetCuller(oIRenderCuller* a_pCuller)
{
    // Setting the same culler again must do nothing, since the steps below would delete it and
    // then store the dead pointer.
    if (a_pCuller == m_pCuller)
        return;
    m_oPass.SetCuller(nullptr);
    delete m_pCuller;
    m_pCuller = a_pCuller;
    m_oPass.SetCuller(a_pCuller);
}

// The module's override is taken as it is, without the light's size factor; otherwise the size is
// the base from the settings times that factor. Both are held between 1 and the layer's own
// maximum, so a factor of 0 gives a map of one texel.
std::uint32_t oCShadowRenderLayer::ComputeMapSize(std::uint32_t a_uSizeFactor) const
{
    const oIRenderModule* pModule = oIRenderModule::GetInstance();
    const std::uint32_t uMax = std::clamp<std::uint32_t>(m_uMaxMapSize, 1u, kuMaxMapSize);
    std::uint64_t uSize = 0;
    if (pModule != nullptr && pModule->m_uShadowMapSizeOverride != 0)
        uSize = pModule->m_uShadowMapSizeOverride;
    else
    {
        const std::int32_t iBase = oCEngineSettings::Get().GetValues().m_iShadowMapSize;
        // The product is formed in 64 bits, so a large factor reaches the clamp instead of
        // wrapping: 65536 * 65536 would be 0 in 32 bits. A base of 0 or less falls back to the
        // default.
        const std::uint64_t uBase = iBase > 0 ? std::uint64_t(iBase) : kuDefaultBaseSize;
        uSize = uBase * a_uSizeFactor;
    }
    return std::uint32_t(std::clamp<std::uint64_t>(uSize, 1u, uMax));
}

void oCShadowRenderLayer::AllocateShadowMap(std::uint32_t a_uSize, const oSShadowLayerKey& a_rKey)
{
    // A size given by the caller is limited by kuMaxMapSize only; 0 asks ComputeMapSize, which
    // also respects m_uMaxMapSize.
    const std::uint32_t uSize =
        a_uSize != 0 ? std::clamp<std::uint32_t>(a_uSize, 1u, kuMaxMapSize) : ComputeMapSize(a_rKey.m_uSizeFactor);
    m_rShadowMaterial = oCreateDynamicMaterial();
    if (oCMaterial* pMaterial = m_rShadowMaterial.Get())
    {
        pMaterial->Lock();
        pMaterial->SetShaderName(oCString("shadow"));
        pMaterial->m_uShadowCompare = 1;
        pMaterial->Unlock();
    }
    oCTResourcePtr<oCRenderTarget> rTarget;
    oCreateRuntimeRenderTarget(rTarget);
    m_rRenderTarget = rTarget;
    m_rShadowMap.Release();
    if (oCRenderTarget* pTarget = m_rRenderTarget.Get())
    {
        pTarget->Lock();
        pTarget->StoreSize(oCUInt2(uSize, uSize));
        pTarget->CreateDepthTexture(a_rKey.m_eDepthFormat);
        pTarget->Unlock();
        m_rShadowMap.Assign(pTarget->GetDepthTexture());
    }
    // Stays null when no render target could be had. Assign checks for a missing map before it
    // sets filters, and Render returns early without a target.
    m_oShadowData.m_pShadowMap = m_rShadowMap.Get();
    // The pool compares this key when it looks for a free layer, so it must describe the map just
    // made.
    m_oKey = a_rKey;
}

void oCShadowRenderLayer::Prepare(oCRenderPipeline&, oCGfxView&)
{
    if (m_pLight == nullptr)
        return;
    const oSForwardLight& rLight = *m_pLight;
    switch (rLight.m_uKind)
    {
    case oSForwardLight::KindOmni:
        // An omni light shines in all directions, which one perspective map cannot cover; only the
        // cone override gives it a direction and an angle to project.
        if (rLight.m_bConeOverride)
            PreparePerspective(rLight);
        break;
    case oSForwardLight::KindSpot:
    case oSForwardLight::KindSpotShadowMode1:
    case oSForwardLight::KindSpotShadowModeOther:
        PreparePerspective(rLight);
        break;
    case oSForwardLight::KindDirectional:
        PrepareOrthographic(rLight);
        break;
    default:
        break;
    }
}

void oCShadowRenderLayer::PreparePerspective(const oSForwardLight& a_rLight)
{
    if (m_pCamera != nullptr)
        m_pCamera->GetWorldToViewMatrix(m_oPass.m_m4CameraView);
    oCVec3 v3Eye = a_rLight.m_v3Position;
    oCVec3 v3Direction = a_rLight.m_v3Direction;
    // The light's angle is half the opening, doubled for the projection below; the lower limit of
    // 0.1 keeps the field of view from closing to nothing.
    float fHalfAngle = std::max(a_rLight.m_fConeAngle, 0.1f);
    float fFar = a_rLight.m_fRange;
    if (a_rLight.m_bConeOverride)
    {
        v3Eye = a_rLight.m_v3OverridePosition;
        v3Direction = a_rLight.m_v3OverrideDirection;
        fHalfAngle = a_rLight.m_fOverrideAngle;
        // The override eye may sit away from the light, so the far plane covers that distance plus
        // the range, widened with the angle. With a distance of 3, a range of 10 and an angle
        // whose tangent is 1, it is 13 * 2 = 26, and the near plane below becomes 0.026.
        fFar = (oCVec3::Distance(a_rLight.m_v3OverridePosition, a_rLight.m_v3Position) + a_rLight.m_fRange) *
               (std::tan(a_rLight.m_fOverrideAngle) + 1.0f);
    }
    // A direction of almost no length would put the target on the eye and leave the look-at matrix
    // undefined, so the view then faces along +Z.
    const oCVec3 v3Target =
        v3Direction.SquaredLength() <= 0.000003f ? v3Eye + oCVec3(0.0f, 0.0f, 1.0f) : v3Eye + v3Direction;
    oCMatrix4 m4View;
    m4View.SetLookAt(v3Eye, v3Target, oCVec3(0.0f, 1.0f, 0.0f));
    const float fNear = fFar / 1000.0f;
    oCMatrix4 m4Projection;
    m4Projection.SetPerspective(2.0f * fHalfAngle, 1.0f, fNear, fFar);
    FinishPrepare(a_rLight, m4View, m4Projection, fNear, fFar);
}

void oCShadowRenderLayer::PrepareOrthographic(const oSForwardLight& a_rLight)
{
    if (m_pCamera != nullptr)
        m_pCamera->GetWorldToViewMatrix(m_oPass.m_m4CameraView);
    const oCVec3 v3Eye = a_rLight.m_v3Position;
    oCMatrix4 m4View;
    m4View.SetLookAt(v3Eye, v3Eye + a_rLight.m_v3Direction, a_rLight.m_v3Up);
    oCMatrix4 m4Projection;
    m4Projection.SetOrthographic(a_rLight.m_fBoxSize, a_rLight.m_fBoxSize, a_rLight.m_fBoxNear, a_rLight.m_fBoxFar);
    FinishPrepare(a_rLight, m4View, m4Projection, a_rLight.m_fBoxNear, a_rLight.m_fBoxFar);
}

// Common end of both projections. It hands the light's view to everything that needs it: the pass,
// its own culler, the layer's culler, the shadow matrix and the view context. The culler must be
// set before this runs, as Assign does, or it would miss this frame's frustum.
void oCShadowRenderLayer::FinishPrepare(const oSForwardLight& a_rLight, const oCMatrix4& a_rView,
                                        const oCMatrix4& a_rProjection, float a_fNear, float a_fFar)
{
    m_oPass.m_m4LightView = a_rView;
    m_oPass.m_m4LightProjection = a_rProjection;
    oCMatrix4 m4ViewProjection;
    m4ViewProjection.Multiply(a_rProjection, a_rView);
    oBuildFrustumPlanes(m4ViewProjection, m_oPass.m_oLightFrustum);
    m_oPass.m_oOwnCuller.SetFromSource(a_rView, m_oPass.m_oLightFrustum, a_rLight.m_v3Position, a_fNear, a_fFar);
    if (m_pCuller != nullptr)
        m_pCuller->SetFromSource(a_rView, m_oPass.m_oLightFrustum, a_rLight.m_v3Position, a_fNear, a_fFar);

    // The view-projection applies first and the bias last, taking a world point straight to map
    // coordinates. The light record points at this data, so it sees the new matrix without a copy.
    m_oShadowData.m_m4Shadow.Multiply(oShadowLayerImpl::MakeBias(), m4ViewProjection);

    m_bShadowDepthMode = a_rLight.m_uShadowDepthMode != 0;
    const float fScale = 1.0f + a_rLight.m_fShadowBias;
    // The offset pushes stored depth away to keep surfaces from shadowing themselves, and grows
    // with the light's bias: 0.5 gives a scale of 1.5, so a factor of 30 and 9 units. Shadow depth
    // mode uses no offset.
    m_oPass.m_oRenderState.m_fPolygonOffsetFactor = m_bShadowDepthMode ? 0.0f : 20.0f * fScale;
    m_oPass.m_oRenderState.m_fPolygonOffsetUnits = m_bShadowDepthMode ? 0.0f : 6.0f * fScale;

    oSRenderViewContext& rContext = m_oPass.m_oShadowViewContext;
    // Layers are reused for other lights, so the context starts from its defaults and keeps
    // nothing of the previous one.
    rContext = oSRenderViewContext();
    rContext.Build(a_rView, a_rProjection);
    if (const oCRenderTarget* pTarget = m_rRenderTarget.Get())
    {
        rContext.m_iWidth = std::int32_t(std::min<std::uint32_t>(pTarget->m_uWidth, kuMaxMapSize));
        rContext.m_iHeight = std::int32_t(std::min<std::uint32_t>(pTarget->m_uHeight, kuMaxMapSize));
    }
    rContext.m_iUserFlag = m_iUserFlag;
    rContext.m_bLightsEnabled = false;
    rContext.m_bContextByte = false;
    rContext.m_oFrustum.Copy(m_oPass.m_oLightFrustum);
    // The copy comes after the last field is set; a later change to one context would not reach
    // the other.
    m_oPass.m_oViewContext = rContext;
    m_oPass.SetCuller(m_pCuller);
}

bool oCShadowRenderLayer::AddShadowCaster(const oSDrawPrimitive& a_rPrimitive)
{
    if (!m_oPass.Accept(a_rPrimitive))
        return false;
    // The layer's own material serves as the default for casters. With shadow materials enabled, a
    // material with a nonzero shadow mode supplies its binary shadow material instead.
    oCMaterial* pMaterial = m_rShadowMaterial.Get();
    if (m_bShadowMaterials && a_rPrimitive.m_pMaterial != nullptr && a_rPrimitive.m_pMaterial->m_eShadowMode != 0)
        pMaterial = a_rPrimitive.m_pMaterial->m_pBinaryShadowMaterial.Get();
    return m_oPass.Insert(a_rPrimitive, 1, pMaterial);
}

void oCShadowRenderLayer::Render(oCRenderPipeline&, oCGfxView&)
{
    if (!oGetRenderSwitches().m_bShadows)
        return;
    if (oCMaterial* pMaterial = m_rShadowMaterial.Get())
    {
        // Follows the mode FinishPrepare took from the light, so Prepare must have run for the
        // current light before the layer is drawn.
        pMaterial->m_uShadowCompare = m_bShadowDepthMode ? 1u : 2u;
        const std::uint32_t uCull = m_bFrontFaceCulling ? 1u : 2u;
        // The cull mode is changed under the material's lock, and only when it differs, so a layer
        // with an unchanged setting skips the lock.
        if (pMaterial->m_eCullMode != uCull)
        {
            pMaterial->Lock();
            pMaterial->SetCullMode(uCull);
            pMaterial->Unlock();
        }
    }
    oIRenderModule* pModule = oIRenderModule::GetInstance();
    oCRenderTarget* pTarget = m_rRenderTarget.Get();
    // Returning here, before BeginLayerSized, keeps every begun layer matched by the EndLayer
    // below.
    if (pModule == nullptr || pTarget == nullptr)
        return;
    // Must follow the switch test at the top, which would otherwise see the switch turned off.
    // While the guard lives, the Render of any shadow layer reached from this drawing returns at
    // once.
    const oShadowLayerImpl::CShadowSwitchGuard oGuard;
    pModule->BeginLayerSized(this, oCInt2(std::int32_t(std::min<std::uint32_t>(pTarget->m_uWidth, kuMaxMapSize)),
                                          std::int32_t(std::min<std::uint32_t>(pTarget->m_uHeight, kuMaxMapSize))));
    pModule->Clear(oCColor(0.0f, 0.0f, 0.0f, 1.0f), false, true);
    pModule->SetProjectionMatrix(m_oPass.m_m4LightProjection);
    pModule->SetViewMatrix(m_oPass.m_m4LightView);
    m_oPass.RenderPass();
    pModule->EndLayer(this, &m_oPass.m_oShadowViewContext);
}

void oCShadowRenderLayer::Finish(oCRenderPipeline&, oCGfxView&)
{
    m_oPass.ClearPass();
}

oCVec3 oCShadowRenderLayer::GetSliceSideAxis(const oCVec3& a_rDirection)
{
    oCVec3 v3Side = oCVec3::Cross(oCVec3(0.0f, 0.0f, 1.0f), a_rDirection);
    // The cross product with Z vanishes for a direction along Z, so Y takes over: (0, 0, 1) gives
    // the side axis (1, 0, 0). A direction of (0, -1, 0) needs no fallback and gives (1, 0, 0) as
    // well.
    if (v3Side.SquaredLength() <= 3e-6f)
        v3Side = oCVec3::Cross(oCVec3(0.0f, 1.0f, 0.0f), a_rDirection);
    v3Side.Normalize();
    return v3Side;
}

// Builds an orthographic light view around the part of the camera's view between the two
// distances, and writes only the two output matrices. The direction must have unit length, because
// the eye is put together from dot products along it and the two axes derived from it.
void oCShadowRenderLayer::FitToCameraSlice(const oCGfxView& a_rView, const oCVec3& a_rDirection,
                                           oCMatrix4& a_rViewMatrix, oCMatrix4& a_rProjection, float a_fNear,
                                           float a_fFar) const
{
    oCMatrix4 m4CameraView;
    m4CameraView.SetIdentity();
    float fFieldOfView = 70.0f;
    if (m_pCamera != nullptr)
    {
        m_pCamera->GetWorldToViewMatrix(m4CameraView);
        fFieldOfView = m_pCamera->m_fFieldOfView;
    }
    const oCUInt2 oSize = a_rView.GetSize();
    const float fAspect = oSize.m_uY != 0 ? float(oSize.m_uX) / float(oSize.m_uY) : 1.0f;
    oCMatrix4 m4Projection;
    m4Projection.SetPerspective(fFieldOfView * 0.017453292f, fAspect, a_fNear, a_fFar);
    oCMatrix4 m4InverseProjection;
    if (!m4InverseProjection.TryInvert(m4Projection))
        m4InverseProjection.SetIdentity();
    oCBox3 b3Slice;
    bool bFirst = true;
    for (int i = 0; i < 8; ++i)
    {
        // The three low bits of i choose the signs of x, y and z, so the loop visits every corner
        // of the clip cube: i = 5 gives (1, -1, 1).
        const oCVec4 v4Clip((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f, 1.0f);
        const oCVec4 v4View = m4InverseProjection.TransformVec4(v4Clip);
        const float fW = v4View.m_fW != 0.0f ? v4View.m_fW : 1.0f;
        const oCVec3 v3Corner(v4View.m_fX / fW, v4View.m_fY / fW, v4View.m_fZ / fW);
        // The first corner starts the box, so that no point from its default state is counted in.
        if (bFirst)
            b3Slice = oCBox3(v3Corner, v3Corner);
        else
            b3Slice.Grow(v3Corner);
        bFirst = false;
    }
    // The radius comes from the slice in camera space, so turning or moving the camera leaves the
    // size of the projection unchanged. The lower limit keeps the divisions below away from zero.
    const float fRadius = std::max(b3Slice.HalfDiagonal(), 1e-6f);
    oCMatrix4 m4CameraWorld;
    if (!m4CameraWorld.TryInvert(m4CameraView))
        m4CameraWorld.SetIdentity();
    const oCVec3 v3Centre = m4CameraWorld.TransformPoint(b3Slice.GetCenter());

    const oCVec3 v3Side = GetSliceSideAxis(a_rDirection);
    oCVec3 v3Up = oCVec3::Cross(a_rDirection, v3Side);
    v3Up.Normalize();
    const oCRenderTarget* pTarget = m_rRenderTarget.Get();
    const float fTexels = (pTarget != nullptr ? float(pTarget->m_uWidth) : 1.0f) * 0.25f;
    // Snaps the centre to steps of two map texels along both axes, so shadow edges do not crawl as
    // the camera moves. With a radius of 64 and a map 1024 wide, fTexels is 256 and the step 0.25;
    // a coordinate of 10.1 gives 40.4, rounded up to 41, and becomes 10.25.
    const float fA = std::ceil(oCVec3::Dot(v3Centre, v3Up) * fTexels / fRadius) * fRadius / fTexels;
    const float fB = std::ceil(oCVec3::Dot(v3Centre, v3Side) * fTexels / fRadius) * fRadius / fTexels;
    // The eye stands radius + 15 before the centre, leaving 15 units for casters in front of the
    // slice. For a radius of 64 the centre lies at depth 79 and the sphere around it from 15 to
    // 143, which is the far distance set below.
    const oCVec3 v3Eye =
        v3Up * fA + v3Side * fB + a_rDirection * (oCVec3::Dot(v3Centre, a_rDirection) - (fRadius + 15.0f));
    a_rViewMatrix.SetLookAt(v3Eye, v3Eye + a_rDirection, v3Up);
    a_rProjection.SetOrthographic(2.0f * fRadius, 2.0f * fRadius, 0.0001f, 2.0f * fRadius + 15.0f);
}

// --- the pool ---------------------------------------------------------------------

oCShadowLayerPool::~oCShadowLayerPool()
{
    // Reaches free layers only, so view layers must have returned their lists before the pool
    // ends.
    ReleaseFree();
}

oCShadowRenderLayer* oCShadowLayerPool::TakeFree(const oSShadowLayerKey& a_rKey,
                                                 oCTNodeList<oCShadowRenderLayer, 0>& a_rList)
{
    for (oCShadowRenderLayer* pLayer : m_lFree)
    {
        if (!(pLayer->GetKey() == a_rKey))
            continue;
        // Both lists use the same link in the layer, so it leaves one before it enters the other.
        // The loop ends right after, as the walk could not go on from a moved node.
        oUnlinkListNode<0>(m_lFree, pLayer);
        oPushListNodeFront<0>(a_rList, pLayer);
        pLayer->SetPoolValue(m_uPoolValue);
        return pLayer;
    }
    return nullptr;
}

oCShadowRenderLayer* oCShadowLayerPool::Acquire(const oSShadowLayerKey& a_rKey,
                                                oCTNodeList<oCShadowRenderLayer, 0>& a_rList)
{
    // At most two rounds: the second follows a release of every free layer.
    for (int iRound = 0; iRound < 2; ++iRound)
    {
        if (oCShadowRenderLayer* pLayer = TakeFree(a_rKey, a_rList))
            return pLayer;
        if (m_uCreated < m_uMaxLayers)
        {
            oCShadowRenderLayer* pLayer = new oCShadowRenderLayer();
            ++m_uCreated;
            pLayer->SetPoolValue(m_uPoolValue);
            // Only a positive override counts; 0 or less passes 0, which leaves the size to
            // ComputeMapSize.
            pLayer->AllocateShadowMap(m_iSizeOverride > 0 ? std::uint32_t(m_iSizeOverride) : 0u, a_rKey);
            oPushListNodeFront<0>(a_rList, pLayer);
            return pLayer;
        }
        if (m_lFree.IsEmpty())
            return nullptr;
        // With 16 layers made and 3 free under other keys, this drops the count to 13, and the
        // second round makes the new layer as number 14.
        ReleaseFree();
    }
    return nullptr;
}

void oCShadowLayerPool::Return(oCTNodeList<oCShadowRenderLayer, 0>& a_rList)
{
    while (!a_rList.IsEmpty())
    {
        oCShadowRenderLayer* pLayer = oPopListNodeFront<0>(a_rList);
        // The record belongs to the view layer's list of this frame.
        pLayer->m_pLight = nullptr;
        pLayer->m_bInUse = false;
        oPushListNodeBack<0>(m_lFree, pLayer);
    }
}

void oCShadowLayerPool::ReleaseFree()
{
    while (!m_lFree.IsEmpty())
    {
        delete oPopListNodeFront<0>(m_lFree);
        // Each deletion makes room for a new layer in Acquire; the test keeps the unsigned count
        // from wrapping below 0.
        if (m_uCreated > 0)
            --m_uCreated;
    }
}

void oCShadowLayerPool::CheckSizeOverride()
{
    const oIRenderModule* pModule = oIRenderModule::GetInstance();
    const std::uint32_t uOverride = pModule != nullptr ? pModule->m_uShadowMapSizeOverride : 0u;
    if (uOverride == m_uSeenModuleOverride)
        return;
    // The key holds no map size, so a free layer made under the earlier override would still match
    // in TakeFree; deleting it makes Acquire build a new map.
    if (m_uSeenModuleOverride != 0)
        ReleaseFree();
    m_uSeenModuleOverride = uOverride;
}

oCShadowRenderLayer* oCShadowLayerPool::Assign(oCRenderPipeline& a_rPipeline, const oC3dLightBase& a_rLight,
                                               oSForwardLight& a_rRecord, oCCamera* a_pCamera, oCGfxView& a_rView,
                                               oCTNodeList<oCShadowRenderLayer, 0>& a_rList, bool a_bShadowMaterials,
                                               oETextureFormat a_eDepthFormat)
{
    oSShadowLayerKey oKey;
    oKey.m_uSizeFactor = a_rLight.m_uFurtherSetting;
    oKey.m_eDepthFormat = a_eDepthFormat;
    oCShadowRenderLayer* pLayer = Acquire(oKey, a_rList);
    if (pLayer == nullptr)
    {
        // The record is cleared so that it does not go on pointing at the data of a layer it no
        // longer has.
        a_rRecord.m_pShadowData = nullptr;
        a_rRecord.m_bHasShadowMap = false;
        return nullptr;
    }
    if (oCTexture* pMap = pLayer->GetShadowMap())
    {
        const oETextureFilter eFilter = a_rRecord.m_uShadowFilter != 0 ? oETextureFilter::Bilinear : oETextureFilter::Nearest;
        // Set at every assignment, because the filter is not part of the key and a reused map may
        // have served a light with another one.
        pMap->Lock();
        pMap->SetDepthCompare(true);
        pMap->SetFilters(eFilter, eFilter);
        pMap->Unlock();
    }
    pLayer->m_pCamera = a_pCamera;
    pLayer->m_pLight = &a_rRecord;
    // The new culler passes into the layer's ownership, and the one from the previous use is
    // deleted here.
    pLayer->SetCuller(a_rPipeline.CreateShadowCuller());
    pLayer->m_bInUse = true;
    a_rRecord.m_pShadowData = &pLayer->GetShadowData();
    a_rRecord.m_bHasShadowMap = true;
    pLayer->m_bShadowMaterials = a_bShadowMaterials;
    // Comes last because it reads the light, the camera and the culler set above; the matrix the
    // record points at is filled here.
    pLayer->Prepare(a_rPipeline, a_rView);
    return pLayer;
}
