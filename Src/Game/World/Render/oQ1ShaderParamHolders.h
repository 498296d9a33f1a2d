#pragma once

#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamHolder.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Resources/oCTResourcePtr.h"

class oCShaderParamSet;
class oCQ1AmbientSettings;
class oCQ1DirectionalSettings;
class oCQ1FogSettings;
class oIQ1SkySettings;

// The blended look records reach the shaders through these groups. Create
// adds each holder's parameter to the set with its initial value (flagged
// changed); Release takes each existing one out, destroys it and clears the
// holder. A holder without a parameter (before Create, after Release, or
// when the set made none) ignores writes. Main thread only.

// The remaster fog in the compositing layer's set: "s_FogColor",
// "s_FogRange" (far, 1 / (near - far); 0 when near equals far),
// "s_FogHeightColor", "s_FogHeightRange" (h0, h1; (h0, h0 + 0.001) when
// they are equal), "s_FogFalloffPower". Created with the fog record's
// defaults as stored: range (5000, 0).
class oCQ1FogShaderParamHolder
{
public:
    void Create(oCShaderParamSet& a_rSet);
    void Release(oCShaderParamSet& a_rSet);
    void Apply(const oCQ1FogSettings& a_rSettings);

    oCVec4ShaderParamHolder m_oColor;
    oCVec2ShaderParamHolder m_oRange;
    oCVec4ShaderParamHolder m_oHeightColor;
    oCVec2ShaderParamHolder m_oHeightRange;
    oCVec2ShaderParamHolder m_oFalloff;
};

// Sky colour, cloud colour and cloud time of one look (created (0, 0, 0, 1),
// (1, 1, 1, 1) and 1). Apply writes the two colours only: the cloud time is
// the synchronisation's.
class oCQ1SkyShaderParamHolder
{
public:
    virtual ~oCQ1SkyShaderParamHolder() = default;
    void Create(oCShaderParamSet& a_rSet);
    void Release(oCShaderParamSet& a_rSet);
    void Apply(const oIQ1SkySettings& a_rSettings);

    oCVec4ShaderParamHolder m_oSkyColor;
    oCVec4ShaderParamHolder m_oCloudColor;
    oCFloatShaderParamHolder m_oCloudTime;

protected:
    oCQ1SkyShaderParamHolder(const char* a_pSky, const char* a_pCloud, const char* a_pTime)
        : m_pSkyName(a_pSky), m_pCloudName(a_pCloud), m_pTimeName(a_pTime)
    {
    }

private:
    const char* m_pSkyName;
    const char* m_pCloudName;
    const char* m_pTimeName;
};

// "s_OrgSkyColor", "s_OrgCloudColor", "s_OrgCloudTime".
class oCQ1OriginalSkyShaderParamHolder : public oCQ1SkyShaderParamHolder
{
public:
    oCQ1OriginalSkyShaderParamHolder() : oCQ1SkyShaderParamHolder("s_OrgSkyColor", "s_OrgCloudColor", "s_OrgCloudTime")
    {
    }
};

// "s_RemSkyColor", "s_RemCloudColor", "s_RemCloudTime".
class oCQ1RemasterSkyShaderParamHolder : public oCQ1SkyShaderParamHolder
{
public:
    oCQ1RemasterSkyShaderParamHolder() : oCQ1SkyShaderParamHolder("s_RemSkyColor", "s_RemCloudColor", "s_RemCloudTime")
    {
    }
};

// The pipeline's copy of the last applied ambient record, which the light
// components read. Each texture pointer holds one reference (a copy takes
// its own, so it keeps its maps whatever the pipeline's values become). A
// fresh record holds defined values: no maps, mix 0, white, intensities 1.
class oCQ1AmbientParamValues
{
public:
    oCQ1AmbientParamValues() = default;
    oCQ1AmbientParamValues(const oCQ1AmbientParamValues&) = default;
    oCQ1AmbientParamValues& operator=(const oCQ1AmbientParamValues&) = default;
    virtual ~oCQ1AmbientParamValues() = default;

    void Fill(const oCQ1AmbientSettings& a_rSettings);

    oCTResourcePtr<oCTexture> m_pIrradianceFrom;
    oCTResourcePtr<oCTexture> m_pRadianceFrom;
    oCTResourcePtr<oCTexture> m_pIrradianceTo;
    oCTResourcePtr<oCTexture> m_pRadianceTo;
    float m_fMapMix = 0.0f;
    oCColor m_cColor{1.0f, 1.0f, 1.0f, 1.0f};
    float m_fIntensity = 1.0f;
    float m_fForwardIntensity = 1.0f;
};

// The pipeline's copy of the last applied directional record. A fresh
// record: white, identity, intensity 1, extent 1.
class oCQ1DirectionalParamValues
{
public:
    virtual ~oCQ1DirectionalParamValues() = default;

    void Fill(const oCQ1DirectionalSettings& a_rSettings);

    oCColor m_cColor{1.0f, 1.0f, 1.0f, 1.0f};
    oCQuaternion m_qRotation;
    float m_fIntensity = 1.0f;
    float m_fExtent = 1.0f;
};
