#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntity3dLocator.h"
#include "Engine/Entities/oCEntity3dLocatorSettings.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityModifiers.h"

#include <cstdint>

// The settings of a move (class 0x1342284E, "Basic Move", filed under
// Move). No members or stored form beyond the base part yet.
class oCEntityCpntBasicMoveSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntBasicMoveSettings);

public:
    static constexpr std::uint32_t ClassId = 0x1342284E;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
};

// The move (class 0x13422850): its velocity is a vector modifier. Members
// in their fixed order, zero when built; the meta class builds a default
// move in place and copies one (the velocity's vector, the listener and
// the locator; the outputs start without receivers).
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

    oCEntityVec3Modifier m_oVelocity;
    oCEntityCpntValueListener m_oSpeed;
    std::uint32_t m_au32SpeedState[2] = {};
    // Places the component on its entity.
    oCEntity3dLocator m_oLocator;
    oCEntityCpntOutput m_aOutputs[OutputCount];
};
