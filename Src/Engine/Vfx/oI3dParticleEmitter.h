#pragma once

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCColorValueCompute.h"
#include "Kernel/Math/oCFloatInterval.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCVec3ValueCompute.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Render/Pipeline/oRenderSettingsRuntimes.h"
#include "Engine/Vfx/oSParticle.h"

#include <cstdint>

class oCPartHolder3dObject;
class oCParticleTank;
class oIDebugDrawer;

// Where one emission goes: the tank that receives the particles and the
// emission matrix (rows 0 to 2 the axes, row 3 the position).
struct oSParticleEmission
{
    oCParticleTank* m_pTank = nullptr;
    oCMatrix4 m_m4Emission;
};

// What a particle effect hands its emitters: the time, the holder whose
// tank receives the particles, and the effect's world matrix (rows 0 to 2
// the axes, row 3 the position).
struct oSParticleEmitContext
{
    oSTime m_oTime;
    oCPartHolder3dObject* m_pHolder = nullptr;
    oCMatrix4 m_m4World;
};

// One particle of an emission over time: whether it is the frame's last,
// the fraction of the frame it stands for, the interval between particles
// as a fraction of the frame and in seconds, and the frame time.
struct oSParticleSpawnRecord
{
    bool m_bLast = false;
    float m_fFraction = 0.0f;
    float m_fStep = 0.0f;
    float m_fInterval = 0.0f;
    float m_fFrameTime = 0.0f;
};

// The stored side of a particle emitter (class 0x04BCC4DA, version 1.14):
// the common part every emitter kind starts with (how many particles, how
// long they live, their initial size, colour and rotation); each kind adds
// its shape. Stored form, by position (a value marked "from 1.N" is always
// written and read only from stored minor N): emission rate, pre-warm;
// burst from 1.1; life time from 1.2; at 1.3 three dropped floats; at 1.5
// to 1.7 three floats (angle, rotation-speed mean and spread) that older
// files turn into the rotation ranges; burst bias from 1.6 (below 1.10
// lowered to 32766); emission duration and continuous emission from 1.7
// (older files only burst); at 1.8 to 1.10 a colour of four floats (both
// colours of the colour computer at 1.10 exactly); size and rotation speed
// from 1.8; the rotation computer from 1.13 (at 1.9 to 1.12 one angle
// range); the colour computer from 1.12 (at 1.11 one colour); infinite life
// from 1.14. A stored rate, life or size that is not finite fails the read.
//
// A new settings object takes the life time, infinite life, emission rate,
// burst and burst bias of the engine's emitter defaults (section
// "ParticleEmitterSettings").
class oI3dParticleEmitterSetting : public oIRsSettings
{
    oMETA_CLASS_DECLARE(oI3dParticleEmitterSetting);

public:
    static constexpr std::uint32_t ClassId = 0x04BCC4DA;
    static constexpr std::uint16_t VersionMinor = 14;
    // The largest burst bias a burst draws up to.
    static constexpr std::uint32_t BurstBiasLimit = 32767;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oI3dParticleEmitterSetting();

    bool Serialize(oISerializer& a_rSerializer) override;

    // Draws the kind's shape placed by the matrix; nothing in the base.
    virtual void DebugDraw(oIDebugDrawer& a_rDrawer, const oCMatrix4& a_m4Transform) const;
    // The kind's shape bounds in its own space, which the transform places
    // (kinds may read it); the base has no shape: the origin alone.
    virtual oCBox3 GetBounds(const oCMatrix4& a_m4Transform) const;
    // The upper size bound, times the square root of 2 when the particles
    // may turn.
    virtual float GetMaxParticleSize() const;

    oCFloatInterval m_oLifeTime{1.0f, 1.0f};
    bool m_bInfiniteLife = false;
    float m_fEmissionRate = 0.0f;
    std::uint32_t m_uBurst = 1;
    std::uint32_t m_uBurstBias = 0;
    bool m_bPreWarm = true;
    bool m_bContinuousEmission = true;
    oCColorValueCompute m_oColor{oCColorValueCompute::SettingsInit};
    oCFloatInterval m_oSize{1.0f, 1.0f};
    oCFloatInterval m_oRotationSpeed{0.0f, 0.0f};
    oCVec3ValueCompute m_oRotation;
    float m_fEmissionDuration = 0.0f;

protected:
    // The start of a sphere or point kind's record: these common fields,
    // then, in a record of the kind's own minor 0, the vector it stored
    // after them, read and dropped. a_uKindMinor: the kind's stored minor
    // (its current one when writing).
    bool SerializeWithMinorZeroVector(oISerializer& a_rSerializer, std::uint32_t a_uKindMinor);
};

