/*
 * Builds the box-and-grid record of a path-finding sector, packing a four-bit value per cell, and
 * turns rows of text into such cells.
 */
#include "Tools/LegacyRecords/oLegacyPathFindingRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

std::vector<std::uint8_t> oLegacyPFGridData(std::uint8_t a_uWidth, std::uint8_t a_uHeight,
                                            const std::vector<std::uint8_t>& a_rCells)
{
    oCLegacyRecordBuilder o;
    o.U8(a_uWidth).U8(a_uHeight);
    const std::size_t uCells = std::size_t(a_uWidth) * a_uHeight;
    for (std::size_t i = 0; i < uCells; i += 2)
    {
        // The even cell takes the high half of the byte and the odd one the low half. A 3 x 3 grid
        // has 9 cells and gives 5 bytes, the last with a zero low half; cells past the end of
        // a_rCells count as 0.
        const std::uint8_t uHigh = i < a_rCells.size() ? a_rCells[i] & 0x0F : 0;
        const std::uint8_t uLow = i + 1 < uCells && i + 1 < a_rCells.size() ? a_rCells[i + 1] & 0x0F : 0;
        o.U8(std::uint8_t((uHigh << 4) | uLow));
    }
    return o.Take();
}

std::vector<std::uint8_t> oLegacyPFSectorData(const oSLegacyPFSectorRecord& a_rSector)
{
    oCLegacyRecordBuilder o;
    for (const float f : a_rSector.m_afMin)
        o.F32(f);
    for (const float f : a_rSector.m_afMax)
        o.F32(f);
    o.Bytes(oLegacyPFGridData(a_rSector.m_uWidth, a_rSector.m_uHeight, a_rSector.m_vCells));
    return o.Take();
}

std::vector<std::uint8_t> oLegacyPFCells(const std::vector<const char*>& a_rRows)
{
    std::vector<std::uint8_t> vCells;
    // Rows are joined without a separator, so each needs as many characters as the grid is wide;
    // 'C' gives 12.
    for (const char* pRow : a_rRows)
        for (const char* p = pRow; *p; ++p)
            vCells.push_back(std::uint8_t(*p >= 'A' ? *p - 'A' + 10 : *p - '0'));
    return vCells;
}
