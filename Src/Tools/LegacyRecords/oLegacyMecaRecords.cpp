/*
 * Builds the object data of the mechanism group, its components, mechanism lives and crate stacks.
 * Records that extend a group or hook put those bytes first, and the life record reuses the hook
 * life's with the sector packed into its flags. References are written as given, without a check
 * that they name an object.
 */
#include "Tools/LegacyRecords/oLegacyMecaRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

std::vector<std::uint8_t> oLegacyMecaGroupData(const oSLegacyMecaGroupRecord& a_rGroup)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyGroupData(a_rGroup.m_oGroup));
    o.U32(std::uint32_t(a_rGroup.m_vCpnts.size()));
    for (std::uint32_t u : a_rGroup.m_vCpnts)
        o.U32(u);
    o.U32(a_rGroup.m_uMarkerFx);
    for (std::uint32_t u : a_rGroup.m_auIcons)
        o.U32(u);
    o.U32(a_rGroup.m_uMarkerBranch).U32(a_rGroup.m_uMarkerNode);
    for (std::uint32_t u : a_rGroup.m_auFx)
        o.U32(u);
    for (std::uint32_t u : a_rGroup.m_auSpinNodes)
        o.U32(u);
    o.U32(a_rGroup.m_uSpitterGroup).U32(a_rGroup.m_uSounds);
    for (float f : a_rGroup.m_afScroll)
        o.F32(f);
    for (float f : a_rGroup.m_afAux)
        o.F32(f);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyMecaLifeData(std::uint32_t a_uHook, std::uint32_t a_uNextLife, int a_iSector,
                                              std::uint32_t a_uFlags)
{
    // Bits 2-9 are cleared first so that a sector already in a_uFlags can't mix with the new one.
    // Sector 3 with flags 0x401 gives 0x401 | 0xC = 0x40D; only the sector's low eight bits count,
    // so -1 is stored as 255.
    const std::uint32_t uFlags = (a_uFlags & ~0x3FCu) | (std::uint32_t(a_iSector) & 0xFFu) << 2;
    return oLegacyHookLifeData(a_uHook, a_uNextLife, uFlags);
}

std::vector<std::uint8_t> oLegacyCrateCpntData(const oSLegacyCrateCpntRecord& a_rCpnt)
{
    oCLegacyRecordBuilder o;
    o.U32(a_rCpnt.m_uCrateGroup).U32(a_rCpnt.m_uBreakFx).U32(a_rCpnt.m_uSounds).U32(a_rCpnt.m_uScrap);
    o.U32(a_rCpnt.m_uFreePieces);
    o.F32(a_rCpnt.m_fCrateHeight).F32(a_rCpnt.m_fFallAccel).F32(a_rCpnt.m_fLandSpeed).F32(a_rCpnt.m_fChainRadius);
    o.F32(a_rCpnt.m_fChainMaxDelay).F32(a_rCpnt.m_fScrapSpeed).U8(a_rCpnt.m_uScrapCount);
    // All 56 offset pairs come first, then all 56 yaws.
    for (const auto& r : a_rCpnt.m_aafLayoutXZ)
        o.F32(r[0]).F32(r[1]);
    for (float f : a_rCpnt.m_afLayoutYaw)
        o.F32(f);
    for (std::int32_t i : a_rCpnt.m_aiBonusKind)
        o.I32(i);
    o.U16(a_rCpnt.m_uFlags).U8(0);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyCrateData(const oSLegacyHookRecord& a_rHook, std::uint32_t a_uGround, std::uint32_t a_uCpnt)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyHookData(a_rHook)).U32(a_uGround).U32(a_uCpnt);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyMecaCpntTorvikData(const std::array<std::uint32_t, 5>& a_auCrateCpnts)
{
    oCLegacyRecordBuilder o;
    for (std::uint32_t u : a_auCrateCpnts)
        o.U32(u);
    // The fixed layout is 5 + 17 + 1 + 5 + 7 + 1 = 36 words; the unset references are none rather
    // than 0, which would name an object.
    for (int i = 0; i < 17; ++i)
        o.U32(oLegacyNoRef);
    o.U32(0);
    for (int i = 0; i < 5; ++i)
        o.F32(0.0f);
    for (int i = 0; i < 7; ++i)
        o.U32(0);
    o.U32(oLegacyNoRef);
    return o.Take();
}
