#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"

#include <cstdint>

// The settings of an angle value (class 0x134F7878, version 0, "Angle
// Value", filed under Value): an angle in radians taken at activation and
// turned at the angular speed, in radians per second. Sort priority 1000.
//
// Stored form (no member names): the base part, the start angle picker,
// the angular speed picker.
class oCEntityCpntAngleValueSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntAngleValueSettings);

public:
    static constexpr std::uint32_t ClassId = 0x134F7878;
    static constexpr std::int32_t SortPriority = 1000;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntAngleValueSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    std::int32_t GetSortPriority() const override { return SortPriority; }

    oCEntityCpntValuePicker m_oStartAngle;
    oCEntityCpntValuePicker m_oAngularSpeed;
};

// The runtime (class 0x134F7877). Activation takes the start angle as it
// is (no wrap), publishes the five outputs and joins the pre-update phase
// (900). A step adds speed x time and wraps the angle into [0, 2 pi) by
// whole turns of the float 6.2831855; an angle past a few turns is first
// reduced by remainder, and one that is not finite becomes 0. Then it
// publishes the angle, its sine and cosine (worked in double precision),
// and both remapped to 0..1, in that order.
class oCEntityCpntAngleValue : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntAngleValue);

public:
    static constexpr std::uint32_t ClassId = 0x134F7877;
    static constexpr std::uint32_t AngleOutputId = 0x0FD2825A;
    static constexpr std::uint32_t SineOutputId = 0x0FD28264;
    static constexpr std::uint32_t CosineOutputId = 0x0FD2826E;
    static constexpr std::uint32_t UnitSineOutputId = 0x0FD28278;
    static constexpr std::uint32_t UnitCosineOutputId = 0x0FD28282;
    static constexpr std::int32_t PrePriority = 900;
    static constexpr float TwoPi = 6.2831855f;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntAngleValue(const oCEntityCpntAngleValueSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override;
    void Step(float a_fDelta);
    float GetAngle() const { return m_fAngle; }
    // The angle wrapped into [0, 2 pi) as a step does.
    static float WrapAngle(float a_fAngle);

    oCEntityCpntOutput m_oAngleOutput;
    oCEntityCpntOutput m_oSineOutput;
    oCEntityCpntOutput m_oCosineOutput;
    oCEntityCpntOutput m_oUnitSineOutput;
    oCEntityCpntOutput m_oUnitCosineOutput;

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;
    void OnPreUpdate(const oSTime& a_rTime) override { Step(a_rTime.m_fDelta); }
    void OnUnscaledUpdate(const oSTime& a_rTime) override { Step(a_rTime.m_fDelta); }

private:
    const oCEntityCpntAngleValueSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntAngleValueSettings*>(m_pSettings);
    }
    // False when a receiver destroyed the component.
    [[nodiscard]] bool Publish();

    oCEntityCpntValueListener m_oStart;
    oCEntityCpntValueListener m_oSpeed;
    float m_fAngle = 0.0f;
};
