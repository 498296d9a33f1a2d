#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"

#include <cstdint>

// The settings of a timer (class 0x0F8112E5, "Timer"): the period and its
// random half-width, the number of ticks after which it ends (0: never),
// the components activated at each tick and at the end and deactivated at
// the end, and a Bool that holds it while true. It runs in the pre-update
// phase (900), or the unscaled one (2000) with m_bUnscaledTime. Its sort
// priority is 1000; version 1.7, no editor category.
//
// Stored form (no member names): the base part; the range and loop-count
// pickers; the tick and end pickers; the end-deactivate picker; the pause
// picker; the ignore-time-scale flag; the duration picker; the unscaled
// flag. Older files convert: up to 1.3 a Float duration comes first, up to
// 1.5 the range (a Float, from 1.1 on) and the loop count (u32) are plain
// numbers; each becomes its picker's constant default. Fields added later
// (end-deactivate 1.7, pause 1.2, ignore-time-scale 1.3, duration 1.4,
// unscaled 1.5) keep their defaults in older files.
class oCEntityCpntTimerSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntTimerSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0F8112E5;
    static constexpr std::int32_t SortPriority = 1000;
    static constexpr std::uint16_t VersionMinor = 7;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntTimerSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    // The base notes; then at mode 0, a pause picker with no source whose
    // default is true (the timer would never run) as a note of severity 2.
    void CollectEditionNotes(std::uint32_t a_uMode, oSCheckReport& a_rReport,
                             oCGameObject* a_pObject) const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    std::int32_t GetSortPriority() const override { return SortPriority; }

    oCEntityCpntValuePicker m_oRandomRange;
    oCEntityCpntValuePicker m_oLoopCount;
    oCEntityCpntPicker m_oTickCpnt;
    oCEntityCpntPicker m_oEndCpnt;
    oCEntityCpntPicker m_oEndDeactivateCpnt;
    oCEntityCpntValuePicker m_oPaused;
    // Counts the phase's time as it came, before the entity's time scale.
    bool m_bIgnoreEntityTimeScale = false;
    oCEntityCpntValuePicker m_oDuration;
    bool m_bUnscaledTime = false;
};

// The runtime (class 0x0F8112E3). Activation draws a period, publishes
// progress 0 and tick count 0 (and the text), and joins its phase; a
// period of 0 or less then ends the run at once. Each update (Tick) counts
// the time down; at 0 or below a new period is drawn and added (the
// overshoot carries over), the tick component is asked to activate and,
// with a loop count, the count goes up and is published; reaching the loop
// count (compared unsigned) ends the run: remaining 0, the timer's own
// deactivation requested, the end component activated and the end-
// deactivate component deactivated. Then the remaining fraction and the
// progress are published, and the remaining time as "%02d:%02d" when the
// text output has listeners. At most one tick per update.
//
// A period of 0 or less drawn during a run (a duration set so meanwhile)
// has no fractions: the timer then ticks at every update and publishes a
// remaining fraction of 0 and a progress of 1. The text takes the whole
// seconds toward zero, held within the 32-bit range.
class oCEntityCpntTimer : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntTimer);

public:
    static constexpr std::uint32_t ClassId = 0x0F8112E3;
    static constexpr std::uint32_t ProgressOutputId = 0x0FD2825A;
    static constexpr std::uint32_t RemainingOutputId = 0x0FD28264;
    static constexpr std::uint32_t TickCountOutputId = 0x0FD28263;
    static constexpr std::uint32_t TextOutputId = 0x1168C0BF;
    static constexpr std::int32_t PrePriority = 900;
    static constexpr std::int32_t UnscaledPriority = 2000;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntTimer(const oCEntityCpntTimerSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override;
    // One update of a_fDelta seconds; nothing while paused.
    void Tick(float a_fDelta);
    // The duration, varied when the range r is above 0 by (k x 0.001) x 2r
    // - r with k = oRand() mod 1000.
    float DrawPeriod() const;

    float GetRemaining() const { return m_fRemaining; }
    float GetPeriod() const { return m_fPeriod; }
    std::int32_t GetTickCount() const { return m_iTickCount; }

    oCEntityCpntOutput m_oProgressOutput;
    oCEntityCpntOutput m_oRemainingOutput;
    oCEntityCpntOutput m_oTickCountOutput;
    oCEntityCpntOutput m_oTextOutput;

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;
    void OnPreUpdate(const oSTime& a_rTime) override;
    void OnUnscaledUpdate(const oSTime& a_rTime) override;

private:
    const oCEntityCpntTimerSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntTimerSettings*>(m_pSettings);
    }
    // False when a receiver destroyed the component.
    [[nodiscard]] bool PublishText();
    bool PublishFractions();
    float PhaseDelta(const oSTime& a_rTime) const;

    oIEntityCpnt* m_pTickCpnt = nullptr;
    oIEntityCpnt* m_pEndCpnt = nullptr;
    oIEntityCpnt* m_pEndDeactivateCpnt = nullptr;
    float m_fRemaining = 0.0f;
    float m_fPeriod = 0.0f;
    std::int32_t m_iTickCount = 0;
    std::uint32_t m_uLoopCount = 0;
    oCEntityCpntValueListener m_oPaused;
    oCEntityCpntValueListener m_oDuration;
    oCEntityCpntValueListener m_oRandomRange;
    oCEntityCpntValueListener m_oLoopCount;
};
