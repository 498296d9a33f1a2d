/*
 * Carries blended look records to where rendering reads them. Fog and sky values go into shader
 * parameters, so Create has to bind the holders to a set before Apply has an effect, and Release
 * ends that. Ambient and directional values are instead copied by Fill into plain records, with no
 * shader parameter touched.
 */
#include "Game/World/Render/oQ1ShaderParamHolders.h"

#include "Kernel/Hash/oCHashId.h"
#include "Engine/Render/Pipeline/oIRenderPipelineBloc.h"
#include "Game/World/Render/oQ1LookSettings.h"

namespace oQ1ParamHoldersImpl
{
oCVec4 ToVec4(const oCColor& a_rColor)
{
    return oCVec4(a_rColor.m_fR, a_rColor.m_fG, a_rColor.m_fB, a_rColor.m_fA);
}

// The holders' own Create members hide this one, so each brings it in with a using declaration.
template<class THolder, class TValue>
void Create(oCShaderParamSet& a_rSet, THolder& a_rHolder, const char* a_pName, const TValue& a_rValue)
{
    // Bind writes the initial value, which flags the parameter changed.
    a_rHolder.Bind(a_rSet, oCHashId(a_pName), a_rValue);
}
} // namespace oQ1ParamHoldersImpl

// --- fog --------------------------------------------------------------------------

void oCQ1FogShaderParamHolder::Create(oCShaderParamSet& a_rSet)
{
    using oQ1ParamHoldersImpl::Create;
    Create(a_rSet, m_oColor, "s_FogColor", oCVec4(0.0f, 0.0f, 0.0f, 1.0f));
    // The second component is the factor Apply computes, not the near distance; 0 is also what
    // Apply writes when near equals far.
    Create(a_rSet, m_oRange, "s_FogRange", oCVec2(5000.0f, 0.0f));
    Create(a_rSet, m_oHeightColor, "s_FogHeightColor", oCVec4(0.0f, 0.0f, 0.0f, 1.0f));
    Create(a_rSet, m_oHeightRange, "s_FogHeightRange", oCVec2(-1000.0f, -100.0f));
    Create(a_rSet, m_oFalloff, "s_FogFalloffPower", oCVec2(1.0f, 1.0f));
}

void oCQ1FogShaderParamHolder::Release(oCShaderParamSet& a_rSet)
{
    oReleaseHolder(a_rSet, m_oColor);
    oReleaseHolder(a_rSet, m_oRange);
    oReleaseHolder(a_rSet, m_oHeightColor);
    oReleaseHolder(a_rSet, m_oHeightRange);
    oReleaseHolder(a_rSet, m_oFalloff);
}

void oCQ1FogShaderParamHolder::Apply(const oCQ1FogSettings& a_rSettings)
{
    using oQ1ParamHoldersImpl::ToVec4;
    const float fFar = a_rSettings.m_fFarDistance, fNear = a_rSettings.m_fNearDistance;
    m_oColor.SetValue(ToVec4(a_rSettings.m_cColor));
    // The test avoids a division by zero. Near 0 and far 5000 give (5000, -0.0002); the factor is
    // negative whenever near lies below far.
    m_oRange.SetValue(oCVec2(fFar, fNear == fFar ? 0.0f : 1.0f / (fNear - fFar)));
    m_oHeightColor.SetValue(ToVec4(a_rSettings.m_cHeightColor));
    const float fLow = a_rSettings.m_v2HeightRange.m_fX, fHigh = a_rSettings.m_v2HeightRange.m_fY;
    // Equal heights are spread so that the range has an extent: -100 and -100 become -100 and
    // about -99.999. Unequal heights pass through in their stored order, unsorted.
    m_oHeightRange.SetValue(oCVec2(fLow, fLow == fHigh ? float(double(fLow) + 0.001) : fHigh));
    m_oFalloff.SetValue(a_rSettings.m_v2FalloffPower);
}

// --- sky --------------------------------------------------------------------------

void oCQ1SkyShaderParamHolder::Create(oCShaderParamSet& a_rSet)
{
    using oQ1ParamHoldersImpl::Create;
    // The names are bare pointers handed over by the derived class's constructor, so they must
    // stay valid until this call; string literals do.
    Create(a_rSet, m_oSkyColor, m_pSkyName, oCVec4(0.0f, 0.0f, 0.0f, 1.0f));
    Create(a_rSet, m_oCloudColor, m_pCloudName, oCVec4(1.0f, 1.0f, 1.0f, 1.0f));
    Create(a_rSet, m_oCloudTime, m_pTimeName, 1.0f);
}

void oCQ1SkyShaderParamHolder::Release(oCShaderParamSet& a_rSet)
{
    oReleaseHolder(a_rSet, m_oSkyColor);
    oReleaseHolder(a_rSet, m_oCloudColor);
    oReleaseHolder(a_rSet, m_oCloudTime);
}

void oCQ1SkyShaderParamHolder::Apply(const oIQ1SkySettings& a_rSettings)
{
    m_oSkyColor.SetValue(oQ1ParamHoldersImpl::ToVec4(a_rSettings.m_cSkyColor));
    m_oCloudColor.SetValue(oQ1ParamHoldersImpl::ToVec4(a_rSettings.m_cCloudColor));
}

// --- values -----------------------------------------------------------------------

void oCQ1AmbientParamValues::Fill(const oCQ1AmbientSettings& a_rSettings)
{
    // A null map in the record replaces the one held here, so no map of an earlier record lingers.
    m_pIrradianceFrom = a_rSettings.m_pIrradianceMapFrom;
    m_pRadianceFrom = a_rSettings.m_pRadianceMapFrom;
    m_pIrradianceTo = a_rSettings.m_pIrradianceMapTo;
    m_pRadianceTo = a_rSettings.m_pRadianceMapTo;
    m_fMapMix = a_rSettings.m_fMapMix;
    m_cColor = a_rSettings.m_cColor;
    m_fIntensity = a_rSettings.m_fIntensity;
    m_fForwardIntensity = a_rSettings.m_fForwardIntensity;
}

void oCQ1DirectionalParamValues::Fill(const oCQ1DirectionalSettings& a_rSettings)
{
    // A record just reset has intensity 0, so filling from it replaces the 1 a fresh copy starts
    // with.
    m_cColor = a_rSettings.m_cColor;
    m_qRotation = a_rSettings.m_qRotation;
    m_fIntensity = a_rSettings.m_fIntensity;
    m_fExtent = a_rSettings.m_fExtent;
}
