#pragma once

#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCControlPointCurve.h"
#include "Kernel/Math/oCVec2.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/Render/Pipeline/oCLensRenderLayer.h"
#include "Engine/Render/Pipeline/oRenderSettingsRuntimes.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Resources/oCResourceRef.h"

#include <cstdint>

class oCFloatRamp;
class oCLensFlareRuntimePool;
struct oSLensFlareSource;

// A lens flare is a set of screen quads drawn additively over the picture
// for one light: a settings group of halo and advanced elements, each of
// which makes its runtime, which is a quad of the lens layer.

// The base of lens-flare element settings (class 79609642, abstract). Both
// kinds hold a material reference (by default "samples" "Lens1.mat.ot") and
// a texture reference, stored in their stored forms but not edited as
// members; the runtime draws with the material and binds the texture as
// "u_texture". The label is the texture reference's path.
class oILensFlareRsSettings : public oIRsSettings
{
    oMETA_CLASS_DECLARE(oILensFlareRsSettings);

public:
    static constexpr std::uint32_t ClassId = 79609642;
    static constexpr const char* DefaultMaterialCategory = "samples";
    static constexpr const char* DefaultMaterialPath = "Lens1.mat.ot";
    oMETA_CLASS_VIRTUALS()

    void AppendLabel(oCTString<char>& a_rOut) const override;

    virtual oCTResourceRef<oCMaterial>& GetMaterialRef() = 0;
    virtual oCTResourceRef<oCTexture>& GetTextureRef() = 0;
    const oCTResourceRef<oCTexture>& GetTextureRef() const
    {
        return const_cast<oILensFlareRsSettings*>(this)->GetTextureRef();
    }
    // The resolved resources: a reference not resolved yet is resolved
    // first; null for an empty reference or a file that does not load.
    oCMaterial* GetMaterialResource();
    oCTexture* GetTextureResource();
    // Resolves both non-empty references (after a load).
    void ResolveResources();
};

oCONTAINER_OBJECT_POINTER(oILensFlareRsSettings);

// Reads a curve stored in the older float-ramp form into the curve (its
// keys copied as linear keys, those that are not numbers dropped, then
// baked). False when the ramp does not read.
bool oReadFloatRampAsCurve(oISerializer& a_rSerializer, oCControlPointCurve& a_rCurve);
// A curve of the keys (0, 1) and (1, 1) over 0..1, baked.
void oResetLensCurve(oCControlPointCurve& a_rCurve);
// a_rfValue clamped into [lo, hi]; a value that is not a number takes lo.
void oClampLensValue(float& a_rfValue, float a_fLo, float a_fHi);

// A halo element (class 132508267, "Halo lens flare", class version 1.4):
// one quad centred on the projected light, sized in world units.
class oCHaloLensFlareSettings : public oILensFlareRsSettings
{
    oMETA_CLASS_DECLARE(oCHaloLensFlareSettings);

public:
    static constexpr std::uint32_t ClassId = 132508267;
    static constexpr std::uint32_t VersionMinor = 4;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCHaloLensFlareSettings();
    oCHaloLensFlareSettings(const oCHaloLensFlareSettings& a_rOther) = default;

    // Size, material, texture, colour, aspect ratio, world offset, rotation,
    // the intensity curve (the older ramp form up to minor 3), the texture
    // clamp (from minor 2), the angle curve (as the intensity curve). After
    // a read the size keeps its minimum 0 and the references resolve.
    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;
    oCTResourceRef<oCMaterial>& GetMaterialRef() override { return m_rMaterial; }
    oCTResourceRef<oCTexture>& GetTextureRef() override { return m_rTexture; }

    oCTResourceRef<oCMaterial> m_rMaterial;
    oCTResourceRef<oCTexture> m_rTexture;
    oCColor m_oColor{1.0f, 1.0f, 1.0f, 1.0f};
    float m_fSize = 1.0f;
    float m_fRotation = 0.0f;
    float m_fAspectRatio = 1.0f;
    oCVec2 m_v2TextureClamp{1.0f, 1.0f};
    oCVec3 m_v3WorldOffset{0.0f, 0.0f, 0.0f};
    oCControlPointCurve m_oIntensityToRadius;
    oCControlPointCurve m_oAngleToRadius;
};

// The parameters of an advanced element (class 54231, "Advanced lens
// quad"): a quad on the line from the projected light through the screen
// centre, sized in screen units and faded in size by the emission and
// incidence angles. Stored with a version word of its own (6 written).
class oCAdvancedLensRenderQuadParam
{
    oMETA_CLASS_DECLARE(oCAdvancedLensRenderQuadParam);

public:
    static constexpr std::uint32_t ClassId = 54231;
    static constexpr std::uint32_t Version = 6;
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCAdvancedLensRenderQuadParam();
    oCAdvancedLensRenderQuadParam(const oCAdvancedLensRenderQuadParam& a_rOther) = default;
    oCAdvancedLensRenderQuadParam& operator=(const oCAdvancedLensRenderQuadParam&) = default;

