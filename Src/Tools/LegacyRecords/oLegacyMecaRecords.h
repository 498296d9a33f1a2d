#pragma once

#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"

#include <array>
#include <cstdint>
#include <vector>

// Object data (kind 0) of the mechanisms: the mechanism group (4, 11) after
// its group record, and a mechanism's life (3, 59: a hook life whose flag
// bits 2-9 hold the sector, bit 10 the running bit). The group life (5, 10)
// is oLegacyGroupLifeData. References are words (oLegacyRef, oLegacyNoRef).
struct oSLegacyMecaGroupRecord
{
    oSLegacyGroupRecord m_oGroup;
    // Written as the count; files hold 2.
    std::vector<std::uint32_t> m_vCpnts = {oLegacyNoRef, oLegacyNoRef};
    std::uint32_t m_uMarkerFx = oLegacyNoRef;
    std::array<std::uint32_t, 15> m_auIcons = MakeNone<15>();
    std::uint32_t m_uMarkerBranch = oLegacyNoRef;
    std::uint32_t m_uMarkerNode = oLegacyNoRef;
    std::array<std::uint32_t, 2> m_auFx = MakeNone<2>();
    std::array<std::uint32_t, 2> m_auSpinNodes = MakeNone<2>();
    std::uint32_t m_uSpitterGroup = oLegacyNoRef;
    std::uint32_t m_uSounds = oLegacyNoRef;
    // u speed, u wave frequency, u wave amplitude, the same for v.
    std::array<float, 6> m_afScroll = {};
    std::array<float, 3> m_afAux = {};

    template<std::size_t N>
    static constexpr std::array<std::uint32_t, N> MakeNone()
    {
        std::array<std::uint32_t, N> a{};
        for (std::uint32_t& r : a)
            r = oLegacyNoRef;
        return a;
    }
};
std::vector<std::uint8_t> oLegacyMecaGroupData(const oSLegacyMecaGroupRecord& a_rGroup);

// A mechanism's life record: hook, next life, flags with the sector in bits
// 2-9 (254: no sector) and a_uFlags's other bits.
std::vector<std::uint8_t> oLegacyMecaLifeData(std::uint32_t a_uHook, std::uint32_t a_uNextLife, int a_iSector,
                                              std::uint32_t a_uFlags = 0);

// The crate component (6, 5): references, the tuning floats, the scrap
// count, 56 layout offsets and yaws, four bonus kinds, the flags and a 0.
struct oSLegacyCrateCpntRecord
{
    std::uint32_t m_uCrateGroup = oLegacyNoRef;
    std::uint32_t m_uBreakFx = oLegacyNoRef;
    std::uint32_t m_uSounds = oLegacyNoRef;
    std::uint32_t m_uScrap = oLegacyNoRef;
    std::uint32_t m_uFreePieces = oLegacyNoRef;
    float m_fCrateHeight = 1.0f;
    float m_fFallAccel = 10.0f;
    float m_fLandSpeed = 0.0f;
    float m_fChainRadius = 2.0f;
    float m_fChainMaxDelay = 0.5f;
    float m_fScrapSpeed = 3.0f;
    std::uint8_t m_uScrapCount = 1;
    std::array<std::array<float, 2>, 56> m_aafLayoutXZ = {};
    std::array<float, 56> m_afLayoutYaw = {};
    std::array<std::int32_t, 4> m_aiBonusKind = {-1, -1, -1, -1};
    std::uint16_t m_uFlags = 0;
};
std::vector<std::uint8_t> oLegacyCrateCpntData(const oSLegacyCrateCpntRecord& a_rCpnt);
// A crate stack (2, 112): the hook record, the ground (12, 19) and the
// component.
std::vector<std::uint8_t> oLegacyCrateData(const oSLegacyHookRecord& a_rHook, std::uint32_t a_uGround, std::uint32_t a_uCpnt);

// This game's mechanism-group component (6, 2): five crate components, the
// other references none, the values 0.
std::vector<std::uint8_t> oLegacyMecaCpntTorvikData(const std::array<std::uint32_t, 5>& a_auCrateCpnts);
