#pragma once

// The bodies of the deferred PBR light kinds of oLightTypeMaterials.h, for
// the source files that instantiate them on a family base (the pipeline
// library for the stock family, a look's library for its own).

#include "Kernel/Math/oCVec2.h"
#include "Engine/Render/Pipeline/oLightTypeMaterials.h"
#include "Engine/Render/Pipeline/oSForwardLight.h"
#include "Engine/Render/Pipeline/oSRenderSwitches.h"

namespace oLightTypeImpl
{
oCVec4 ColorOf(const oSLightRecord& a_rLight);
// The look-at view of the light: from its position along its z axis, its y
// axis up.
oCMatrix4 LightView(const oSLightRecord& a_rLight);
// This frame's forward record of the light in the array (the first whose
// node is the light), when it holds a shadow map.
const oSForwardLight* FindShadowRecord(const oSLightRecord& a_rLight, std::uint32_t a_uArray);
// The shadow inputs of the spot and directional kinds: this frame's map,
// matrix and level 3 when the light asks for shadows and has a map; none
// (identity, the default texture, compute off) when it asks and has none or
// when it does not ask, unless a_bKeep leaves them as they are: only when
// the inputs bound are the light's own (a_ruInputsOf, the light that last
// wrote them, names it), never another light's.
void ApplyShadow(bool a_bCompute, const oSForwardLight* a_pRecord, bool a_bKeep,
                 oCBoolShaderParam* a_pCompute, oCMatrix4ShaderParam* a_pMatrix, oCTextureShaderParam* a_pMap,
                 oCIntShaderParam* a_pLevel, std::uintptr_t a_uLight, std::uintptr_t& a_ruInputsOf);
} // namespace oLightTypeImpl

template <class TBase> void oCTDeferredPbrAmbLightTypeMaterial<TBase>::SetupProgram()
{
    TBase::SetupProgram();
    m_pColor = this->AddVec4("p_lightColor");
    m_pIntensity = this->AddFloat("p_lightIntensity");
    this->SetShader(this->m_pShaderName);
}

template <class TBase>
void oCTDeferredPbrAmbLightTypeMaterial<TBase>::ApplyLight(const oSLightRecord& a_rLight)
{
    m_pColor->SetValue(oLightTypeImpl::ColorOf(a_rLight));
    m_pIntensity->SetValue(a_rLight.m_fDiffuseIntensity);
}

template <class TBase> void oCTDeferredPbrDirLightTypeMaterial<TBase>::SetupProgram()
{
    TBase::SetupProgram();
    m_pDirection = this->AddVec3("p_lightDirection");
    m_pColor = this->AddVec4("p_lightColor");
    m_pIntensity = this->AddFloat("p_lightIntensity");
    m_pLightMatrix = this->AddMatrix("p_lightMatrix");
    m_pPcfPreCompute = this->AddTexture("PCFPreCompute");
    this->SetShader(this->m_pShaderName);
    m_pNearFar = this->AddVec2("p_nearFar");
    m_pRange = this->AddFloat("range");
    m_pComputeShadow = this->AddBool("p_computeShadow");
    m_pShadowMap = this->AddTexture("shadowMap");
    m_pShadowMatrix = this->AddMatrix("shadowMatrix");
    m_pFilteringLevel = this->AddInt("p_shadowFilteringLevel");
    m_pOnlyInExtent = this->AddBool("p_lightOnlyInExtent");
}

template <class TBase>
void oCTDeferredPbrDirLightTypeMaterial<TBase>::ApplyLight(const oSLightRecord& a_rLight)
{
    using namespace oLightTypeImpl;
    m_pDirection->SetValue(a_rLight.GetDirection());
    m_pColor->SetValue(ColorOf(a_rLight));
    m_pIntensity->SetValue(a_rLight.m_fDiffuseIntensity);
    const bool bCompute = a_rLight.m_bCastsShadows && oGetRenderSwitches().m_bShadows;
    m_pComputeShadow->SetValue(bCompute);
    const float fNear = a_rLight.m_fShadowNear, fFar = a_rLight.m_fShadowFar;
    float fWidth = a_rLight.m_fShadowWidth, fHeight = a_rLight.m_fShadowHeight;
    const bool bBounded = a_rLight.m_bBounded, bKeep = a_rLight.m_bKeepShadowInputs;
    m_pNearFar->SetValue(oCVec2(fNear, fFar));
    m_pRange->SetValue(a_rLight.m_fRange);
    if (!(fWidth > 0.1f && fHeight > 0.1f))
        fWidth = fHeight = 0.1f;
    oCMatrix4 m4Projection;
    m4Projection.SetOrthographic(fWidth, fHeight, fNear, fFar);
    oCMatrix4 m4Light;
    m4Light.Multiply(m4Projection, LightView(a_rLight));
    m_pLightMatrix->SetValue(m4Light);
    m_pOnlyInExtent->SetValue(bBounded);
    ApplyShadow(bCompute,
                bCompute ? FindShadowRecord(a_rLight, oSForwardLightList::ArrayDirectional) : nullptr, bKeep,
                m_pComputeShadow, m_pShadowMatrix, m_pShadowMap, m_pFilteringLevel, a_rLight.m_uLightId,
                this->m_uShadowInputsOf);
}

