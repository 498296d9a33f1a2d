#pragma once

#include "Engine/Vfx/Particles/oI3dParticleEffector.h"

#include <cstdint>

// "Scale ignore individual particles" (class 0x1341CC2D, version 1.0): the
// particles of a scaled effect keep the size they would have unscaled.
// Stored form: the effector part alone.
class oCQ13dParticleEffectorScaleIgnoreParticlesParticlesSettings : public oI3dParticleEffectorSetting
{
    oMETA_CLASS_DECLARE(oCQ13dParticleEffectorScaleIgnoreParticlesParticlesSettings);

public:
    static constexpr std::uint32_t ClassId = 0x1341CC2D;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oIMetaClass* GetRuntimeMetaClass() const override;
};

// The runtime (class 0x1341CC2C). Each update it divides this update's size
// factors of every live particle by the effect's scale, the longest of the
// axes of its node's world matrix (of the effect's world matrix when it has
// no node; axes of length 1e-7 or less are left out; with none
// left nothing changes). The effect resets the factors to (1, 1) before its
// effectors run, so the division never compounds over updates; the
// particles' own sizes are left alone.
class oCQ13dParticleEffectorScaleIgnoreParticlesParticles : public oI3dParticleEffector
{
    oMETA_CLASS_DECLARE(oCQ13dParticleEffectorScaleIgnoreParticlesParticles);

public:
    static constexpr std::uint32_t ClassId = 0x1341CC2C;
    // Axes this short or shorter are no scale.
    static constexpr float ShortestAxis = 1e-7f;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    void Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext& a_rContext) override;
};
