#pragma once

#include "Kernel/Math/oCExtentUnion.h"
#include "Engine/Vfx/Particles/oI3dParticleEffector.h"

#include <cstdint>

// "Constraint Zone" (class 0x06D4FFE8, version 1.0): particles that leave
// the volume (placed by the effect's placement) take back their last move
// and turn round at full speed. A sphere, cylinder or cone tests its
// surface as inside; a box, and a capsule (taken as a box of its half
// extents), is strict on its faces. Stored form after the active flag: the
// volume's own form, then the force (kept and edited; no update reads it).
class oC3dParticleEffectorConstraintZoneSettings : public oI3dParticleEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorConstraintZoneSettings);

public:
    static constexpr std::uint32_t ClassId = 0x06D4FFE8;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    // A sphere of radius 1, box half extents 0; the other kinds radius 1 and
    // half height 1 (the cone's base radius 1).
    oC3dParticleEffectorConstraintZoneSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    float GetForce() const { return m_fForce; }
    void UiSetForce(float a_fForce) { m_fForce = Bounded(a_fForce); }

    // Whether the zone holds a point of its own frame.
    bool Contains(const oCVec3& a_v3Local) const;

    oCExtentUnion m_oExtent;
    float m_fForce = 0.0f;
};

// The runtime (class 0x06D4FFD8). A particle outside after its step back
// goes to and fro between the two places for ever.
class oC3dParticleEffectorConstraintZone : public oI3dParticleEffector
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorConstraintZone);

public:
    static constexpr std::uint32_t ClassId = 0x06D4FFD8;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    void Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext& a_rContext) override;
    void DebugDraw(oIDebugDrawer& a_rDrawer, uint32_t a_uFlags, oI3dGraphNode* a_pNode,
                   const oCMatrix4& a_m4World) override;
};
