#pragma once

#include "Engine/Physics/oCPhysicFilter.h"
#include "Engine/Vfx/Particles/oI3dParticleEffector.h"

#include <cstdint>

// "Physic Collision": particles bounce off the scene's physics collision.
// Each update a particle casts a ray along its motion (from the ray radius
// behind it to the radius plus its step ahead); on the nearest hit its
// velocity is reflected about the normal, keeping the bounce ratio of its
// normal speed, and then loses the damping ratio of the whole. Both ratios
// are used as shares, held to 0 to 1 (they are stored as read): a bounce
// never speeds a particle up, so no stored value can make a speed infinite.
class oC3dParticleEffectorPhysicCollisionSettings : public oI3dParticleEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorPhysicCollisionSettings);

public:
    static constexpr std::uint32_t ClassId = 0x10A81E64;
    static constexpr std::uint16_t VersionMinor = 1;
    // The three ratios and the radius are registered under one identifier;
    // the stored form is positional, so nothing is found by it.
    static constexpr std::uint32_t RatioMemberId = 0x081D3087;
    static constexpr std::uint32_t FilterMemberId = 0x081D30E6;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // The active flag and the bounce ratio; from version 1 the damping ratio
    // and the ray radius; then the filter.
    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    float m_fBounceRatio = 0.5f;
    float m_fBounceDampingRatio = 0.0f;
    float m_fRayCastRadius = 0.1f;
    // Tests nothing until a filter is chosen.
    oCPhysicFilter m_oColliderFilter{0x0000, 0x0000};
};

class oC3dParticleEffectorPhysicCollision : public oI3dParticleEffector
{
    oMETA_CLASS_DECLARE(oC3dParticleEffectorPhysicCollision);

public:
    static constexpr std::uint32_t ClassId = 0x10A81E5F;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    // Changes only the velocities; nothing without settings or a scene with
    // a physics world.
    void Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext& a_rContext) override;
    // The ray tests read the scene's shared physics world: the effect's
    // update runs serially.
    bool IsParallelSafe() const override { return false; }
};
