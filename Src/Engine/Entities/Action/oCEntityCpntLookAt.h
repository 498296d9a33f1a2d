#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/Entities/oCSteeringAngle.h"
#include "Engine/Entities/oCSteeringAngleSettings.h"

#include <cstdint>

// The settings of a look-at (class 0x0FDBC468, version 1.1, "Look At",
// filed under Move): a target position (Vec3, world) and whether it is
// faced rather than a direction (Bool, false), the direction (Vec3, world;
// only x and z count), whether the wanted yaw is taken at once (Bool,
// false) and the turn settings of the facing.
//
// Stored form (no member names), after the base part: the target position,
// the use-target flag and the direction pickers, the instant picker (from
// 1.1), the turn settings.
class oCEntityCpntLookAtSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntLookAtSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0FDBC468;
    static constexpr std::uint16_t VersionMinor = 1;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntLookAtSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;

    oCEntityCpntValuePicker m_oTargetPosPicker;
    oCEntityCpntValuePicker m_oUseTargetPosPicker;
    oCEntityCpntValuePicker m_oDirectionPicker;
    oCEntityCpntValuePicker m_oInstantPicker;
    oCSteeringAngleSettings m_oTurnSettings;
};

// The look-at (class 0x0FDBC465): each step at 700 it turns the entity
// about the world up axis toward the wanted direction (the target position
// less the entity's position, or the direction); a direction with no
// horizontal part (x^2 + z^2 not above 0.000001) keeps the previous target.
// Activation starts the facing from the entity's current yaw.
class oCEntityCpntLookAt : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntLookAt);

public:
    static constexpr std::uint32_t ClassId = 0x0FDBC465;
    static constexpr std::int32_t StepPriority = 700;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntLookAt(const oCEntityCpntLookAtSettings* a_pSettings)
        : oIEntityCpnt(a_pSettings), m_oSteering(&a_pSettings->m_oTurnSettings)
    {
    }

    void OnStepUpdate(const oSTime& a_rTime) override;
    const oCSteeringAngle& GetSteeringAngle() const { return m_oSteering; }

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntLookAtSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntLookAtSettings*>(m_pSettings);
    }

    oCSteeringAngle m_oSteering;
    oCEntityCpntValueListener m_oTargetPos;
    oCEntityCpntValueListener m_oUseTargetPos;
    oCEntityCpntValueListener m_oDirection;
    oCEntityCpntValueListener m_oInstant;
};
