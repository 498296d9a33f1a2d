/*
 * Writes the object data of the effect service, of an effect that is only a node reference, and of
 * a glow. The service's two lists each go out as a count byte and then the entries, while a glow
 * has one count for its points and none for its normals.
 */
#include "Tools/LegacyRecords/oLegacyFxRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

std::vector<std::uint8_t> oLegacyFxServiceData(const oSLegacyFxServiceRecord& a_rService)
{
    oCLegacyRecordBuilder o;
    // The count is one byte but the loop writes every pool, so a list may hold at most 255.
    o.U8(std::uint8_t(a_rService.m_vPools.size()));
    for (const oSLegacyFxPoolRecord& r : a_rService.m_vPools)
        o.U32(r.m_uClassWord).U8(r.m_uCount).U8(r.m_uFirst);
    o.U8(std::uint8_t(a_rService.m_vInstances.size()));
    for (const std::uint32_t u : a_rService.m_vInstances)
        o.U32(u);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyNodeFxData(std::uint32_t a_uNode)
{
    oCLegacyRecordBuilder o;
    o.U32(a_uNode);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyGlowData(const oSLegacyGlowRecord& a_rGlow)
{
    const oSLegacyGlowRecord& r = a_rGlow;
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyNodeData(r.m_oLeaf, r.m_uFirstChild, r.m_uGeometry, r.m_sName));
    // A stored count of 5 with 3 points writes 5 and still only the 3 points; -1 writes 3.
    o.U32(r.m_iStoredCount >= 0 ? std::uint32_t(r.m_iStoredCount) : std::uint32_t(r.m_vPoints.size()));
    o.F32(r.m_fSize).U32(r.m_uColour);
    for (const std::vector<std::array<float, 3>>* pList : {&r.m_vPoints, &r.m_vNormals})
        for (const std::array<float, 3>& v : *pList)
            o.F32(v[0]).F32(v[1]).F32(v[2]);
    o.U16(std::uint16_t(r.m_sTexture.size()));
    o.Bytes(r.m_sTexture.data(), r.m_sTexture.size());
    o.F32(r.m_fSizeJitterChance).F32(r.m_fSizeJitter).F32(r.m_fFlickerChance);
    o.U8(r.m_uFlickerBase).U8(r.m_uFlickerRange);
    return o.Take();
}
