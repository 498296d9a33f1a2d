#pragma once

#include "Kernel/Math/oCColorRamp.h"
#include "Kernel/Math/oCControlPointCurve.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntPicker.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"

#include <cstdint>

// The settings of a value animation (class 0x11493972, version 5, "Value
// Anim", filed under Value): a Float curve (type 0) or a colour ramp (type
// 4) played over normalised time for the duration, in the pre-update phase
// (1000) or the unscaled one (1000). Activated on start.
//
// Stored form (no member names): the base part, the curve, the duration,
// time pickers, the random-start and loop switches; from version 1 on the
// speed picker, from 2 on the amplitude picker, from 3 on the end
// component picker, from 4 on the type (i32) and the colour ramp, from 5 on
// the unscaled-time switch. Older files keep the defaults of what they
// lack.
class oCEntityCpntValueAnimSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntValueAnimSettings);

public:
    static constexpr std::uint32_t ClassId = 0x11493972;
    static constexpr std::uint16_t VersionMinor = 5;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntValueAnimSettings();
    oCEntityCpntValueAnimSettings(const oCEntityCpntValueAnimSettings&) = delete;
    oCEntityCpntValueAnimSettings& operator=(const oCEntityCpntValueAnimSettings&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    bool GetDefaultActivatedOnStart() const override { return true; }

    bool m_bUnscaledTime = false;
    std::int32_t m_eValueType = 0;
    oCControlPointCurve m_oCurve;
    oCColorRamp m_oColorRamp;
    oCEntityCpntValuePicker m_oAmplitude;
    oCEntityCpntValuePicker m_oDuration;
    oCEntityCpntValuePicker m_oTime;
    bool m_bRandomStart = false;
    bool m_bLoop = true;
    oCEntityCpntValuePicker m_oSpeed;
    oCEntityCpntPicker m_oEndCpnt;
};

// The runtime (class 0x11493973). Evaluating at a time t: below 0, or with
// a duration D that is not above 0, the animation asks for its own
// deactivation and publishes nothing. From D on a looping run wraps (by
// whole runs; past a few runs by remainder), a non-looping one stops at D;
// a time that is not a number, or an infinite one that loops, becomes 0.
// It then publishes the curve's y at t / D times the amplitude (Float) or
// the ramp's colour at t / D (Color) on 0x11493DE3 plus the type, then t on
// 0x114947D9; a run that stopped then activates the end component and
// deactivates the animation. A step evaluates at speed x time + the current
// time; activation at the start time (a random one of the duration's
// thousandths, with the engine generator, when asked) and joins its phase.
// Without random start a change of the time input evaluates at once,
// active or not.
class oCEntityCpntValueAnim : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntValueAnim);

public:
    static constexpr std::uint32_t ClassId = 0x11493973;
    static constexpr std::uint32_t ValueOutputId = 0x11493DE3;
    static constexpr std::uint32_t TimeOutputId = 0x114947D9;
    static constexpr std::int32_t PrePriority = 1000;
    static constexpr std::int32_t UnscaledPriority = 1000;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntValueAnim(const oCEntityCpntValueAnimSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override;
    void Evaluate(float a_fTime);
    void Step(float a_fDelta);
    float GetTime() const { return m_fTime; }
    const oCEntityValueUnion& GetValue() const { return m_oValue; }

    oCEntityCpntOutput m_oValueOutput;
    oCEntityCpntOutput m_oTimeOutput;

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;
    void OnPreUpdate(const oSTime& a_rTime) override { Step(a_rTime.m_fDelta); }
    void OnUnscaledUpdate(const oSTime& a_rTime) override { Step(a_rTime.m_fDelta); }

private:
    const oCEntityCpntValueAnimSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntValueAnimSettings*>(m_pSettings);
    }
    static void OnTimeChanged(void* a_pThis, const oCEntityValueUnion& a_rValue);

    oCEntityCpntValueListener m_oAmplitude;
    oCEntityCpntValueListener m_oDuration;
    oCEntityCpntValueListener m_oTime;
    oCEntityCpntValueListener m_oSpeed;
    float m_fTime = 0.0f;
    oCEntityValueUnion m_oValue;
    oIEntityCpnt* m_pEndCpnt = nullptr;
};
