#pragma once

#include <cstdint>
#include <vector>

// Records of the legacy path-finding sectors: the box and the grid.

struct oSLegacyPFSectorRecord
{
    float m_afMin[3] = {};
    float m_afMax[3] = {};
    std::uint8_t m_uWidth = 0;
    std::uint8_t m_uHeight = 0;
    // One value a cell (row by row), packed two to a byte.
    std::vector<std::uint8_t> m_vCells;
};
std::vector<std::uint8_t> oLegacyPFGridData(std::uint8_t a_uWidth, std::uint8_t a_uHeight,
                                            const std::vector<std::uint8_t>& a_rCells);
std::vector<std::uint8_t> oLegacyPFSectorData(const oSLegacyPFSectorRecord& a_rSector);
// Rows of characters, one a cell: '0'-'9' and 'A'-'F' the cell's value.
std::vector<std::uint8_t> oLegacyPFCells(const std::vector<const char*>& a_rRows);
