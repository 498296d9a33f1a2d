#pragma once

#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCVec2.h"
#include "Engine/Render/Pipeline/oIRenderPipelineSettings.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Resources/oCTResourcePtr.h"

#include <cstdint>

// The look records of a level: ambient light and environment maps, sky and
// cloud colours, distance and height fog, the sun and the level-of-detail
// distances. The settings stack keeps one blended record per class (reset,
// then blended towards every contribution) and hands it to the game's
// pipeline, which routes it to its consumer.
//
// None registers members: Serialize writes the base's flags, then the
// values by position, without names, in the order each class gives. A value
// a later minor version added is read only from files whose class table
// records that minor; otherwise it keeps the rule its class states. The
// first value that fails ends the record with false (what was read stays).
// Main thread only.

// Ambient light (1.1). Stored: RadianceMap, IrradianceMap, Color, Intensity,
// ForwardIntensity (minor 0: absent, set to Intensity). The four map
// pointers and MapMix are run-time state: each pointer holds one reference.
class oCQ1AmbientSettings : public oIRenderPipelineSettings
{
    oMETA_CLASS_DECLARE(oCQ1AmbientSettings);

public:
    static constexpr std::uint32_t ClassId = 316448395;
    static constexpr std::uint16_t VersionMinor = 1;
    static constexpr const char* DefaultRadianceMap = "Lights\\Q1_Env_zadaz_Test.tga";
    static constexpr const char* DefaultIrradianceMap = "Lights\\Q1_Env_zadaz_Ir.tga";

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCQ1AmbientSettings();
    // Every field; the pointers take a reference each.
    oCQ1AmbientSettings(const oCQ1AmbientSettings& a_rOther) = default;
    oCQ1AmbientSettings& operator=(const oCQ1AmbientSettings&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;
    // Resolves each reference not resolved yet; a map that resolves becomes
    // both its From and its To pointer. One that does not leaves them.
    void AcquireResources() override;
    // The four pointers and both references' textures let go.
    void ReleaseResources() override;
    // Values and the two default paths (unresolved); pointers and MapMix
    // stay as they are.
    void ResetToDefaults() override;
    // Color and both intensities lerped; MapMix := w; at w exactly 1 the
    // From maps take the other's From maps; in every case the To maps take
    // the other's From maps. Over one stack pass the shaders so mix the maps
    // of the last two contributions.
    void BlendFrom(const oIRenderPipelineSettings& a_rOther, float a_fWeight) override;

    oCTResourceRef<oCTexture> m_rRadianceMap;
    oCTResourcePtr<oCTexture> m_pRadianceMapFrom;
    oCTResourcePtr<oCTexture> m_pRadianceMapTo;
    oCTResourceRef<oCTexture> m_rIrradianceMap;
    oCTResourcePtr<oCTexture> m_pIrradianceMapFrom;
    oCTResourcePtr<oCTexture> m_pIrradianceMapTo;
    // 0 in a record never blended: the From maps alone.
    float m_fMapMix = 0.0f;
    oCColor m_cColor{1.0f, 1.0f, 1.0f, 1.0f};
    // For lights drawn in the deferred path only; ForwardIntensity for any
    // other.
    float m_fIntensity = 1.0f;
    float m_fForwardIntensity = 1.0f;
};

// Sky and cloud colours and the cloud speed (phase units per second); one
// layout for both looks. Stored: SkyColor, CloudColor, CloudSpeed.
class oIQ1SkySettings : public oIRenderPipelineSettings
{
    oMETA_CLASS_DECLARE(oIQ1SkySettings);

public:
    static constexpr std::uint32_t ClassId = 318177112;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    void ResetToDefaults() override;
    void BlendFrom(const oIRenderPipelineSettings& a_rOther, float a_fWeight) override;

