#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Hash/oCHashId.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Math/oCVec4.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Materials/oCMaterialOverride.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Vfx/Particles/oI3dParticleRenderer.h"

#include <cstdint>

struct oSParticle;
class oCFloatShaderParam;
class oCVec4ShaderParam;

// Settings of the mesh particle renderer (class 0x4BF64E0, version 1.7,
// "Mesh spawner renderer"): the geometry drawn at each particle, its
// rotation and scale, an optional material for every part, and the shader
// parameters that receive particle values. Stored after the base values,
// keyless: the geometry; at minors up to 4 a bool read and dropped; from
// minor 1 the rotation factor and the material; from 2 the colour
// parameter's name; from 3 the four state overrides (an engine fixed array:
// surplus stored words dropped, missing ones 2); from 4 the life and size
// parameter names; at minors up to 4 a second dropped bool; from 7 the two
// extra names; from 6 the scale ((1, 1, 1) before). Non-finite factors or
// scales fail the read. Objects stored under the old name
// "oI3dParticleRendererMeshSettings" read as this class.
class oI3dMeshParticleRendererSettings : public oI3dParticleRendererSetting
{
    oMETA_CLASS_DECLARE(oI3dMeshParticleRendererSettings);

public:
    static constexpr uint32_t ClassId = 0x4BF64E0;
    static constexpr uint16_t VersionMinor = 7;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    oIMetaClass* GetRuntimeMetaClass() const override;
    // The scale's largest component x half the size.
    float GetMaxParticleSize(float a_fSize) const override;
    // The five parameter identifiers from their names (0 for an empty name).
    void RebuildParamIds();
    // Whether drawing needs a parameter record per particle: a colour
    // parameter is named or a state override is not 2.
    bool UsesPerParticleValues() const;

    oCTResourceRef<oCGeometry> m_rGeometry;
    oCVec3 m_v3RotationFactor{0.0f, 0.0f, 0.0f};
    oCTResourceRef<oCMaterial> m_rMaterial;
    oCString m_sColorParam;
    uint32_t m_aeStateOverride[4] = {2, 2, 2, 2};
    oCString m_sLifeParam;
    oCString m_sSizeParam;
    oCString m_sExtraParam1;
    oCString m_sExtraParam2;
    oCVec3 m_v3Scale{1.0f, 1.0f, 1.0f};
    uint32_t m_uColorParamId = 0;
    uint32_t m_uLifeParamId = 0;
    uint32_t m_uSizeParamId = 0;
    uint32_t m_uExtraParam1Id = 0;
    uint32_t m_uExtraParam2Id = 0;
};

// Draws the setting's geometry at every live particle (class 0x4BF64E2):
// one instanced draw per part for a one-part mesh and two particles or more
// without per-particle values, else one primitive per particle and part
// (with the particle's own parameter record when per-particle values are
// used). Answers whether the handler took any primitive.
//
// Per-particle records live on the heap, one allocation each, so a record
// keeps its address when the array of them grows: the parameter handles
// into their sets stay valid.
class oI3dMeshParticleRenderer : public oI3dParticleRenderer
{
    oMETA_CLASS_DECLARE(oI3dMeshParticleRenderer);

public:
    static constexpr uint32_t ClassId = 0x4BF64E2;
    // What one particle draws with when it needs values of its own.
    struct oSParticleRecord
    {
        oCMaterialOverride m_oOverride;
        // Bit i: state override i asked for (word 1).
        uint32_t m_uOverrideMask = 0;
    };

    oI3dMeshParticleRenderer() = default;
    // A copy takes the setting link, distance, flags and geometry; the next
    // Render fills the per-frame arrays.
    oI3dMeshParticleRenderer(const oI3dMeshParticleRenderer& a_rOther);
    oI3dMeshParticleRenderer& operator=(const oI3dMeshParticleRenderer&) = delete;
    ~oI3dMeshParticleRenderer() override;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    uint32_t GetClassHash() const override { return ClassId; }

    bool Render(oIDrawPrimitiveHandler& a_rHandler, oCPartHolder3dObject& a_rHolder) override;
    void OnEffectStop(bool a_bClear) override;

    // Frees the per-particle records and their parameter handles.
    void ReleaseParticleData();
    // Holds a counted reference on the geometry (the old one released).
    void SetGeometry(oCGeometry* a_pGeometry) { m_pGeometry.Assign(a_pGeometry); }
    oCGeometry* GetGeometry() const { return m_pGeometry.Get(); }

    const oCTVector<oCMatrix4>& GetMatrices() const { return m_vMatrices; }
    const oCTVector<oCColor>& GetColors() const { return m_vColors; }
    const oCTVector<oCVec4>& GetUvOffsets() const { return m_vUvOffsets; }
    const oCTVector<oCBox3>& GetPartBounds() const { return m_vPartBounds; }
    const oCTVector<oSParticleRecord*>& GetRecords() const { return m_vpRecords; }
    const oCTVector<oCVec4ShaderParam*>& GetColorParams() const { return m_vpColorParams; }
    const oCTVector<oCFloatShaderParam*>& GetLifeParams() const { return m_vpLifeParams; }
    const oCTVector<oCFloatShaderParam*>& GetSizeParams() const { return m_vpSizeParams; }

    // The frame of a particle under a_rWorld: rows X = Y0 x Z, Y = Z x X,
    // Z (from the particle's axes, normalised, or the unit axes when too
    // short), its position as translation; then the node's matrix.
    static oCMatrix4 ParticleFrame(const oSParticle& a_rParticle, const oCMatrix4& a_rWorld);

protected:
    void OnSettingsSet() override;
    void OnDeactivated() override { ReleaseParticleData(); }

private:
    oCTResourcePtr<oCGeometry> m_pGeometry;
    oCTVector<oCMatrix4> m_vMatrices;
    oCTVector<oCColor> m_vColors;
    oCTVector<oCVec4> m_vUvOffsets;
    oCTVector<oSParticleRecord*> m_vpRecords;
    oCTVector<oCVec4ShaderParam*> m_vpColorParams;
    oCTVector<oCFloatShaderParam*> m_vpLifeParams;
    oCTVector<oCFloatShaderParam*> m_vpSizeParams;
    oCTVector<oCBox3> m_vPartBounds;
    oCBox3 m_b3Scaled = oCBox3::Empty();
};

// Replaces the geometry of every mesh particle renderer it visits with its
// own (holding one counted reference for its lifetime); always continues.
class oC3dMeshParticleRendererGeomTraverser : public oIRsRuntimeTraverser
{
public:
    explicit oC3dMeshParticleRendererGeomTraverser(oCGeometry* a_pGeometry) { m_pGeometry.Assign(a_pGeometry); }
    ~oC3dMeshParticleRendererGeomTraverser() override { m_pGeometry.Release(); }
    bool Visit(oIRsRuntime* a_pRuntime) override;

private:
    oCTResourcePtr<oCGeometry> m_pGeometry;
};
