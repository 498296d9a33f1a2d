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
    const std::uint32_t uFlags = (a_uFlags & ~0x3FCu) | (std::uint32_t(a_iSector) & 0xFFu) << 2;
    return oLegacyHookLifeData(a_uHook, a_uNextLife, uFlags);
}