    oCColor m_cSkyColor{0.0f, 0.0f, 0.0f, 1.0f};
    oCColor m_cCloudColor{1.0f, 1.0f, 1.0f, 1.0f};
    float m_fCloudSpeed = 1.0f;
};

// Stored and blended; no consumer reads it (the synchronisation writes the
// original sky's parameters).
class oCQ1OriginalSkySettings : public oIQ1SkySettings
{
    oMETA_CLASS_DECLARE(oCQ1OriginalSkySettings);

public:
    static constexpr std::uint32_t ClassId = 318177113;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
};

// The remaster bloc's sky and cloud colours and cloud speed; only this very
// class reaches them.
class oCQ1RemasterSkySettings : public oIQ1SkySettings
{
    oMETA_CLASS_DECLARE(oCQ1RemasterSkySettings);

public:
    static constexpr std::uint32_t ClassId = 318177114;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
};

// Distance and height fog of the remaster look (1.2). Stored: Color,
// FarDistance, NearDistance, HeightRange, HeightColor (minor below 2:
// absent, set to Color), FalloffPower (minor 0: absent, default kept).
class oCQ1FogSettings : public oIRenderPipelineSettings
{
    oMETA_CLASS_DECLARE(oCQ1FogSettings);

public:
    static constexpr std::uint32_t ClassId = 313597470;
    static constexpr std::uint16_t VersionMinor = 2;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    void ResetToDefaults() override;
    void BlendFrom(const oIRenderPipelineSettings& a_rOther, float a_fWeight) override;

    oCColor m_cColor{0.0f, 0.0f, 0.0f, 1.0f};
    float m_fFarDistance = 5000.0f;
    float m_fNearDistance = 0.0f;
    oCColor m_cHeightColor{0.0f, 0.0f, 0.0f, 1.0f};
    // The two heights that bound the height fog.
    oCVec2 m_v2HeightRange{-1000.0f, -100.0f};
    oCVec2 m_v2FalloffPower{1.0f, 1.0f};
};

// The original look's distance fog. Stored: Color, FarDistance,
// NearDistance. Stored and blended; no consumer reads it.
class oCQ1OriginalFogSettings : public oIRenderPipelineSettings
{
    oMETA_CLASS_DECLARE(oCQ1OriginalFogSettings);

public:
    static constexpr std::uint32_t ClassId = 321460258;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    void ResetToDefaults() override;
    void BlendFrom(const oIRenderPipelineSettings& a_rOther, float a_fWeight) override;

    oCColor m_cColor{0.0f, 0.0f, 0.0f, 1.0f};
    float m_fFarDistance = 5000.0f;
    float m_fNearDistance = 0.0f;
};

// The sun (1.1). Stored: Color, Rotation, Intensity, Extent (minor 0:
// absent, default kept).
//
// The class remembers one colour, rotation and extent for the program
// (LastLitValues: white, identity, 40 at start): they are the defaults of
// every record made or reset afterwards. A blend from or to a dark record
// (intensity below DarkIntensity) takes, respectively keeps, the lit
// record's colour, rotation and extent unchanged and remembers them; two
// lit records lerp colour and extent and slerp the rotation. The intensity
// is lerped in every case. So a sun that fades keeps its direction and box
// instead of sliding towards the defaults.
class oCQ1DirectionalSettings : public oIRenderPipelineSettings
{
    oMETA_CLASS_DECLARE(oCQ1DirectionalSettings);

public:
    static constexpr std::uint32_t ClassId = 316344464;
    static constexpr std::uint16_t VersionMinor = 1;
    static constexpr float DarkIntensity = 1e-7f;

    struct oSLitValues
    {
        oCColor m_cColor{1.0f, 1.0f, 1.0f, 1.0f};
        oCQuaternion m_qRotation;
        float m_fExtent = 40.0f;
    };
    // The remembered values (tests restore them).
    static oSLitValues& LastLitValues();

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCQ1DirectionalSettings();
    bool Serialize(oISerializer& a_rSerializer) override;
    // The remembered colour, rotation and extent, intensity 0.
    void ResetToDefaults() override;
    void BlendFrom(const oIRenderPipelineSettings& a_rOther, float a_fWeight) override;

    oCColor m_cColor;
    oCQuaternion m_qRotation;
    float m_fIntensity = 0.0f;
    // Width and height of the directional light's box.
    float m_fExtent = 40.0f;
};

// The two level-of-detail distances of the game's pipeline. Stored:
// StartDistance, EndDistance.
class oCQ1LoDSettings : public oIRenderPipelineSettings
{
    oMETA_CLASS_DECLARE(oCQ1LoDSettings);

public:
    static constexpr std::uint32_t ClassId = 315676079;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    void ResetToDefaults() override;
    void BlendFrom(const oIRenderPipelineSettings& a_rOther, float a_fWeight) override;

    float m_fStartDistance = 5.0f;
    float m_fEndDistance = 35.0f;
};