    // Version, material, texture (from 1), emission maximum and curve (older
    // ramp form up to 5), incidence maximum and curve, colour, the screen
    // size (width and height below 2), image rotation, dispersal, a dropped
    // boolean (from 3), texture clamp (from 4), rotation offset (from 5). A
    // version above 6 fails. After a read the maxima stay in 0.01..pi and
    // the sizes in 0..100; both directions resolve the references.
    bool Serialize(oISerializer& a_rSerializer);

    oCTResourceRef<oCMaterial> m_rMaterial;
    oCTResourceRef<oCTexture> m_rTexture;
    float m_fEmissionAngleMax = 3.14159265358979f;
    oCControlPointCurve m_oEmissionAngleIntensity;
    float m_fIncidenceAngleMax = 3.14159265358979f;
    oCControlPointCurve m_oIncidenceAngleIntensity;
    oCColor m_cColor{1.0f, 1.0f, 1.0f, 1.0f};
    oCVec2 m_v2TextureClamp{1.0f, 1.0f};
    float m_fScreenHalfHeight = 0.2f;
    float m_fWidthHeightRatio = 1.0f;
    float m_fImageRotation = 0.0f;
    float m_fRotationOffset = 0.0f;
    float m_fDispersal = 1.0f;
};

// An advanced element (class 79609646, "Advanced lens flare"): stores its
// parameter only.
class oCAdvancedLensFlareSettings : public oILensFlareRsSettings
{
    oMETA_CLASS_DECLARE(oCAdvancedLensFlareSettings);

public:
    static constexpr std::uint32_t ClassId = 79609646;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override { return m_oParam.Serialize(a_rSerializer); }
    oIMetaClass* GetRuntimeMetaClass() const override;
    oCTResourceRef<oCMaterial>& GetMaterialRef() override { return m_oParam.m_rMaterial; }
    oCTResourceRef<oCTexture>& GetTextureRef() override { return m_oParam.m_rTexture; }

    oCAdvancedLensRenderQuadParam m_oParam;
};

// The settings group of a lens flare: halo and advanced elements only.
class oCLensFlareSettingsGroup : public oCTRsSettingsGroup<oILensFlareRsSettings>
{
};

// The runtime of an element (class 79609643, abstract): a quad of the lens
// layer, reading its light through the pool that owns it.
class oILensFlareRsRuntime : public oIRsRuntime, public oILensRenderQuad
{
    oMETA_CLASS_DECLARE(oILensFlareRsRuntime);

public:
    static constexpr std::uint32_t ClassId = 79609643;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    oCLensFlareRuntimePool* GetSource() const { return m_pSource; }
    void SetSource(oCLensFlareRuntimePool* a_pSource) { m_pSource = a_pSource; }

    // The source record filled through the pool (the defaults without one).
    void RequestSource(oSLensFlareSource& a_rSource) const;

protected:
    // Takes the settings' material and texture, replacing what differs (the
    // layer then moves the quad to the bucket of its new keys).
    void OnSettingsSet() override;

    oCLensFlareRuntimePool* m_pSource = nullptr;
};

// The camera's forward axis: eye to target, normalised; (0, 0, 1) when the
// two nearly meet.
oCVec3 oLensCameraForward(const oCCamera& a_rCamera);
// Whether the quad of that centre and half extents touches -1..1 in x and y.
bool oIsLensQuadOnScreen(float a_fX, float a_fY, float a_fHalfX, float a_fHalfY);
// Appends the quad of an element: half extents scaled by the texture clamp,
// the middle part of the texture, rotated, every vertex in the colour.
void oAppendLensQuad(oSTriangleMesh& a_rMesh, float a_fX, float a_fY, float a_fHalfX, float a_fHalfY,
                     const oCVec2& a_rv2Clamp, float a_fRotation, const oCColor& a_cColor);

// The runtime of a halo (class 132508356).
class oCHaloLensFlareRuntime : public oILensFlareRsRuntime
{
    oMETA_CLASS_DECLARE(oCHaloLensFlareRuntime);

public:
    static constexpr std::uint32_t ClassId = 132508356;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    void AppendQuads(oSTriangleMesh& a_rMesh, const oCMatrix4& a_rm4ViewProjection, const oCCamera& a_rCamera,
                     float a_fAspect, oCTexture* a_pInputTexture, std::uint8_t a_u8Flag) override;
};

// The runtime of an advanced element (class 79609645).
class oCAdvancedLensFlareRuntime : public oILensFlareRsRuntime
{
    oMETA_CLASS_DECLARE(oCAdvancedLensFlareRuntime);

public:
    static constexpr std::uint32_t ClassId = 79609645;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    void AppendQuads(oSTriangleMesh& a_rMesh, const oCMatrix4& a_rm4ViewProjection, const oCCamera& a_rCamera,
                     float a_fAspect, oCTexture* a_pInputTexture, std::uint8_t a_u8Flag) override;
};