// The running side of an emitter (class 0x04BCC543): it creates particles
// into a tank. Every draw of an emission comes from one random state word
// (the program-wide shared word unless the effect points it at its own):
// s = s * 214013 + 2531011, r = ((s >> 16) & 0x7FFF) / 32767.
class oI3dParticleEmitter : public oIRsRuntime
{
    oMETA_CLASS_DECLARE(oI3dParticleEmitter);

public:
    static constexpr std::uint32_t ClassId = 0x04BCC543;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    // Creates one particle of the emission and answers its index in the
    // tank (NoParticle when the tank takes no more or there are no settings).
    virtual std::uint32_t Emit(oSParticleEmission& a_rEmission) = 0;
    // The settings' shape, placed by the transform; nothing without settings.
    virtual void DebugDraw(oIDebugDrawer& a_rDrawer, const oCMatrix4& a_m4Transform) const;
    virtual oCBox3 GetBounds(const oCMatrix4& a_m4Transform) const = 0;

    static constexpr std::uint32_t NoParticle = 0xFFFFFFFFu;

    // Null points the emitter back at the shared word.
    void SetRandomState(std::uint32_t* a_puState) { m_puRandomState = a_puState; }
    std::uint32_t* GetRandomState() const { return m_puRandomState ? m_puRandomState : &SharedRandomState(); }
    // The word every emitter draws from unless told otherwise: one per
    // thread (1 on its first use), so effects updated side by side never
    // share one.
    static std::uint32_t& SharedRandomState();

    // One 15-bit draw (0 to 32767), one in [0, 1], and one in [-1, 1].
    std::uint32_t DrawRaw()
    {
        std::uint32_t& ruState = *GetRandomState();
        ruState = ruState * 214013u + 2531011u;
        return (ruState >> 16) & 0x7FFFu;
    }
    float DrawUnit() { return float(DrawRaw()) * (1.0f / 32767.0f); }
    float DrawSigned() { return 2.0f * DrawUnit() - 1.0f; }

    // Creates one particle in the context's holder and answers its index
    // (NoParticle when the tank takes no more). The record is null for
    // bursts. Kinds that place particles themselves override it; the base
    // hands the holder's tank and the matrix to Emit.
    virtual std::uint32_t SpawnOne(const oSParticleEmitContext& a_rContext, const oSParticleSpawnRecord* a_pRecord);
    // A burst: with a duration set, the remaining duration is reset to it;
    // then burst + (draw mod (min(bias, 32767) + 1)) particles, their
    // indices appended. Ends early once the tank takes no more.
    virtual void Burst(const oSParticleEmitContext& a_rContext, oCTVector<std::uint32_t>& a_rvIndices);
    // Emission at the rate over the context's frame time. The accumulator
    // is the time from the frame's start at which the next particle is due;
    // the frame's particles are those due before its end (counted, not
    // stepped, so a tiny interval never stalls), and the part of an
    // interval past the frame carries over. With a duration, only while
    // time remains after the last burst. Nothing at a rate of 1e-7 or less.
    void EmitOverTime(const oSParticleEmitContext& a_rContext, oCTVector<std::uint32_t>& a_rvIndices);
    // The effect stopped; nothing for emitters.
    virtual void OnStop(bool /*a_bClear*/) {}
    // Whether the effect's update may run on a worker thread.
    virtual bool IsParallelSafe() const { return true; }

    // The common values of a spawned particle, drawn in order: size (half
    // the drawn size times the lengths of the matrix's Z and Y rows), life,
    // colour, angle speed, random value, then the orientation (mode 0: the
    // matrix's Y and Z rows and an angle in the single range; otherwise
    // three Euler draws turn the unit axes, then an angle in [min.x, max.x]).
    // Param and UV offset (0, 0), sub-image FLT_MAX. Nothing without settings.
    void SetupParticle(oSParticle& a_rParticle, const oCMatrix4& a_m4Emitter);

    float GetAccumulator() const { return m_fAccumulator; }
    float GetRemainingDuration() const { return m_fRemainingDuration; }

    bool m_bEnabled = true;

    // The one way every emitter makes a particle: the tank's AddParticle
    // (its cap and its serial ids), then SetupParticle with the emitter
    // matrix; the caller writes the position and the speed. NoParticle
    // without a tank or once the tank takes no more.
    std::uint32_t NewParticle(oCParticleTank* a_pTank, const oCMatrix4& a_m4Emitter);

protected:

    std::uint32_t* m_puRandomState = nullptr;
    float m_fAccumulator = 0.0f;
    float m_fRemainingDuration = 0.0f;
};
