#pragma once

#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"

#include <array>
#include <cstdint>
#include <vector>

// Object data (kind 0) of the explosives: the powder keg (2, 77) and the
// scripted explosive (2, 169), after their hook records. Their lives are
// mechanism lives (oLegacyMecaLifeData). References are words (oLegacyRef,
// oLegacyNoRef).
struct oSLegacyPowderKegRecord
{
    oSLegacyHookRecord m_oHook;
    std::uint32_t m_uGround = oLegacyNoRef;
    std::uint32_t m_uBody = oLegacyNoRef;
    std::uint32_t m_uFuseSound = oLegacyNoRef;
    std::uint32_t m_uKept = oLegacyNoRef;
    std::uint16_t m_uLitEvent = 0xFFFF;
    std::uint16_t m_uExplodedEvent = 0xFFFF;
    float m_fFuseTime = 3.0f;
    float m_fLightRadius = 2.0f;
    float m_fKept = 0.0f;
    float m_fMarkerSize = 1.0f;
};
std::vector<std::uint8_t> oLegacyPowderKegData(const oSLegacyPowderKegRecord& a_rKeg);

struct oSLegacyExplosiveRecord
{
    oSLegacyHookRecord m_oHook;
    // Arming effect, blast effects A and B.
    std::array<std::uint32_t, 3> m_auFx = {oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
    // Intact node, wreck node, shells A and B.
    std::array<std::uint32_t, 4> m_auNodes = {oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
    std::uint32_t m_uGround = oLegacyNoRef;
    std::uint32_t m_uWall = oLegacyNoRef;
    std::uint32_t m_uSounds = oLegacyNoRef;
    std::uint16_t m_uArmEvent = 0xFFFF;
    std::uint16_t m_uExplodeEvent = 0xFFFF;
    float m_fArmTime = 2.0f;
    float m_fBlastTime = 1.0f;
    float m_fBlastEndScale = 4.0f;
    float m_fKept = 0.0f;
    float m_fShellHeight = 0.5f;
    float m_fBlastGrowth = 2.0f;
    float m_fBlastSpin = 1.0f;
    std::uint8_t m_uState = 0;
};
std::vector<std::uint8_t> oLegacyExplosiveData(const oSLegacyExplosiveRecord& a_rExplosive);
