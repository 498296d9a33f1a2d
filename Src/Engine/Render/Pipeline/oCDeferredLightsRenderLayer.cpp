/*
 * Draws the scene's omni lights one after another into the layer's target, starting from black.
 * The constructor makes a unit sphere, one material and a set of shader inputs; Render writes the
 * two inverse matrices once per frame and then position, colour and inverse radius before each
 * light's draw. Two view contexts are kept side by side: the camera's own, for spheres placed in
 * the world, and a small orthographic one, for spheres already measured on the screen. The scene
 * and camera pointers have to be set beforehand, otherwise Render returns before it touches the
 * module.
 */
#include "Engine/Render/Pipeline/oCDeferredLightsRenderLayer.h"

#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Module/oIRenderModule.h"
#include "Engine/Render/Pipeline/oCDeferredPbrLightsRenderLayer.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oSDrawItem.h"
#include "Engine/Render/Pipeline/oSPassContext.h"
#include "Engine/Render/Pipeline/oSRenderState.h"
#include "Engine/Render/Pipeline/oSRenderViewContext.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Scene/oC3dLights.h"
#include "Engine/Scene/oCSceneGraph.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCDeferredLightsRenderLayer, oCDeferredLightsRenderLayer::ClassId, oCDependantRenderLayer,
                            oEMetaRoute::Virtual)

namespace oOmniPrePassImpl
{
// The point through the matrix as a row vector with w 1.
oCVec4 Project(const oCMatrix4& a_rm4, const oCVec3& a_rv3)
{
    return a_rm4.TransformVec4(oCVec4(a_rv3.m_fX, a_rv3.m_fY, a_rv3.m_fZ, 1.0f));
}

} // namespace oOmniPrePassImpl

oCDeferredLightsRenderLayer::oCDeferredLightsRenderLayer(const char* a_pName) : oCDependantRenderLayer(a_pName)
{
    oMakeLightVolumeSphere(m_rSphere);
    // These pointers come out of m_oParams and are the handles Render writes through, so they are
    // of use only while the set keeps its entries; the destructor clears it.
    m_pInvViewProj = m_oParams.AddMatrix4Param(oCHashId("u_InvViewProj"));
    m_pNormalInvView = m_oParams.AddMatrix4Param(oCHashId("u_NormalInvView"));
    m_pLightPos = m_oParams.AddVec4Param(oCHashId("u_lightPos"));
    m_pLightCol = m_oParams.AddVec4Param(oCHashId("u_lightCol"));
    m_pLightRad = m_oParams.AddVec4Param(oCHashId("u_lightRad"));
    m_pNZ = m_oParams.AddTextureParam(oCHashId("u_NZ"));
    m_pAS = m_oParams.AddTextureParam(oCHashId("u_AS"));
    m_pZ = m_oParams.AddTextureParam(oCHashId("u_Z"));
    m_rMaterial = oCreateDynamicMaterial();
    if (oCMaterial* pMaterial = m_rMaterial.Get())
    {
        pMaterial->Lock();
        pMaterial->SetShaderName(oCString("PrepassLightsOmni"));
        pMaterial->m_bFog = false;
        pMaterial->Unlock();
    }
}

oCDeferredLightsRenderLayer::~oCDeferredLightsRenderLayer()
{
    m_rMaterial.Release();
    m_oParams.Clear();
    m_rSphere.Release();
}

oIMetaClass* oCDeferredLightsRenderLayer::GetMetaClass() const
{
    return GetStaticMetaClass();
}

std::uint32_t oCDeferredLightsRenderLayer::GetClassHash() const
{
    return ClassId;
}

