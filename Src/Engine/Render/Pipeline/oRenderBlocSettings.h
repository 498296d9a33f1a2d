#pragma once

#include "Engine/Render/Pipeline/oIRenderPipelineSettings.h"

#include <cstdint>

// The settings records of the effect blocs (oIRenderPipelineBloc.h). They
// have no reflected members: Serialize writes their fields as unnamed values
// after the base record's, in a fixed order; a field added in a later class
// version (the minor number) is read only from files of at least that
// version, so older files keep its default. Unsigned fields blend through
// floats and are truncated back (oBlendSettingsCount); booleans switch at
// half weight as each class says.

// An unsigned count blended as every record blends it: through floats,
// truncated. A result below 0 gives 0, one beyond the 32-bit range (or not a
// number, from odd weights or file values) keeps the value.
std::uint32_t oBlendSettingsCount(std::uint32_t a_uValue, std::uint32_t a_uOther, float a_fWeight);

// Ambient occlusion (class version 1.3).
class oCSsaoRenderBlocSettings : public oIRenderPipelineSettings
{
    oMETA_CLASS_DECLARE(oCSsaoRenderBlocSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0F4D9174;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    void ResetToDefaults() override;
    void BlendFrom(const oIRenderPipelineSettings& a_rOther, float a_fWeight) override;

    std::uint32_t m_uKernelSeed = 0;
    std::uint32_t m_uNoiseSeed = 0;
    float m_fPower = 1.0f;
    float m_fRadius = 1.0f;
    float m_fMinAngle = 0.08726646f; // radians (5 degrees)
    std::uint32_t m_uKernelSize = 16;
    float m_fBlurRadius = 1.0f;
    // Read by the owner's compositing, not by the bloc.
    float m_fMix = 1.0f;
    float m_fCullDistance = 50.0f;
};

// Indirect light (class version 1.4). A record stored under the old class
// name "oCSsdoRenderBlocSettings" reads as this class; one of version 1.0
// loads with its override flag cleared.
class oCSsgiRenderBlocSettings : public oIRenderPipelineSettings
{
    oMETA_CLASS_DECLARE(oCSsgiRenderBlocSettings);

public:
    static constexpr std::uint32_t ClassId = 0x109F7B70;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    void ResetToDefaults() override;
    void BlendFrom(const oIRenderPipelineSettings& a_rOther, float a_fWeight) override;

    std::uint32_t m_uSeed = 0; // saved and blended only
    std::uint32_t m_uNoiseSeed = 0;
    float m_fPower = 50.0f;
    float m_fRadiusMin = 0.01f;
    float m_fRadiusMax = 3.0f;
    float m_fAngle = 0.08726646f; // saved and blended only
    std::uint32_t m_uKernelCount = 2;
    std::uint32_t m_uTapsPerRay = 2;
    // Read by the owner's compositing, not by the bloc.
    float m_fMix = 0.0f;
    float m_fDistance = 50.0f; // saved and blended only
    float m_fIntersectionBias = 0.1f;
    float m_fNoiseScaleFactor = 1.0f;
    std::uint32_t m_uBlurTaps = 6;
    float m_fBlurSigma = 6.0f;
    bool m_bFlag = true; // saved and blended only
};

// Bloom (class version 1.0).
class oCBloomRenderBlocSettings : public oIRenderPipelineSettings
{
    oMETA_CLASS_DECLARE(oCBloomRenderBlocSettings);

public:
    static constexpr std::uint32_t ClassId = 0x113BB573;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    void ResetToDefaults() override;
    void BlendFrom(const oIRenderPipelineSettings& a_rOther, float a_fWeight) override;
    // At level 0, an active record whose threshold exceeds 1 is reported.
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pObject, std::int32_t a_iValue,
                   const oCString& a_rsOwnerName) override;

    std::uint32_t m_uKernelSize = 2;
    float m_fExtractThreshold = 1.0f;
    // Read by the owner's final compositing, not by the bloc.
    float m_fGlowMix = 0.0f;
};

// The depth of field the pipelines build (class version 1.2).
class oCDof2RenderBlocSettings : public oIRenderPipelineSettings
{
    oMETA_CLASS_DECLARE(oCDof2RenderBlocSettings);

public:
    static constexpr std::uint32_t ClassId = 0x113FA844;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    void ResetToDefaults() override;
    void BlendFrom(const oIRenderPipelineSettings& a_rOther, float a_fWeight) override;
    // At level 0: a working scale other than 0.5, a speed below 0.5 and the
    // debug switch are reported.
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pObject, std::int32_t a_iValue,
                   const oCString& a_rsOwnerName) override;

    float m_fNearWeight = 0.0f;
    float m_fNearBlurry = -10.0f;
    float m_fNearSharp = 0.0f;
    float m_fFarSharp = 100.0f;
    float m_fFarBlurry = 200.0f;
    float m_fMaxBlurSize = 0.0f;
    float m_fSpeed = 3.0f;
    float m_fWorkingScale = 0.5f;
    bool m_bDebug = false;
};

// The older depth of field (class version 1.1).
class oCDofRenderBlocSettings : public oIRenderPipelineSettings
{
    oMETA_CLASS_DECLARE(oCDofRenderBlocSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0F5BE785;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    void ResetToDefaults() override;
    void BlendFrom(const oIRenderPipelineSettings& a_rOther, float a_fWeight) override;

    float m_fNearBlurry = 0.0f;
    float m_fNearSharp = 1.0f;
    float m_fFarSharp = 100.0f;
    float m_fFarBlurry = 200.0f;
    // The largest circle of confusion as a fraction of the target height.
    float m_fMaxCocRadius = 0.001f;
    float m_fFarMixFactor = 10.0f;
};

// The multi-level blur (class version 1.2).
class oCInfiniteBlurRenderBlocSettings : public oIRenderPipelineSettings
{
    oMETA_CLASS_DECLARE(oCInfiniteBlurRenderBlocSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0F4DAD9C;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    void ResetToDefaults() override;
    void BlendFrom(const oIRenderPipelineSettings& a_rOther, float a_fWeight) override;

    float m_fWeightOffset = 3.0f;
    float m_fWeightExponent = 1.0f;
    float m_fWeightScale = 1.0f;
    float m_fThreshold = 10.0f;
    float m_fSpare = 0.0f; // saved and blended only
};

// Distortion (class version 1.0): no fields of its own.
class oCDistortRenderBlocSettings : public oIRenderPipelineSettings
{
    oMETA_CLASS_DECLARE(oCDistortRenderBlocSettings);

public:
    static constexpr std::uint32_t ClassId = 0x1146876C;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    void ResetToDefaults() override {}
    void BlendFrom(const oIRenderPipelineSettings&, float) override {}
};
