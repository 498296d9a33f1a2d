#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"

#include <cstdint>

struct oSClassRenameContext;

// The settings of a smooth value (class 0x1074E030, "Smooth Value", filed
// under Value): a Float (type 0) or a Color (any other type index) moved
// from the start value toward the target value at the speed, in units per
// second, in the post-update phase (950) or the unscaled one (2000). Its
// sort priority is 1000. Files that name the class
// "oCEntityCpntSmoothFloatSettings" load as this class.
//
// Stored form (no member names): the base part; the start and target
// pickers; files before version 2 then hold a bare Float, the speed
// picker's default; from version 1 on the type (i32); from 2 on the speed
// picker; from 3 on the unscaled-time switch.
class oCEntityCpntSmoothValueSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntSmoothValueSettings);

public:
    static constexpr std::uint32_t ClassId = 0x1074E030;
    static constexpr std::int32_t SortPriority = 1000;
    static constexpr std::uint16_t VersionMinor = 3;
    static constexpr const char* OldClassName = "oCEntityCpntSmoothFloatSettings";

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntSmoothValueSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    std::int32_t GetSortPriority() const override { return SortPriority; }

    bool m_bUnscaledTime = false;
    std::int32_t m_eValueType = std::int32_t(oCEntityValueUnion::oEType::Float);
    oCEntityCpntValuePicker m_oStartValue;
    oCEntityCpntValuePicker m_oTargetValue;
    oCEntityCpntValuePicker m_oSpeed;
};

// The runtime (class 0x1074E0EA). Activation takes the start value, runs
// one step of no time and joins its phase. A step moves the current value
// by speed x time toward the target, landing on it when closer than that
// (each Color channel on its own), then publishes the value and whether it
// equals the target. A speed below 0 moves it away from the target, held
// within the float range.
class oCEntityCpntSmoothValue : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntSmoothValue);

public:
    static constexpr std::uint32_t ClassId = 0x1074E0EA;
    static constexpr std::uint32_t ValueOutputId = 0x0FD2825A;
    static constexpr std::uint32_t ReachedOutputId = 0x0FD2825B;
    static constexpr std::int32_t PostPriority = 950;
    static constexpr std::int32_t UnscaledPriority = 2000;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntSmoothValue(const oCEntityCpntSmoothValueSettings* a_pSettings) : oIEntityCpnt(a_pSettings)
    {
    }

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override;
    // One step toward the target, published; false when a receiver
    // destroyed the component.
    [[nodiscard]] bool Step(float a_fDelta);
    float GetCurrentFloat() const { return m_fCurrent; }
    const oCColor& GetCurrentColor() const { return m_oCurrentColor; }

    oCEntityCpntOutput m_oValueOutput;
    oCEntityCpntOutput m_oReachedOutput;

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;
    void OnPostUpdate(const oSTime& a_rTime) override { (void)Step(a_rTime.m_fDelta); } // nothing follows
    void OnUnscaledUpdate(const oSTime& a_rTime) override { (void)Step(a_rTime.m_fDelta); } // nothing follows

private:
    const oCEntityCpntSmoothValueSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntSmoothValueSettings*>(m_pSettings);
    }
    bool IsFloat() const { return Settings().m_eValueType == std::int32_t(oCEntityValueUnion::oEType::Float); }

    oCEntityCpntValueListener m_oStart;
    oCEntityCpntValueListener m_oTarget;
    oCEntityCpntValueListener m_oSpeed;
    float m_fCurrent = 0.0f;
    oCColor m_oCurrentColor;
    float m_fLastTarget = 0.0f;
    float m_fLastSpeed = 1.0f;
};
