#pragma once

#include "Engine/Entities/oCEntity.h"

#include <cstdint>

class oSScheduler;

// The settings of an entity time freeze (class 0x11088110, version 0,
// "Entity Time Freeze", no editor category): while active, the entity's
// time scale ramps to m_fEntityTimeScale; afterwards it ramps back to 1.
// Two freezes on one entity do not combine (the last to update wins).
// Sort priority 1000.
//
// Stored form (no member names): the base part, then the target scale and
// the ramp-in and ramp-out durations (Floats).
class oCEntityCpntEntityTimeFreezeSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntEntityTimeFreezeSettings);

public:
    static constexpr std::uint32_t ClassId = 0x11088110;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    std::int32_t GetSortPriority() const override { return 1000; }
    bool GetKindFlag() const override { return true; }

    float m_fEntityTimeScale = 0.2f;
    float m_fScaleInDuration = 0.5f;
    float m_fScaleOutDuration = 0.5f;
};

// The runtime (class 0x11088111). Each switch joins the pre-update phase at
// priority 1100 (before the entity's lower-priority pre-update steps) until
// the ramp ends. Each pre-update takes the scene's frame delta as it comes,
// before the entity's own time scale (which may be 0) applies: the current
// scale moves toward the target (the freeze's scale while active, 1 after)
// by delta / duration per frame, one unit of scale per duration, landing on
// the target; a duration of 0 or less jumps there. The current scale is
// written as the entity's time scale; a frame that finds it on the target
// leaves the phase and writes nothing. Unresolving the links leaves the
// phase; the entity keeps its last time scale.
class oCEntityCpntEntityTimeFreeze : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntEntityTimeFreeze);

public:
    static constexpr std::uint32_t ClassId = 0x11088111;
    static constexpr std::int32_t PrePriority = 1100;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntEntityTimeFreeze(const oCEntityCpntEntityTimeFreezeSettings* a_pSettings)
        : oIEntityCpnt(a_pSettings)
    {
    }
    ~oCEntityCpntEntityTimeFreeze() override { Leave(); }

    float GetCurrentScale() const { return m_fCurrent; }
    bool IsRamping() const { return m_pScheduler != nullptr; }
    // One ramp step with the frame delta (the pre-update body).
    void RampStep(const oSTime& a_rTime);

protected:
    void _OnActivate() override { Join(); }
    void _OnDeactivate() override { Join(); }
    void _UnresolveLinks() override { Leave(); }

private:
    const oCEntityCpntEntityTimeFreezeSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntEntityTimeFreezeSettings*>(m_pSettings);
    }
    void Join();
    void Leave();

    float m_fCurrent = 1.0f;
    // The pre-update scheduler it is in, or null.
    oSScheduler* m_pScheduler = nullptr;
};
