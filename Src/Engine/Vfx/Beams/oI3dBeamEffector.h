#pragma once

#include "Engine/Render/Pipeline/oRenderSettingsRuntimes.h"
#include "Engine/Vfx/Beams/oSBeamUpdateContext.h"

#include <cstdint>

// The stored side of a beam effector (class 0x1245F349): whether it takes
// part in the effect's start and updates. Stored form: the active flag;
// each effector kind writes its own values after it. Every float an effector
// kind stores (times, ranges, periods, curve and ramp keys) is finite and
// within +/- 1e7, or the read fails.
class oI3dBeamEffectorSetting : public oIRsSettings
{
    oMETA_CLASS_DECLARE(oI3dBeamEffectorSetting);

public:
    static constexpr std::uint32_t ClassId = 0x1245F349;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass*) {}

    bool Serialize(oISerializer& a_rSerializer) override;

    bool m_bActive = true;
};

// The running side of a beam effector (class 0x1245F35A): changes the
// points and offsets of the effect's beams after the emitters rebuilt them.
// A graceful stop asks every effector to stop; the effect ends once every
// active one answers finished.
class oI3dBeamEffector : public oIRsRuntime
{
    oMETA_CLASS_DECLARE(oI3dBeamEffector);

public:
    static constexpr std::uint32_t ClassId = 0x1245F35A;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    virtual void Start(const oSBeamUpdateContext& /*a_rContext*/) {}
    virtual void Apply(const oSBeamUpdateContext& a_rContext) = 0;
    // The base marks itself finished.
    virtual void RequestStop() { m_bFinished = true; }
    virtual bool IsFinished() const { return m_bFinished; }
    virtual bool IsParallelSafe() const { return true; }

    bool IsActive() const
    {
        const auto* p = static_cast<const oI3dBeamEffectorSetting*>(m_pSettings);
        return p && p->m_bActive;
    }
    // Null points the effector at the shared word.
    void SetRandomState(std::uint32_t* a_puState) { m_puRandomState = a_puState ? a_puState : &SharedRandomState(); }
    // Whether a state was given (the effect gives one at every start).
    bool HasRandomState() const { return m_puRandomState != nullptr; }
    std::uint32_t* GetRandomState() const { return m_puRandomState ? m_puRandomState : &SharedRandomState(); }
    // The beam effectors' shared word (one per thread, 1 at first).
    static std::uint32_t& SharedRandomState();

protected:
    bool m_bFinished = false;
    std::uint32_t* m_puRandomState = nullptr;
};