template <class TBase> std::uint32_t oCTDeferredPbrDirLightTypeMaterial<TBase>::GetProgramFlags() const
{
    std::uint32_t uFlags = 0;
    if (m_pComputeShadow != nullptr && !m_pComputeShadow->GetValue())
        uFlags |= NoShadowFlag;
    if (m_pOnlyInExtent != nullptr && !m_pOnlyInExtent->GetValue())
        uFlags |= UnboundedFlag;
    return uFlags;
}

template <class TBase> void oCTDeferredPbrOmniLightTypeMaterial<TBase>::SetupProgram()
{
    TBase::SetupProgram();
    m_pLightMatrix = this->AddMatrix("lightMatrix");
    m_pPosition = this->AddVec3("p_lightPosition");
    m_pColor = this->AddVec4("p_lightColor");
    m_pIntensity = this->AddFloat("p_lightIntensity");
    m_pRadius = this->AddFloat("p_lightRadius");
    m_pFlatRadius = this->AddFloat("p_lightFlatRadius");
    m_pControl = this->AddFloat("p_lightControl");
    this->SetShader(this->m_pShaderName);
}

template <class TBase>
void oCTDeferredPbrOmniLightTypeMaterial<TBase>::ApplyLight(const oSLightRecord& a_rLight)
{
    m_pPosition->SetValue(a_rLight.GetPosition());
    m_pColor->SetValue(oLightTypeImpl::ColorOf(a_rLight));
    m_pLightMatrix->SetValue(oLightTypeImpl::LightView(a_rLight));
    m_pRadius->SetValue(a_rLight.m_fRange);
    m_pFlatRadius->SetValue(a_rLight.m_fFlatRadius);
    m_pControl->SetValue(a_rLight.m_fFalloffControl);
    m_pIntensity->SetValue(a_rLight.m_fDiffuseIntensity);
}

template <class TBase> void oCTDeferredPbrSpotLightTypeMaterial<TBase>::SetupProgram()
{
    TBase::SetupProgram();
    m_pPosition = this->AddVec3("p_LightPosition");
    m_pDirection = this->AddVec3("p_LightDirection");
    m_pColor = this->AddVec4("p_LightColor");
    m_pIntensity = this->AddFloat("p_LightIntensity");
    m_pConeRadius = this->AddFloat("p_LightConeRadius");
    m_pMaxDist = this->AddFloat("p_LightMaxDist");
    m_pComputeShadow = this->AddBool("p_computeShadow");
    m_pShadowMap = this->AddTexture("ShadowMap");
    m_pShadowMatrix = this->AddMatrix("ShadowMatrix");
    m_pFilteringLevel = this->AddInt("p_shadowFilteringLevel");
    this->SetShader(this->m_pShaderName);
}

template <class TBase>
bool oCTDeferredPbrSpotLightTypeMaterial<TBase>::GetLitCone(const oSLightRecord& a_rLight,
                                                            float& a_rfHalfAngle, float& a_rfLength) const
{
    a_rfHalfAngle = a_rLight.m_fConeHalfAngle;
    a_rfLength = a_rLight.m_fConeLength;
    return true;
}

template <class TBase>
void oCTDeferredPbrSpotLightTypeMaterial<TBase>::ApplyLight(const oSLightRecord& a_rLight)
{
    using namespace oLightTypeImpl;
    m_pPosition->SetValue(a_rLight.GetPosition());
    m_pColor->SetValue(ColorOf(a_rLight));
    float fHalfAngle = 0.0f, fRange = 0.0f;
    GetLitCone(a_rLight, fHalfAngle, fRange);
    m_pConeRadius->SetValue(fHalfAngle);
    m_pIntensity->SetValue(a_rLight.m_fDiffuseIntensity);
    m_pDirection->SetValue(a_rLight.GetDirection());
    m_pMaxDist->SetValue(fRange);
    const bool bCompute = a_rLight.m_bCastsShadows;
    ApplyShadow(bCompute, bCompute ? FindShadowRecord(a_rLight, oSForwardLightList::ArraySpot) : nullptr,
                false, m_pComputeShadow, m_pShadowMatrix, m_pShadowMap, m_pFilteringLevel,
                a_rLight.m_uLightId, this->m_uShadowInputsOf);
}

template <class TBase> std::uint32_t oCTDeferredPbrSpotLightTypeMaterial<TBase>::GetProgramFlags() const
{
    return m_pComputeShadow != nullptr && !m_pComputeShadow->GetValue() ? NoShadowFlag : 0u;
}
