#pragma once

#include "Kernel/Hash/oCHashId.h"
#include "Kernel/Math/oCColor.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamHolder.h"

class oCDepthFogSettings;
class oCHeightFogSettings;
class oCShaderParamSet;

// The three shader parameters of a fog record in a layer's parameter set:
// its colour (vec4), its range (vec2) and its falloff (vec2). Bind creates
// them in the set with the values of a default record, Apply writes a
// record's values (flagged for upload; an inactive record's falloff scale,
// its second value, as 0, which switches its fog off), Unbind takes each from the set and
// destroys it. The set owns the parameters while they are bound: unbind
// before the set goes or is cleared.
//
// Depth fog: "s_FogColor", "s_FogRange" = (start^2, 1 / (end^2 - start^2)),
// "s_FogFalloffPower". Height fog: "s_FogHeightColor", "s_FogHeightRange" =
// (low, 1 / (high - low)), "s_FogHeightFalloffPower". The second range
// component is 0 when its divisor is 0.
// What both holders share: the three parameters by the names given, bound,
// written and removed alike.
class oCFogShaderParamHolder
{
public:
    void Unbind(oCShaderParamSet& a_rSet);

    oCVec4ShaderParamHolder m_oColor;
    oCVec2ShaderParamHolder m_oRange;
    oCVec2ShaderParamHolder m_oFalloff;

protected:
    struct oSNames
    {
        const oCHashId& m_rColor;
        const oCHashId& m_rRange;
        const oCHashId& m_rFalloff;
    };
    void BindValues(oCShaderParamSet& a_rSet, const oSNames& a_rNames, const oCColor& a_rColor, const oCVec2& a_rv2Range,
                    const oCVec2& a_rv2Falloff);
    void ApplyValues(const oCColor& a_rColor, const oCVec2& a_rv2Range, const oCVec2& a_rv2Falloff);
};

class oCDepthFogShaderParamHolder : public oCFogShaderParamHolder
{
public:
    void Bind(oCShaderParamSet& a_rSet);
    void Apply(const oCDepthFogSettings& a_rSettings);
};

class oCHeightFogShaderParamHolder : public oCFogShaderParamHolder
{
public:
    void Bind(oCShaderParamSet& a_rSet);
    void Apply(const oCHeightFogSettings& a_rSettings);
};

// The range values: (a^2, 1 / (b^2 - a^2)) for distances, (a, 1 / (b - a))
// for heights; 0 for an inverse whose divisor is 0 (or not finite).
oCVec2 oDepthFogRange(float a_fStart, float a_fEnd);
oCVec2 oHeightFogRange(float a_fLow, float a_fHigh);
