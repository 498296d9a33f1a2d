#pragma once

#include "Kernel/Math/oCVec3.h"
#include "Engine/Vfx/oI3dParticleEmitter.h"

#include <cstdint>

// "Point emitter" settings (class 0x4BCC8FA, version 1.4): particles are
// born at the local offset with a cube jitter of the random radius and
// leave at the speed mean +- bias (per component); with interpolation,
// particles emitted over time spread along the path the emitter moved.
//
// Stored form after the emitter base: at minor 0 three floats, dropped;
// random radius; speed mean and speed bias from minor 2; local offset from
// 3; interpolate between frames from 4 (older files keep the defaults:
// zero speeds and offset, no interpolation). A non-finite value fails the
// read.
class oC3dParticleEmitterPointSettings : public oI3dParticleEmitterSetting
{
    oMETA_CLASS_DECLARE(oC3dParticleEmitterPointSettings);

public:
    static constexpr std::uint32_t ClassId = 0x4BCC8FA;
    static constexpr std::uint16_t VersionMinor = 4;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;
    // The offset, the jitter cube and the mean speed as an arrow.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oCMatrix4& a_m4Transform) const override;
    // The cube of half size the random radius around the origin.
    oCBox3 GetBounds(const oCMatrix4& a_m4Transform) const override;

    const oCVec3& GetLocalOffset() const { return m_v3LocalOffset; }
    void UiSetLocalOffset(const oCVec3& a_v3) { m_v3LocalOffset = a_v3; }
    float GetRandomRadius() const { return m_fRandomRadius; }
    void UiSetRandomRadius(float a_f) { m_fRandomRadius = a_f; }
    const oCVec3& GetSpeedMean() const { return m_v3SpeedMean; }
    void UiSetSpeedMean(const oCVec3& a_v3) { m_v3SpeedMean = a_v3; }
    const oCVec3& GetSpeedBias() const { return m_v3SpeedBias; }
    // A bias is a spread: each component is raised to at least 0.
    void UiSetSpeedBias(const oCVec3& a_v3);
    bool GetInterpolateBetweenFrames() const { return m_bInterpolateBetweenFrames; }
    void UiSetInterpolateBetweenFrames(bool a_b) { m_bInterpolateBetweenFrames = a_b; }

    float m_fRandomRadius = 0.0f;
    oCVec3 m_v3SpeedMean;
    oCVec3 m_v3SpeedBias;
    oCVec3 m_v3LocalOffset;
    bool m_bInterpolateBetweenFrames = false;
};

// The point emitter (class 0x4BCC8D4): the general emitter's "Point" shape
// with the same draws. A burst starts from the current emitter position,
// so burst particles are never spread along a path.
class oC3dParticleEmitterPoint : public oI3dParticleEmitter
{
    oMETA_CLASS_DECLARE(oC3dParticleEmitterPoint);

public:
    static constexpr std::uint32_t ClassId = 0x4BCC8D4;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    std::uint32_t Emit(oSParticleEmission& a_rEmission) override;
    std::uint32_t SpawnOne(const oSParticleEmitContext& a_rContext, const oSParticleSpawnRecord* a_pRecord) override;
    void Burst(const oSParticleEmitContext& a_rContext, oCTVector<std::uint32_t>& a_rvIndices) override;
    // The translation +- the random radius.
    oCBox3 GetBounds(const oCMatrix4& a_m4Transform) const override;

    // All FLT_MAX while no frame ended and no burst ran.
    oCVec3 m_v3PreviousPosition{3.4028235e38f, 3.4028235e38f, 3.4028235e38f};
};
