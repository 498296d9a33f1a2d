#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"

#include <cstdint>

// The settings of a pad steering (class 0x0F9F74C2, 1.3, "Pad Steering",
// filed under Move, sort priority 1000): the stick direction (world, on the
// ground plane), the slow and fast speeds and the stick lengths between
// which the speed goes from one to the other.
//
// Stored form (no member names), after the base part: from 1.3 the slow
// speed and the input direction; the fast speed (every version); a 1.2
// file then holds a switch that is read and dropped; from 1.3 the spare
// float, the low threshold and the high threshold. A member not stored
// keeps its default.
class oCEntityCpntPadSteeringSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntPadSteeringSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0F9F74C2;
    static constexpr std::uint16_t VersionMinor = 3;
    static constexpr std::int32_t SortPriority = 1000;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntPadSteeringSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    std::int32_t GetSortPriority() const override { return SortPriority; }

    // Vec3 (0, 0, 0).
    oCEntityCpntValuePicker m_oInputDirection;
    // Floats 2 and 5.
    oCEntityCpntValuePicker m_oSlowSpeed;
    oCEntityCpntValuePicker m_oFastSpeed;
    // Stored; nothing reads it.
    float m_fSpare = 0.5f;
    float m_fLowThreshold = 0.3f;
    float m_fHighThreshold = 0.9f;
};

// The runtime (class 0x0F9F74BF): at each step (priority 1000) the speed
// goes from slow to fast as the stick's horizontal length goes from the
// low to the high threshold (the fast speed when they are equal); the
// wanted velocity is the stick over its whole length times the speed (zero
// for a stick of squared length 0.000003 or less); the steering, kept and
// published (0x0FD285A4), is the wanted velocity less the entity's in x
// and z, divided by the speed when it is above 0.0000001. With the
// settings' debug flag the steering is drawn from the entity.
class oCEntityCpntPadSteering : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntPadSteering);

public:
    static constexpr std::uint32_t ClassId = 0x0F9F74BF;
    static constexpr std::uint32_t SteeringOutputId = 0x0FD285A4;
    static constexpr std::int32_t StepPriority = 1000;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntPadSteering(const oCEntityCpntPadSteeringSettings* a_pSettings) : oIEntityCpnt(a_pSettings)
    {
    }

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override;
    void Step();
    void DebugDraw(oIDebugDrawer& a_rDrawer, bool a_bOptionA, bool a_bOptionB) override;
    // The speed of a stick length.
    float GetSpeed(float a_fStickLength) const;
    const oCVec3& GetSteering() const { return m_v3Steering; }

    oCEntityCpntOutput m_oSteeringOutput;

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override { _RegisterStepUpdate(StepPriority); }
    void _OnDeactivate() override { _UnregisterStepUpdate(); }
    void OnStepUpdate(const oSTime&) override { Step(); }

private:
    const oCEntityCpntPadSteeringSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntPadSteeringSettings*>(m_pSettings);
    }

    oCEntityCpntValueListener m_oInputDirection;
    oCEntityCpntValueListener m_oSlowSpeed;
    oCEntityCpntValueListener m_oFastSpeed;
    oCVec3 m_v3Steering;
};