void oCDeferredLightsRenderLayer::Render(oCRenderPipeline&, oCGfxView& a_rView)
{
    using namespace oOmniPrePassImpl;
    // Reset ahead of the early return, so that a Render without a scene or camera leaves both
    // counts at 0 instead of last frame's numbers.
    m_uVolumes = m_uScreens = 0;
    oIRenderModule* pModule = oIRenderModule::GetInstance();
    if (m_pScene == nullptr || m_pCamera == nullptr || pModule == nullptr)
        return;
    // A copy, because fog is switched off for this layer and the caller's camera must keep its own
    // setting.
    oCCamera oCamera = *m_pCamera;
    oCamera.m_oFog.m_bEnabled = false;
    const oCUInt2 oSize = a_rView.GetSize();
    const oCInt2 oPixels(std::int32_t(oSize.m_uX < 0x7FFFFFFFu ? oSize.m_uX : 0x7FFFFFFFu),
                         std::int32_t(oSize.m_uY < 0x7FFFFFFFu ? oSize.m_uY : 0x7FFFFFFFu));
    pModule->BeginLayerSized(this, oPixels);
    pModule->Clear(oCColor(0.0f, 0.0f, 0.0f, 1.0f), true, false);
    oSRenderState oState;
    oInitRenderState(oState);
    oState.m_uDepthFunction = 0;
    oState.m_bDepthWrite = false;
    oSBlendState oBlend;
    oBlend.m_aTargets[0].m_uMode = 2;
    oSetBlendState(oState, oBlend);
    pModule->ApplyRenderState(&oState);

    oSPlaneSet oFrustum;
    oCamera.GetFrustum(oSize, oFrustum);
    oCVec3 v3Forward = oCamera.m_v3Target - oCamera.m_v3Position;
    // Position and target in the same place give no direction; +Z stands in, as a zero vector
    // can't be normalised.
    if (v3Forward.SquaredLength() < 1e-7f)
        v3Forward = oCVec3(0.0f, 0.0f, 1.0f);
    else
        v3Forward.Normalize();
    // The screen camera: from the origin along the view, orthographic of
    // height 1 and aspect 1.
    oCCamera oScreen;
    oScreen.m_v3Position = oCVec3();
    oScreen.m_v3Target = v3Forward;
    const float fLength = v3Forward.Length();
    oScreen.m_fTargetDistance = fLength > 1e-7f ? fLength : 1e-7f;
    oScreen.m_bOrthographic = true;
    oScreen.m_fOrthographicHeight = 1.0f;
    oScreen.m_fAspect = 1.0f;
    oScreen.m_bUseViewMatrix = false;
    oCMatrix4 m4ScreenView, m4ScreenProjection;
    oScreen.GetWorldToViewMatrix(m4ScreenView);
    oScreen.GetProjection(oSize, m4ScreenProjection);

    oCMatrix4 m4View, m4Projection, m4ViewProjection, m4Inverse;
    oCamera.GetWorldToViewMatrix(m4View);
    oCamera.GetProjection(oSize, m4Projection);
    m4ViewProjection.Multiply(m4Projection, m4View);
    // A matrix that can't be inverted is replaced by a default-constructed one, so a failed result
    // doesn't reach the shader.
    m_pNormalInvView->SetValue(m4Inverse.TryInvert(m4View) ? m4Inverse : oCMatrix4());
    m_pInvViewProj->SetValue(m4Inverse.TryInvert(m4ViewProjection) ? m4Inverse : oCMatrix4());
    oSRenderViewContext oVolume, oScreenContext;
    oVolume.Build(m4View, m4Projection);
    oScreenContext.Build(m4ScreenView, m4ScreenProjection);
    for (oSRenderViewContext* pContext : {&oVolume, &oScreenContext})
    {
        pContext->m_iWidth = oPixels.m_iX;
        pContext->m_iHeight = oPixels.m_iY;
        pContext->m_bLightsEnabled = false;
    }

    oCMaterial* pMaterial = m_rMaterial.Get();
    oCShaderVariant* pVariant = oResolveLightVariant(pMaterial, false);
    // Without a usable variant the lights are left out, but the layer has still been begun and
    // cleared and is ended below, so the target holds plain black.
    if (pVariant != nullptr)
    {
        pModule->UseShaderVariant(pVariant);
        oSPassContext oPass;
        oPass.m_pVariant = pVariant;
        pModule->BeginMaterial(pMaterial, &oPass);
        const oCVec3 v3Eye = oCamera.m_v3Position;
        oCVec3 v3Left;
        oCamera.GetLeft(v3Left);
        for (const oC3dOmniLight* pLight : m_pScene->GetLists().m_lOmniLights)
        {
            const float fRadius = pLight->m_fDistMax;
            // Written as a negation so that a NaN radius is dropped along with zero and negative
            // ones; 1 / fRadius below relies on it.
            if (!pLight->IsEnabled() || !(fRadius > 0.0f) ||
                (pLight->m_fDiffuseIntensity == 0.0f && pLight->m_fAmbientIntensity == 0.0f))
                continue;
            const oCVec3 v3Position = pLight->GetWorldTransform().GetTranslation();
            if (oFrustum.IsSphereOutside(v3Position, fRadius))
                continue;
            oCColor cColor = pLight->m_cColor;
            const float fDistance = oCVec3::Distance(v3Eye, v3Position);
            if (m_fFadeEnd != 0.0f)
            {
                if (fDistance > m_fFadeEnd)
                    continue;
                if (fDistance > m_fFadeStart)
                {
                    // Linear from 1 at the fade start to 0 at the fade end: with 50 and 100, a
                    // light 75 away gets (100 - 75) / 50 = 0.5. Equal start and end don't reach
                    // this division, since a distance past one is also past the other and was
                    // skipped above. Alpha is not faded.
                    const float fFade = (m_fFadeEnd - fDistance) / (m_fFadeEnd - m_fFadeStart);
                    cColor.m_fR *= fFade;
                    cColor.m_fG *= fFade;
                    cColor.m_fB *= fFade;
                }
            }
            m_pLightPos->SetValue(oCVec4(v3Position.m_fX, v3Position.m_fY, v3Position.m_fZ, 0.0f));
            m_pLightCol->SetValue(oCVec4(cColor.m_fR, cColor.m_fG, cColor.m_fB, cColor.m_fA));
            m_pLightRad->SetValue(oCVec4(1.0f / fRadius, 0.0f, 0.0f, 0.0f));
            // The lights share the same three inputs, so these have to be sent again after each
            // change and before the draw.
            pModule->ApplyShaderParams(pVariant, &m_oParams, oSShaderParamsContext());

            oSDrawItem oItem;
            oItem.m_pMaterial = pMaterial;
            oItem.m_pVariant = pVariant;
            oItem.m_pMeshBuffer = m_rSphere.Get();
            oItem.m_bUnlit = true;
            const oSRenderViewContext* pContext = &oVolume;
            // True when the sphere may reach in front of the near plane, where its surface would
            // be cut open. With near 0.1 and radius 5, a light 4 ahead gives 5.1 > 4 and goes the
            // flat way; one 10 ahead is drawn as a volume.
            if (oCamera.m_fNear + fRadius > oCVec3::Dot(v3Position - v3Eye, v3Forward))
            {
                // Inside: the sphere's size on the screen, drawn flat.
                const oCVec4 v4Centre = Project(m4ViewProjection, v3Position);
                // A centre in the plane of the eye has no screen position; the light is dropped
                // before the division by w and enters neither count.
                if (std::fabs(v4Centre.m_fW) < 1e-7f)
                    continue;
                const oCVec4 v4Side = Project(m4ViewProjection, v3Position + v3Left * (2.0f * fRadius));
                const float fX = v4Centre.m_fX / v4Centre.m_fW, fY = v4Centre.m_fY / v4Centre.m_fW;
                const float fScreen = oCVec3(fX - v4Side.m_fX / v4Side.m_fW, fY - v4Side.m_fY / v4Side.m_fW,
                                             -v4Side.m_fZ / v4Side.m_fW)
                                          .Length();
                oItem.m_m4World = oMakeLightVolumeMatrix(fScreen, oCVec3(fX, fY, 0.0f));
                pContext = &oScreenContext;
                ++m_uScreens;
            }
            else
            {
                oItem.m_m4World = oMakeLightVolumeMatrix(fRadius, v3Position);
                ++m_uVolumes;
            }
            // The context has to match the matrix chosen above: world units go with the camera's
            // context, projected units with the orthographic one.
            oItem.m_pViewContext = pContext;
            pModule->BeginObject(pMaterial, &oItem, pContext, &oPass);
            pModule->DrawRenderItem(&oItem, nullptr, pContext);
            pModule->EndObject(pMaterial, &oItem, &oPass);
        }
        pModule->EndMaterial(pMaterial);
        pModule->UnuseShaderVariant(pVariant);
    }
    pModule->EndLayer(this, &oVolume);
}
