#pragma once

#include "Engine/Entities/Action/oCEntityCpntBasicDynamic.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntity3dLocator.h"
#include "Engine/Entities/oCEntity3dLocatorSettings.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/Entities/oCEntityModifiers.h"

#include <cstdint>

// The settings of a move (class 0x1342284E, "Basic Move", filed under
// Move): a speed (1 by default) along the forward axis of a located
// transform. Stored form (no member names, no version gates), after the
// base part: the speed picker, then the direction locator.
class oCEntityCpntBasicMoveSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntBasicMoveSettings);

public:
    static constexpr std::uint32_t ClassId = 0x1342284E;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntBasicMoveSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;

    oCEntityCpntValuePicker m_oSpeed;
    oCEntity3dLocatorSettings m_oDirection;
};

// The move (class 0x13422850): while active its velocity (forward axis of
// the located transform x speed, recomputed each step at 700) is a modifier
// of the entity's velocity holder. With auto-deactivating settings it
// instead hands that velocity once, at activation, to the entity's impulse
// receivers (from the located translation) and leaves the velocity holder
// alone. Both ways publish the motion outputs.
class oCEntityCpntBasicMove : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntBasicMove);

public:
    static constexpr std::uint32_t ClassId = 0x13422850;
    static constexpr std::uint32_t OutputCount = 4;
    oMETA_CLASS_VIRTUALS()

    oCEntityCpntBasicMove() = default;
    explicit oCEntityCpntBasicMove(const oCEntityCpntBasicMoveSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}
    oCEntityCpntBasicMove(const oCEntityCpntBasicMove& a_rOther)
        : oIEntityCpnt(a_rOther.m_pSettings), m_oVelocity(a_rOther.m_oVelocity), m_oSpeed(a_rOther.m_oSpeed),
          m_oLocator(a_rOther.m_oLocator)
    {
    }

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override;
    void OnStepUpdate(const oSTime& a_rTime) override;

    oCEntityVec3Modifier m_oVelocity;
    oCEntityCpntValueListener m_oSpeed;
    std::uint32_t m_au32SpeedState[2] = {};
    // Places the component on its entity.
    oCEntity3dLocator m_oLocator;
    oSEntityMotionOutputs m_oOutputs;

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntBasicMoveSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntBasicMoveSettings*>(m_pSettings);
    }
    // The located transform's forward axis x speed; its translation.
    oCVec3 ComputeVelocity(oCVec3* a_pPosition) const;

    oCEntity* m_pHolderEntity = nullptr;
};
