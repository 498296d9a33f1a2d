#include "Engine/Render/Pipeline/oCFogShaderParamHolders.h"

#include "Engine/Render/Pipeline/oRenderSettingsRecords.h"

#include <cmath>

namespace oFogHolderImpl
{
float SafeInverse(float a_fDivisor)
{
    const float fInverse = a_fDivisor != 0.0f ? 1.0f / a_fDivisor : 0.0f;
    return std::isfinite(fInverse) ? fInverse : 0.0f;
}

oCVec4 ToVec4(const oCColor& a_rColor)
{
    return oCVec4(a_rColor.m_fR, a_rColor.m_fG, a_rColor.m_fB, a_rColor.m_fA);
}

template <class THolder> void Drop(THolder& a_rHolder, oCShaderParamSet& a_rSet)
{
    if (a_rHolder.m_pParam != nullptr)
        a_rSet.RemoveParam(a_rHolder.m_pParam);
    a_rHolder.m_pParam = nullptr;
}
} // namespace oFogHolderImpl

oCVec2 oDepthFogRange(float a_fStart, float a_fEnd)
{
    const float fStart2 = a_fStart * a_fStart;
    return oCVec2(fStart2, oFogHolderImpl::SafeInverse(a_fEnd * a_fEnd - fStart2));
}

oCVec2 oHeightFogRange(float a_fLow, float a_fHigh)
{
    return oCVec2(a_fLow, oFogHolderImpl::SafeInverse(a_fHigh - a_fLow));
}

void oCDepthFogShaderParamHolder::Bind(oCShaderParamSet& a_rSet)
{
    const oCDepthFogSettings oDefault;
    m_oColor.Bind(a_rSet, oCHashId("s_FogColor"), oFogHolderImpl::ToVec4(oDefault.m_oValues.m_cColor));
    m_oRange.Bind(a_rSet, oCHashId("s_FogRange"), oDepthFogRange(oDefault.GetStartDistance(), oDefault.GetEndDistance()));
    m_oFalloff.Bind(a_rSet, oCHashId("s_FogFalloffPower"), oDefault.m_oValues.m_v2Falloff);
}

void oCDepthFogShaderParamHolder::Apply(const oCDepthFogSettings& a_rSettings)
{
    m_oColor.SetValue(oFogHolderImpl::ToVec4(a_rSettings.m_oValues.m_cColor));
    m_oRange.SetValue(oDepthFogRange(a_rSettings.GetStartDistance(), a_rSettings.GetEndDistance()));
    m_oFalloff.SetValue(a_rSettings.m_oValues.m_v2Falloff);
}

void oCDepthFogShaderParamHolder::Unbind(oCShaderParamSet& a_rSet)
{
    oFogHolderImpl::Drop(m_oColor, a_rSet);
    oFogHolderImpl::Drop(m_oRange, a_rSet);
    oFogHolderImpl::Drop(m_oFalloff, a_rSet);
}

void oCHeightFogShaderParamHolder::Bind(oCShaderParamSet& a_rSet)
{
    const oCHeightFogSettings oDefault;
    m_oColor.Bind(a_rSet, oCHashId("s_FogHeightColor"), oFogHolderImpl::ToVec4(oDefault.m_oValues.m_cColor));
    m_oRange.Bind(a_rSet, oCHashId("s_FogHeightRange"), oHeightFogRange(oDefault.GetLowHeight(), oDefault.GetHighHeight()));
    m_oFalloff.Bind(a_rSet, oCHashId("s_FogHeightFalloffPower"), oDefault.m_oValues.m_v2Falloff);
}

void oCHeightFogShaderParamHolder::Apply(const oCHeightFogSettings& a_rSettings)
{
    m_oColor.SetValue(oFogHolderImpl::ToVec4(a_rSettings.m_oValues.m_cColor));
    m_oRange.SetValue(oHeightFogRange(a_rSettings.GetLowHeight(), a_rSettings.GetHighHeight()));
    m_oFalloff.SetValue(a_rSettings.m_oValues.m_v2Falloff);
}

void oCHeightFogShaderParamHolder::Unbind(oCShaderParamSet& a_rSet)
{
    oFogHolderImpl::Drop(m_oColor, a_rSet);
    oFogHolderImpl::Drop(m_oRange, a_rSet);
    oFogHolderImpl::Drop(m_oFalloff, a_rSet);
}
