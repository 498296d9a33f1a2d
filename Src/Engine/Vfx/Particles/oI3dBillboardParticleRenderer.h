#pragma once

#include "Kernel/Math/oCVec3.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Vfx/Particles/oI3dParticleRenderer.h"

#include <cstdint>

class oCMatrix4;
class oCParticleTank;
class oCSceneGraph;
struct oSDrawPrimitive;

// How a billboard quad is turned (stored as a signed 32-bit value, 0 .. 4):
// towards the camera, about the particle's Z axis (1) or Y axis (2) facing
// it, on the particle's own two axes (3), or with its normal on the camera.
enum oSParticleOrientType : uint32_t
{
    oPARTICLE_ORIENT_FACE_CAMERA = 0,
    oPARTICLE_ORIENT_UP_FACE_CAMERA = 1,
    oPARTICLE_ORIENT_AT_FACE_CAMERA = 2,
    oPARTICLE_ORIENT_FIX = 3,
    oPARTICLE_ORIENT_LOOK_AT_CAMERA = 4,
};

// Settings of billboard particle renderers (class 0x4BF53F5, version 1.2,
// "Billboard"): the material the quads are drawn with and how they are
// turned. Stored after the base values, keyless: at minor 0 a reference read
// and dropped; the material reference from minor 1; the orient type from
// minor 2, which must be 0 .. 4. Objects stored under the class's old name
// "oI3dParticleRendererBillboardSettings" read as this class.
class oI3dBillboardParticleRendererSettings : public oI3dParticleRendererSetting
{
    oMETA_CLASS_DECLARE(oI3dBillboardParticleRendererSettings);

public:
    static constexpr uint32_t ClassId = 0x4BF53F5;
    static constexpr uint16_t VersionMinor = 2;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    const oCTResourceRef<oCMaterial>& Ui_GetMaterialRef() const { return m_rMaterial; }
    // Takes the category, path and empty flag of a reference of any
    // resource type as a material reference (the material held so far is
    // released); unless it is empty, the material library then finds or
    // creates the material.
    void Ui_SetMaterialRef(const oCResourceRef& a_rRef);

    oCTResourceRef<oCMaterial> m_rMaterial;
    uint32_t m_eOrientType = oPARTICLE_ORIENT_FACE_CAMERA;
};

// Draws every live particle of the effect's tank as a quad of the setting's
// material (class 0x4BF53AF). Small effects that may merge go into their
// scene's particle batches instead of a draw of their own (see
// oAppendToParticleBatch); a merged effect answers false, so merging never
// marks an effect drawn.
class oI3dBillboardParticleRenderer : public oI3dParticleRenderer
{
    oMETA_CLASS_DECLARE(oI3dBillboardParticleRenderer);

public:
    static constexpr uint32_t ClassId = 0x4BF53AF;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    uint32_t GetClassHash() const override { return ClassId; }

    bool Render(oIDrawPrimitiveHandler& a_rHandler, oCPartHolder3dObject& a_rHolder) override;

    // Whether small billboard effects merge into scene batches (default on)
    // and below how many live particles they do (default 50). Process-wide,
    // main thread.
    static bool& MergingEnabled();
    static uint32_t& MergeThreshold();
};

// What a particle batch is filed under. Batches match on everything but the
// receive-shadows flag and the distance; a batch takes the distance of the
// last key appended to it.
struct oSParticleBatchKey
{
    oCMaterial* m_pMaterial = nullptr;
    uint32_t m_eOrientType = 0;
    bool m_bUnlit = false;
    bool m_bReceivesShadows = false;
    bool m_bCastsShadows = false;
    oCVec3 m_v3Vector;
    float m_fMaxDistance = 3.4028235e38f;
};

// A batch stops taking sources once its count plus theirs would reach this.
inline constexpr uint32_t kuParticleBatchLimit = 0x3FFF;

// Appends the live particles of a_rSource to the first batch of the graph
// whose key matches and which stays below the limit, else to a new batch at
// the end of the graph's particle batches (a new dynamic tank each). The
// records are copied into world space by a_rWorld (as they are when it is
// the batches' shared identity matrix, oBatchIdentityMatrix); the batch's bounds grow by the
// source's. The graph's view layer empties the batches before each parse
// and draws the non-empty ones after it.
void oAppendToParticleBatch(oCSceneGraph& a_rGraph, const oSParticleBatchKey& a_rKey, const oCParticleTank& a_rSource,
                            const oCMatrix4& a_rWorld);
// The tank of a graph's particle batch, or null for another kind of batch.
oCParticleTank* oGetParticleBatchTank(const struct oSPrimitiveBatch& a_rBatch);

// What the render module reads of a tank it draws for a billboard: every
// live record in slot order, the tank's camera offset, sorting for blended
// materials and the material's atlas grid; rebuilt on every draw.
void oPrepareTankForDrawing(oCParticleTank& a_rTank, const oCMaterial& a_rMaterial);
