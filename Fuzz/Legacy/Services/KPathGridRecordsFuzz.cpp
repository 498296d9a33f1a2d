// A path-finding sector's record read from arbitrary bytes. A sector that
// loads is searched between cells its last bytes name (for agent kinds 0
// and 1, with and without obstacles), its path smoothed and its line and
// free-cell queries asked; the path must be connected and walkable.
#include "Legacy/Core/CFileInMem.h"
#include "Legacy/Core/CKFileMem.h"
#include "Legacy/Services/PathFinding/CPFGrid.h"
#include "Legacy/Services/PathFinding/CSPFGridSearch.h"
#include "KServiceFuzz.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

// Loads one sector from the whole input, then runs three passes of search, path check, smoothing
// and line and free-cell queries over it. Input that gives no sector ends quietly with 0, while a
// broken promise from a loaded sector traps. The query bytes are not cut off the record, so the
// loader sees them too.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    // The search and its path buffer are kept between inputs, so cells past the current length may
    // be left from an earlier search and must not be read.
    static CSPFGridSearch s_oSearch;
    static std::vector<CSPFCell> s_vPath(10000);
    // The query bytes come last: four cells and two points' fractions.
    std::uint8_t auQuery[8] = {};
    // Input shorter than eight bytes fills the front of the query and leaves zeros behind: five
    // bytes set auQuery[0] to [4].
    const std::size_t uQuery = a_uSize < 8 ? a_uSize : 8;
    std::memcpy(auQuery, a_pData + (a_uSize - uQuery), uQuery);
    CFileInMem oRecord;
    CKFileMem oFile;
    if (!KServiceFuzzOpen(oRecord, oFile, a_pData, a_uSize))
        return 0;
    CPFSector oSector;
    if (!oSector.Load(&oFile))
        return 0;
    const CPFGrid& rGrid = oSector.GetGrid();
    if (rGrid.GetWidth() * rGrid.GetHeight() > CPFGrid::MaxCells)
        __builtin_trap();
    const CSPFCell oStart{auQuery[0], auQuery[1]}, oGoal{auQuery[2], auQuery[3]};
    for (int iPass = 0; iPass < 3; ++iPass)
    {
        // The passes are kind 0 unmasked, kind 1 unmasked, then kind 0 masked; kind 1 with the
        // mask is not tried.
        CPFGrid::SetCellCostKind(iPass == 1 ? 1 : 0);
        oSector.GetGrid().SetMask(iPass == 2);
        const int iAnswer = s_oSearch.Search(rGrid, oStart, oGoal, s_vPath.data(), int(s_vPath.size()));
        // The size of the answer is the path length and its sign tells whether the goal was
        // reached, so a negative answer still has cells to check.
        const int iLength = std::abs(iAnswer);
        if (iLength > int(s_vPath.size()) || s_oSearch.GetStatesUsed() > CSPFGridSearch::StateLimit)
            __builtin_trap();
        for (int i = 0; i < iLength; ++i)
        {
            // The two end cells need only lie in the grid; the walkable test covers the cells
            // between them.
            if (!rGrid.Contains(s_vPath[std::size_t(i)])
                || (i > 0 && i + 1 < iLength && !rGrid.IsWalkable(s_vPath[std::size_t(i)])))
                __builtin_trap();
            // Neighbours must differ by one step along one axis: (3,4) to (4,4) passes, while a
            // diagonal or a repeated cell, with sums 2 and 0, traps.
            if (i > 0
                && std::abs(s_vPath[std::size_t(i)].m_uColumn - s_vPath[std::size_t(i - 1)].m_uColumn)
                           + std::abs(s_vPath[std::size_t(i)].m_uRow - s_vPath[std::size_t(i - 1)].m_uRow)
                       != 1)
                __builtin_trap();
        }
        // The path is stored backwards, with the goal at index 0.
        if (iAnswer > 0 && !(s_vPath[0] == oGoal))
            __builtin_trap();
        KV3d vFrom, vTo;
        oSector.CellToWorld(oStart, vFrom);
        oSector.CellToWorld(oGoal, vTo);
        // A byte over 512 is at most 255/512, so each point moves by less than half a unit.
        vFrom.x += float(auQuery[4]) / 512.0f;
        vTo.z -= float(auQuery[5]) / 512.0f;
        CSPFCell aWaypoints[500];
        const int iWaypoints = oSector.SmoothPath(vFrom, vTo, s_vPath.data(), iLength, aWaypoints, 500);
        if (iWaypoints < 0 || iWaypoints > 500)
            __builtin_trap();
        KV3d vOut;
        // The answers of these queries are dropped; they run only to show faults inside the calls.
        oSector.IsLineFree(oSector.ToCellUnits(vFrom), oSector.ToCellUnits(vTo), auQuery[6] & 3);
        oSector.IsCorridorFree(oSector.ToCellUnits(vFrom), oSector.ToCellUnits(vTo), auQuery[6] & 1, 0.4f);
        oSector.FindNearestFreeCell(vFrom, vOut);
        oSector.FindNearestFreePoint(vTo, vOut);
        oSector.FindNearestFreeCellOnAxes(vFrom, vOut);
        oSector.FindFreeCellOnLine(vFrom, vTo, vOut);
    }
    // This comes after the passes so that nothing it does to the sector can alter the searches
    // above.
    oSector.MarkBox(oSector.m_vMin, oSector.m_vMax, auQuery[7] & 1);
    CPFGrid::SetCellCostKind(0);
    return 0;
}
