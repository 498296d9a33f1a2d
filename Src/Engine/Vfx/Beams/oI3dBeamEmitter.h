#pragma once

#include "Engine/Render/Pipeline/oRenderSettingsRuntimes.h"
#include "Engine/Vfx/Beams/oSBeamUpdateContext.h"

#include <cstdint>

class oCBeamGraphic3dObject;
struct oSBeam;

// The stored side of a beam emitter (class 306579882): whether it runs and
// what every point of its beam gets (size, colour) and how u runs along it
// (mode 0: 0 to 1 over the beam; 1: 1 every uv length world units).
// Stored form: active, size, uv mode (i32, 0 or 1 only: another value
// fails the read and leaves the mode), uv length, colour (r, g, b, a).
// Every float of a beam emitter, this one's and its kinds', is finite and
// within +/- 1e7 (the particle effectors' bound), or the read fails: an
// effector multiplies the size and adds offsets scaled by the beam's length.
class oI3dBeamEmitterSetting : public oIRsSettings
{
    oMETA_CLASS_DECLARE(oI3dBeamEmitterSetting);

public:
    static constexpr std::uint32_t ClassId = 306579882;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass*) {}

    bool Serialize(oISerializer& a_rSerializer) override;

    bool m_bActive = true;
    float m_fSize = 1.0f;
    std::int32_t m_iUvMode = 0;
    float m_fUvLength = 1.0f;
    float m_afColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

// The running side of a beam emitter (class 306579970): it owns one beam of
// the effect's graphic object from StartBeam to EndBeam and rebuilds its
// points every update.
class oI3dBeamEmitter : public oIRsRuntime
{
    oMETA_CLASS_DECLARE(oI3dBeamEmitter);

public:
    static constexpr std::uint32_t ClassId = 306579970;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    // Adds the emitter's beam to the context's graphic object.
    virtual void StartBeam(const oSBeamUpdateContext& a_rContext) = 0;
    // The effect ended the beams (it frees them): the base forgets its beam.
    virtual void EndBeam(oCBeamGraphic3dObject& a_rObject);
    // Rewrites the points of the beam; nothing without one.
    virtual void BuildPath(const oSBeamUpdateContext& a_rContext) = 0;

    // The beams are about to be freed without EndBeam: the beam is
    // forgotten so that nothing reads it afterwards.
    void ForgetBeam() { m_pBeam = nullptr; }
    oSBeam* GetBeam() const { return m_pBeam; }
    bool IsActive() const
    {
        const auto* p = static_cast<const oI3dBeamEmitterSetting*>(m_pSettings);
        return p && p->m_bActive;
    }

    // Null points the emitter back at the shared word.
    void SetRandomState(std::uint32_t* a_puState) { m_puRandomState = a_puState; }
    std::uint32_t* GetRandomState() const { return m_puRandomState ? m_puRandomState : &SharedRandomState(); }
    // The beam emitters' shared word (one per thread, 1 at first).
    static std::uint32_t& SharedRandomState();

protected:
    oSBeam* m_pBeam = nullptr;
    std::uint32_t* m_puRandomState = nullptr;
};
