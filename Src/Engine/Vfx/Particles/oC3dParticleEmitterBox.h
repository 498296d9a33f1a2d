#pragma once

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/Vfx/oI3dParticleEmitter.h"

#include <cstdint>

// "Box emitter" settings (class 0x6D4EE03, version 1.0): particles are born
// uniformly in the box and leave at the speed mean +- bias. Stored form
// after the emitter base: the box (min, max), speed mean, speed bias. A
// non-finite value fails the read.
class oC3dParticleEmitterBoxSettings : public oI3dParticleEmitterSetting
{
    oMETA_CLASS_DECLARE(oC3dParticleEmitterBoxSettings);

public:
    static constexpr std::uint32_t ClassId = 0x6D4EE03;
    static constexpr std::uint16_t VersionMinor = 0;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;
    // The box placed by the matrix and the mean speed as an arrow.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oCMatrix4& a_m4Transform) const override;
    // The box itself.
    oCBox3 GetBounds(const oCMatrix4& a_m4Transform) const override;

    const oCBox3& GetExtent() const { return m_oBox; }
    void UiSetExtent(const oCBox3& a_rBox) { m_oBox = a_rBox; }
    const oCVec3& GetSpeedMean() const { return m_v3SpeedMean; }
    void UiSetSpeedMean(const oCVec3& a_v3) { m_v3SpeedMean = a_v3; }
    const oCVec3& GetSpeedBias() const { return m_v3SpeedBias; }
    // A bias is a spread: each component is raised to at least 0.
    void UiSetSpeedBias(const oCVec3& a_v3);

    oCBox3 m_oBox{oCVec3(-1.0f, -1.0f, -1.0f), oCVec3(1.0f, 1.0f, 1.0f)};
    oCVec3 m_v3SpeedMean;
    oCVec3 m_v3SpeedBias;
};

// The box emitter (class 0x6D4EDFC): the general emitter's "Box" shape
// with the same draws.
class oC3dParticleEmitterBox : public oI3dParticleEmitter
{
    oMETA_CLASS_DECLARE(oC3dParticleEmitterBox);

public:
    static constexpr std::uint32_t ClassId = 0x6D4EDFC;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    std::uint32_t Emit(oSParticleEmission& a_rEmission) override;
    std::uint32_t SpawnOne(const oSParticleEmitContext& a_rContext, const oSParticleSpawnRecord* a_pRecord) override;
    // The box mapped by the matrix.
    oCBox3 GetBounds(const oCMatrix4& a_m4Transform) const override;
};
