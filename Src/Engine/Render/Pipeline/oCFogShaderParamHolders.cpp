/*
 * Fills the colour, range and falloff parameters for depth fog and height fog. The two holder
 * types differ in parameter names and range formula, and share the base's code for binding,
 * applying and unbinding. Bind has to run before Apply, since it attaches the holders to a
 * parameter set, and Unbind must be given that same set.
 */
#include "Engine/Render/Pipeline/oCFogShaderParamHolders.h"

#include "Engine/Render/Pipeline/oRenderSettingsRecords.h"

#include <cmath>

namespace oFogHolderImpl
{
float SafeInverse(float a_fDivisor)
{
    // Testing for zero is not enough: the inverse of a tiny divisor such as 1e-40 overflows to
    // infinity. The check below turns that, and NaN, into 0 as well.
    const float fInverse = a_fDivisor != 0.0f ? 1.0f / a_fDivisor : 0.0f;
    return std::isfinite(fInverse) ? fInverse : 0.0f;
}

oCVec4 ToVec4(const oCColor& a_rColor)
{
    return oCVec4(a_rColor.m_fR, a_rColor.m_fG, a_rColor.m_fB, a_rColor.m_fA);
}

// The falloff the shaders get: the record's, with its scale (the second
// value) 0 when the record is inactive, which leaves no fog at all.
oCVec2 Falloff(const oCVec2& a_rv2Falloff, bool a_bActive)
{
    return a_bActive ? a_rv2Falloff : oCVec2(a_rv2Falloff.m_fX, 0.0f);
}

template <class THolder> void Drop(THolder& a_rHolder, oCShaderParamSet& a_rSet)
{
    // Clearing the pointer after removal makes a second Unbind harmless.
    if (a_rHolder.m_pParam != nullptr)
        a_rSet.RemoveParam(a_rHolder.m_pParam);
    a_rHolder.m_pParam = nullptr;
}
} // namespace oFogHolderImpl

// Works in squared distances, so a squared distance minus the first value, times the second, runs
// from 0 at the start to 1 at the end. Start 30 and end 50 give (900, 1 / 1600 = 0.000625); equal
// distances give a factor of 0.
oCVec2 oDepthFogRange(float a_fStart, float a_fEnd)
{
    const float fStart2 = a_fStart * a_fStart;
    return oCVec2(fStart2, oFogHolderImpl::SafeInverse(a_fEnd * a_fEnd - fStart2));
}

oCVec2 oHeightFogRange(float a_fLow, float a_fHigh)
{
    // Linear, unlike the depth range: heights 10 and 60 give (10, 0.02).
    return oCVec2(a_fLow, oFogHolderImpl::SafeInverse(a_fHigh - a_fLow));
}

void oCFogShaderParamHolder::BindValues(oCShaderParamSet& a_rSet, const oSNames& a_rNames, const oCColor& a_rColor,
                                        const oCVec2& a_rv2Range, const oCVec2& a_rv2Falloff)
{
    m_oColor.Bind(a_rSet, a_rNames.m_rColor, oFogHolderImpl::ToVec4(a_rColor));
    m_oRange.Bind(a_rSet, a_rNames.m_rRange, a_rv2Range);
    m_oFalloff.Bind(a_rSet, a_rNames.m_rFalloff, a_rv2Falloff);
}

void oCFogShaderParamHolder::ApplyValues(const oCColor& a_rColor, const oCVec2& a_rv2Range, const oCVec2& a_rv2Falloff)
{
    m_oColor.SetValue(oFogHolderImpl::ToVec4(a_rColor));
    m_oRange.SetValue(a_rv2Range);
    m_oFalloff.SetValue(a_rv2Falloff);
}

void oCFogShaderParamHolder::Unbind(oCShaderParamSet& a_rSet)
{
    oFogHolderImpl::Drop(m_oColor, a_rSet);
    oFogHolderImpl::Drop(m_oRange, a_rSet);
    oFogHolderImpl::Drop(m_oFalloff, a_rSet);
}

void oCDepthFogShaderParamHolder::Bind(oCShaderParamSet& a_rSet)
{
    static const oCHashId s_oColor("s_FogColor"), s_oRange("s_FogRange"), s_oFalloff("s_FogFalloffPower");
    const oCDepthFogSettings oDefault;
    // The default falloff is bound as it is; the record's active flag only takes part in Apply.
    BindValues(a_rSet, {s_oColor, s_oRange, s_oFalloff}, oDefault.m_oValues.m_cColor,
               oDepthFogRange(oDefault.GetStartDistance(), oDefault.GetEndDistance()), oDefault.m_oValues.m_v2Falloff);
}

void oCDepthFogShaderParamHolder::Apply(const oCDepthFogSettings& a_rSettings)
{
    ApplyValues(a_rSettings.m_oValues.m_cColor, oDepthFogRange(a_rSettings.GetStartDistance(), a_rSettings.GetEndDistance()),
                oFogHolderImpl::Falloff(a_rSettings.m_oValues.m_v2Falloff, a_rSettings.GetActive()));
}

void oCHeightFogShaderParamHolder::Bind(oCShaderParamSet& a_rSet)
{
    static const oCHashId s_oColor("s_FogHeightColor"), s_oRange("s_FogHeightRange"),
        s_oFalloff("s_FogHeightFalloffPower");
    const oCHeightFogSettings oDefault;
    BindValues(a_rSet, {s_oColor, s_oRange, s_oFalloff}, oDefault.m_oValues.m_cColor,
               oHeightFogRange(oDefault.GetLowHeight(), oDefault.GetHighHeight()), oDefault.m_oValues.m_v2Falloff);
}

void oCHeightFogShaderParamHolder::Apply(const oCHeightFogSettings& a_rSettings)
{
    // An inactive record still sends its colour and range; only the falloff scale switches the fog
    // off.
    ApplyValues(a_rSettings.m_oValues.m_cColor, oHeightFogRange(a_rSettings.GetLowHeight(), a_rSettings.GetHighHeight()),
                oFogHolderImpl::Falloff(a_rSettings.m_oValues.m_v2Falloff, a_rSettings.GetActive()));
}
