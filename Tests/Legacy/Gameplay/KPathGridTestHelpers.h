#pragma once

#include "Legacy/Services/PathFinding/CKSrvPathFinding.h"

// The obstacle bit (bit 3) of the cells of a path-finding node's grid.
inline bool KPathCellBlocked(const CKSrvPathFinding& a_rService, int a_iNode, int a_iColumn, int a_iRow)
{
    const CPFGrid& rGrid = a_rService.GetNode(a_iNode)->m_oSector.GetGrid();
    return (rGrid.GetCell({std::uint8_t(a_iColumn), std::uint8_t(a_iRow)}) & 8) != 0;
}

// The blocked cells of an 8 x 8 node.
inline int KPathCountBlocked(const CKSrvPathFinding& a_rService, int a_iNode)
{
    int iCount = 0;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            iCount += KPathCellBlocked(a_rService, a_iNode, x, y) ? 1 : 0;
    return iCount;
}
