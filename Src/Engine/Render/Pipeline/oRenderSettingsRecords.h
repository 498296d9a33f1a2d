#pragma once

#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCVec2.h"
#include "Engine/Render/Pipeline/oIRenderPipelineSettings.h"

#include <cstdint>

class oISerializer;

// The values both fog records hold: a colour, the two distances (depth fog:
// start and end from the camera) or heights (height fog: where the fog is
// full and where it ends) and two shaping values passed to the shader as
// they are.
struct oSFogSettingsValues
{
    oCColor m_cColor{0.0f, 0.0f, 0.0f, 1.0f};
    float m_fFirst = 0.0f;
    float m_fSecond = 0.0f;
    oCVec2 m_v2Falloff{1.0f, 1.0f};

    // Colour, the two floats, the falloff; false at the first failure.
    bool Serialize(oISerializer& a_rSerializer);
    // Every value interpolated linearly by a_fWeight.
    void BlendFrom(const oSFogSettingsValues& a_rOther, float a_fWeight);
};

// Fog that grows with the distance from the camera (class version 1.0).
class oCDepthFogSettings : public oIRenderPipelineSettings
{
    oMETA_CLASS_DECLARE(oCDepthFogSettings);

public:
    static constexpr std::uint32_t ClassId = 0x130AB66A;
    static constexpr float DefaultStart = 5000.0f;
    static constexpr float DefaultEnd = 5001.0f;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCDepthFogSettings() { ResetToDefaults(); }

    bool Serialize(oISerializer& a_rSerializer) override;
    void ResetToDefaults() override;
    void BlendFrom(const oIRenderPipelineSettings& a_rOther, float a_fWeight) override;

    float GetStartDistance() const { return m_oValues.m_fFirst; }
    float GetEndDistance() const { return m_oValues.m_fSecond; }

    // m_fFirst: start distance, m_fSecond: end distance.
    oSFogSettingsValues m_oValues;
};

// Fog that grows below a height (class version 1.0).
class oCHeightFogSettings : public oIRenderPipelineSettings
{
    oMETA_CLASS_DECLARE(oCHeightFogSettings);

public:
    static constexpr std::uint32_t ClassId = 0x130AB66B;
    static constexpr float DefaultLow = -5001.0f;
    static constexpr float DefaultHigh = -5000.0f;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCHeightFogSettings() { ResetToDefaults(); }

    bool Serialize(oISerializer& a_rSerializer) override;
    void ResetToDefaults() override;
    void BlendFrom(const oIRenderPipelineSettings& a_rOther, float a_fWeight) override;

    float GetLowHeight() const { return m_oValues.m_fFirst; }
    float GetHighHeight() const { return m_oValues.m_fSecond; }

    // m_fFirst: low height (full fog), m_fSecond: high height (no fog).
    oSFogSettingsValues m_oValues;
};

// The gamma exponent (class version 1.0). No pipeline of the engine applies
// it yet: their gamma parameter keeps the same default.
class oCGammaRenderSettings : public oIRenderPipelineSettings
{
    oMETA_CLASS_DECLARE(oCGammaRenderSettings);

public:
    static constexpr std::uint32_t ClassId = 0x11EB75B3;
    static constexpr float DefaultGamma = 0.4545f;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    void ResetToDefaults() override { m_fGamma = DefaultGamma; }
    void BlendFrom(const oIRenderPipelineSettings& a_rOther, float a_fWeight) override;

    float m_fGamma = DefaultGamma;
};

// The shadow filtering level (class version 1.0): 0 to 3 in use; 4 (16x
// PCF) is reported by the data check. Blends through floats, truncated.
class oCShadowRenderSettings : public oIRenderPipelineSettings
{
    oMETA_CLASS_DECLARE(oCShadowRenderSettings);

public:
    static constexpr std::uint32_t ClassId = 0x10BE6C58;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    void ResetToDefaults() override { m_iFilteringLevel = 0; }
    void BlendFrom(const oIRenderPipelineSettings& a_rOther, float a_fWeight) override;
    // At level 0, a warning about the owning object when the level is 4.
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pObject, std::int32_t a_iValue,
                   const oCString& a_rsOwnerName) override;

    std::int32_t m_iFilteringLevel = 0;
};
