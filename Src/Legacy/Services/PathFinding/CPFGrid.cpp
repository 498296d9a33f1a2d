/*
 * Stores the walkability of level boxes as packed four-bit cells and answers spatial questions
 * about them: which cell a point falls in, whether a line is clear, where a free cell lies and
 * which cells of a found path matter as waypoints. Reads go through the grid's mask and then a
 * cost table shared by all grids, so agent kind and mask have to be set before a query. CellOf may
 * answer a cell outside the grid, and its users filter that with Contains or IsWalkable before the
 * packed bytes are read. SmoothPath chains the pieces: corners first, then line tests in cell
 * units.
 */
#include "Legacy/Services/PathFinding/CPFGrid.h"

#include "Legacy/Core/IKFile.h"
#include "Legacy/Services/KServiceRecord.h"

#include <algorithm>
#include <cmath>

namespace
{
// Indexed by the whole nibble. A kind chosen for one agent stays in force for every grid until
// SetCellCostKind is called again.
std::uint8_t s_auCellCosts[16];

// Longest line walked, in cells: a longer one leaves any grid.
constexpr float MaxLineCells = 1024.0f;

// The integer part of a coordinate taken modulo 256 (a value that is no
// number or out of range gives 255, which lies outside every grid).
std::uint8_t GridCoordinate(double a_dValue)
{
    // The negated comparison also catches NaN, whose conversion to an integer would be undefined.
    if (!(std::fabs(a_dValue) < 1e9))
        return 255;
    // Truncates towards zero and keeps the low byte: 7.9 gives 7, -3.0 gives 253 and 300.0 gives
    // 44. Callers therefore still have to test the result against the grid.
    const long long iValue = static_cast<long long>(a_dValue);
    return std::uint8_t(iValue & 0xFF);
}

float GridDistance(const KV3d& a_rA, const KV3d& a_rB)
{
    const float fX = a_rA.x - a_rB.x, fY = a_rA.y - a_rB.y, fZ = a_rA.z - a_rB.z;
    return TableSqrt(fX * fX + fY * fY + fZ * fZ);
}
} // namespace

bool CSPFCell::GetNeighbour(int a_iNeighbour, CSPFCell& a_rCell) const
{
    // The copy comes first, so a_rCell equals this cell whenever the answer is false. The limits
    // below are those of a byte, not of a grid; the caller has to check Contains itself.
    a_rCell = *this;
    switch (a_iNeighbour)
    {
    case 0: if (m_uRow == 0) return false; --a_rCell.m_uRow; return true;
    case 1: if (m_uColumn == 255) return false; ++a_rCell.m_uColumn; return true;
    case 2: if (m_uRow == 255) return false; ++a_rCell.m_uRow; return true;
    case 3: if (m_uColumn == 0) return false; --a_rCell.m_uColumn; return true;
    default: return false;
    }
}

void CPFGrid::InitCellCosts()
{
    // The static initialiser runs once per process, so sectors constructed later do not undo a
    // kind that was already chosen.
    static const bool s_bFilled = [] {
        const std::uint8_t auBase[8] = {1, 1, 2, 3, 1, 5, 6, 127};
        // Indices 8 to 15 are the values with the obstacle bit set; all of them cost 255, whatever
        // their base value.
        for (int i = 0; i < 16; ++i)
            s_auCellCosts[i] = i < 8 ? auBase[i] : 255;
        return true;
    }();
    (void)s_bFilled;
}

void CPFGrid::SetCellCostKind(int a_iKind)
{
    // The table has to be filled before two entries are changed, or a later first call of
    // InitCellCosts would overwrite them.
    InitCellCosts();
    s_auCellCosts[0] = a_iKind == 1 ? 127 : 1;
    s_auCellCosts[4] = a_iKind == 1 ? 1 : 127;
}

bool CPFGrid::Load(IKFile* a_pFile)
{
    std::uint8_t auSize[2] = {};
    if (!KRecordHolds(a_pFile, 2) || a_pFile->ReadValues(auSize, 1, 2) != 2)
        return false;
    // At most 255 * 255 = 65025, so the product cannot overflow.
    const int iCells = int(auSize[0]) * auSize[1];
    // The grid search maps at most this many cells.
    if (iCells > MaxCells)
        return false;
    // Two cells share a byte and an odd count is rounded up: 3 by 3 cells take 5 bytes, the last
    // low nibble being unused.
    std::vector<std::uint8_t> vCells(std::size_t(iCells + 1) / 2);
    if (!KRecordHolds(a_pFile, std::int64_t(vCells.size())))
        return false;
    if (!vCells.empty() && a_pFile->ReadValues(vCells.data(), 1, int(vCells.size())) != int(vCells.size()))
        return false;
    // The members change only after every read has succeeded, so a failed load leaves the previous
    // grid in place.
    m_vCells = std::move(vCells);
    m_uWidth = auSize[0];
    m_uHeight = auSize[1];
    return true;
}

// Index 5 lies in byte 2, low nibble; index 4 in the same byte, high nibble. No bounds are tested
// here, so an outside cell would index the wrong byte or run past the vector.
std::uint8_t CPFGrid::GetCell(const CSPFCell& a_rCell) const
{
    const int i = IndexOf(a_rCell);
    const std::uint8_t uByte = m_vCells[std::size_t(i / 2)];
    return std::uint8_t(((i & 1) ? uByte & 0x0F : uByte >> 4) & m_uMask);
}

// Points into the shared table, so the number behind it follows later changes of the kind. With
// mask 247 a stored 10 reads as 2 and costs 2; with mask 255 it costs 255.
const std::uint8_t* CPFGrid::GetCost(const CSPFCell& a_rCell) const
{
    return &s_auCellCosts[GetCell(a_rCell) & 0x0F];
}

// Writes past the mask and keeps the other nibble of the byte, which belongs to a neighbouring
// cell.
void CPFGrid::SetCell(const CSPFCell& a_rCell, std::uint8_t a_uValue)
{
    const int i = IndexOf(a_rCell);
    std::uint8_t& ruByte = m_vCells[std::size_t(i / 2)];
    const std::uint8_t uValue = a_uValue & 0x0F;
    ruByte = (i & 1) ? std::uint8_t((ruByte & 0xF0) | uValue) : std::uint8_t((ruByte & 0x0F) | (uValue << 4));
}

void CPFGrid::SetDynamicBlock(const CSPFCell& a_rCell, bool a_bSet)
{
    const std::uint8_t uValue = GetCell(a_rCell);
    // Only bit 3 changes, so lifting an obstacle brings the ground back: 2 becomes 10 when set and
    // 2 again when cleared.
    SetCell(a_rCell, a_bSet ? std::uint8_t(uValue | 8) : std::uint8_t(uValue & 7));
}

void CPFGrid::Resize(int a_iWidth, int a_iHeight)
{
    a_iWidth = std::clamp(a_iWidth, 0, 255);
    a_iHeight = std::clamp(a_iHeight, 0, 255);
    // Both nibbles of 0x77 hold the wall value 7. The extra byte covers an odd cell count: 9 cells
    // give 9 / 2 + 1 = 5 bytes.
    m_vCells.assign(std::size_t(a_iWidth * a_iHeight / 2 + 1), 0x77);
    m_uWidth = std::uint8_t(a_iWidth);
    m_uHeight = std::uint8_t(a_iHeight);
}

bool CPFSector::Save(IKFile* a_pFile) const
{
    // The stream calls answer bytes, not elements: three values of four bytes make 12.
    return a_pFile->WriteValues(&m_vMin, 4, 3) == 12 && a_pFile->WriteValues(&m_vMax, 4, 3) == 12;
}

bool CPFSector::Load(IKFile* a_pFile)
{
    KV3d vMin, vMax;
    // The grid is loaded last and replaces itself only on success, and the corners are assigned
    // after it, so a failure at any step leaves the sector as it was.
    if (!KRecordHolds(a_pFile, 24) || a_pFile->ReadValues(&vMin, 4, 3) != 12 || a_pFile->ReadValues(&vMax, 4, 3) != 12
        || !m_oGrid.Load(a_pFile))
        return false;
    m_vMin = vMin;
    m_vMax = vMax;
    return true;
}

CSPFCell CPFSector::CellOf(const KV3d& a_rPoint) const
{
    CSPFCell oCell;
    // With 10 columns over x from 0 to 20, x = 7 gives 3.5 and so column 3. A sector without
    // extent divides by zero, and the infinite or NaN quotient becomes 255.
    oCell.m_uColumn = GridCoordinate(double(m_oGrid.GetWidth()) * (double(a_rPoint.x) - m_vMin.x) / (double(m_vMax.x) - m_vMin.x));
    oCell.m_uRow = GridCoordinate(double(m_oGrid.GetHeight()) * (double(a_rPoint.z) - m_vMin.z) / (double(m_vMax.z) - m_vMin.z));
    // x = 20 in that example gives column 10, one past the end, and is pulled back to 9. An empty
    // grid has no last cell, hence the test against 0.
    if (oCell.m_uColumn == m_oGrid.GetWidth() && oCell.m_uColumn > 0)
        --oCell.m_uColumn;
    if (oCell.m_uRow == m_oGrid.GetHeight() && oCell.m_uRow > 0)
        --oCell.m_uRow;
    return oCell;
}

// Answers the centre of the cell: column 3 of 10 over 0 to 20 lies at 20 * 3.5 / 10 = 7. The
// height is just above the sector's floor and not that of any caller's point. The max with 1
// avoids dividing by zero on an empty grid.
void CPFSector::CellToWorld(const CSPFCell& a_rCell, KV3d& a_rPoint) const
{
    const float fWidth = float(std::max(1, m_oGrid.GetWidth()));
    const float fHeight = float(std::max(1, m_oGrid.GetHeight()));
    a_rPoint.x = (m_vMax.x - m_vMin.x) * (float(a_rCell.m_uColumn) + 0.5f) / fWidth + m_vMin.x;
    a_rPoint.y = m_vMin.y + 0.01f;
    a_rPoint.z = (m_vMax.z - m_vMin.z) * (float(a_rCell.m_uRow) + 0.5f) / fHeight + m_vMin.z;
}

// The fraction is kept and nothing is clamped, so cell centres end in .5 here, which is what
// SmoothPath builds for its corners.
KV3d CPFSector::ToCellUnits(const KV3d& a_rPoint) const
{
    return {(a_rPoint.x - m_vMin.x) * float(m_oGrid.GetWidth()) / (m_vMax.x - m_vMin.x), a_rPoint.y,
            (a_rPoint.z - m_vMin.z) * float(m_oGrid.GetHeight()) / (m_vMax.z - m_vMin.z)};
}

bool CPFSector::TestPoint(float a_fX, float a_fZ, int a_iMode) const
{
    // The arguments are already in cell units. Contains has to come before GetCost, which would
    // otherwise read outside the packed cells. A mode other than the two known ones accepts any
    // point.
    const CSPFCell oCell{GridCoordinate(a_fX), GridCoordinate(a_fZ)};
    // A point off the grid stands on nothing walkable.
    if (a_iMode == LineStrict)
        return m_oGrid.Contains(oCell) && *m_oGrid.GetCost(oCell) == 1;
    if (a_iMode == LineNormal)
        return m_oGrid.IsWalkable(oCell);
    return true;
}

// Samples the line every half cell, beginning half a cell after the start. The start itself is
// never tested, and neither is a line shorter than half a cell, which counts as free. From (0.5,
// 0.5) to (3.5, 0.5) the samples are x = 1.0, 1.5 and so on to 3.5.
bool CPFSector::WalkLine(const KV3d& a_rFrom, const KV3d& a_rTo, int a_iMode, float a_fHalfWidth) const
{
    const float fDx = a_rTo.x - a_rFrom.x, fDz = a_rTo.z - a_rFrom.z;
    const float fLength = TableSqrt(fDx * fDx + fDz * fDz);
    if (!(fLength >= 0.5f))
        return true;
    if (!(fLength <= MaxLineCells) || !std::isfinite(a_rFrom.x) || !std::isfinite(a_rFrom.z))
        return false;
    const float fUx = fDx / fLength, fUz = fDz / fLength;
    for (float fWalked = 0.5f; fWalked <= fLength; fWalked += 0.5f)
    {
        const float fX = a_rFrom.x + fUx * fWalked, fZ = a_rFrom.z + fUz * fWalked;
        // With a width, the two edges are sampled instead of the centre line. (-fUz, fUx) is
        // perpendicular to the direction: walking along +x tests z + half width and z - half
        // width.
        if (a_fHalfWidth == 0.0f)
        {
            if (!TestPoint(fX, fZ, a_iMode))
                return false;
        }
        else if (!TestPoint(fX - a_fHalfWidth * fUz, fZ + a_fHalfWidth * fUx, a_iMode)
                 || !TestPoint(fX + a_fHalfWidth * fUz, fZ - a_fHalfWidth * fUx, a_iMode))
            return false;
    }
    return true;
}

bool CPFSector::IsLineFree(const KV3d& a_rFrom, const KV3d& a_rTo, int a_iMode) const
{
    return WalkLine(a_rFrom, a_rTo, a_iMode, 0.0f);
}

bool CPFSector::IsCorridorFree(const KV3d& a_rFrom, const KV3d& a_rTo, int a_iMode, float a_fHalfWidth) const
{
    return WalkLine(a_rFrom, a_rTo, a_iMode, a_fHalfWidth);
}

// False has two meanings: the point's own cell is already walkable, and a_rOut is the point
// itself, or no free cell was found, and a_rOut is untouched. True means a_rOut was moved to
// another cell's centre.
bool CPFSector::FindNearestFreeCell(const KV3d& a_rPoint, KV3d& a_rOut) const
{
    const CSPFCell oCell = CellOf(a_rPoint);
    if (m_oGrid.IsWalkable(oCell))
    {
        a_rOut = a_rPoint;
        return false;
    }
    const int iX = oCell.m_uColumn, iY = oCell.m_uRow;
    // Searches square rings outwards. The first ring with a walkable cell ends the search, so
    // distances are compared only within one ring.
    for (int r = 1; r <= 100; ++r)
    {
        bool bFound = false;
        KV3d vBest;
        float fBest = 0.0f;
        auto Try = [&](int a_iColumn, int a_iRow) {
            if (a_iColumn < 0 || a_iRow < 0 || a_iColumn >= m_oGrid.GetWidth() || a_iRow >= m_oGrid.GetHeight())
                return;
            const CSPFCell oTry{std::uint8_t(a_iColumn), std::uint8_t(a_iRow)};
            if (!m_oGrid.IsWalkable(oTry))
                return;
            KV3d vCentre;
            CellToWorld(oTry, vCentre);
            const float fDistance = GridDistance(vCentre, a_rPoint);
            // The strict comparison leaves ties to the cell tried first, in the order upper row,
            // lower row, left column, right column.
            if (!bFound || fDistance < fBest)
            {
                bFound = true;
                fBest = fDistance;
                vBest = vCentre;
            }
        };
        for (int x = iX - r; x <= iX + r; ++x)
            Try(x, iY - r);
        for (int x = iX - r; x <= iX + r; ++x)
            Try(x, iY + r);
        // The rows above already covered the ring's four corners, so the columns leave them out.
        for (int y = iY - r + 1; y <= iY + r - 1; ++y)
            Try(iX - r, y);
        for (int y = iY - r + 1; y <= iY + r - 1; ++y)
            Try(iX + r, y);
        if (bFound)
        {
            // The caller's height is kept; CellToWorld's floor height served only the comparison.
            a_rOut = {vBest.x, a_rPoint.y, vBest.z};
            return true;
        }
    }
    return false;
}

// Moves the point just as far as needed to enter the free cell, rather than to its centre. It
// passes on FindNearestFreeCell's false, in which case a_rOut is not written.
bool CPFSector::FindNearestFreePoint(const KV3d& a_rPoint, KV3d& a_rOut) const
{
    KV3d vCentre;
    if (!FindNearestFreeCell(a_rPoint, vCentre))
        return false;
    const float fHalfX = 0.5f * (m_vMax.x - m_vMin.x) / float(std::max(1, m_oGrid.GetWidth()));
    const float fHalfZ = 0.5f * (m_vMax.z - m_vMin.z) / float(std::max(1, m_oGrid.GetHeight()));
    // For a cell from 2 to 4, a value of 5 becomes 3.999 and 2.7 stays. The margin keeps the
    // result off the shared border, where it could map to the neighbour.
    auto Inside = [](float a_fValue, float a_fCentre, float a_fHalf) {
        if (a_fValue >= a_fCentre + a_fHalf)
            return a_fCentre + a_fHalf - 0.001f;
        if (a_fValue <= a_fCentre - a_fHalf)
            return a_fCentre - a_fHalf + 0.001f;
        return a_fValue;
    };
    a_rOut = {Inside(a_rPoint.x, vCentre.x, fHalfX), a_rPoint.y, Inside(a_rPoint.z, vCentre.z, fHalfZ)};
    return true;
}

bool CPFSector::FindNearestFreeCellOnAxes(const KV3d& a_rPoint, KV3d& a_rOut) const
{
    const CSPFCell oCell = CellOf(a_rPoint);
    const int iX = oCell.m_uColumn, iY = oCell.m_uRow;
    // Starts one cell away, so the point's own cell is never the answer even if walkable.
    for (int r = 1; r <= 256; ++r)
    {
        const int aiTry[4][2] = {{iX, iY + r}, {iX, iY - r}, {iX + r, iY}, {iX - r, iY}};
        bool bFound = false, bInside = false;
        float fBest = 0.0f;
        for (const auto& rTry : aiTry)
        {
            if (rTry[0] < 0 || rTry[1] < 0 || rTry[0] >= m_oGrid.GetWidth() || rTry[1] >= m_oGrid.GetHeight())
                continue;
            bInside = true;
            const CSPFCell oTry{std::uint8_t(rTry[0]), std::uint8_t(rTry[1])};
            if (!m_oGrid.IsWalkable(oTry))
                continue;
            KV3d vCentre;
            CellToWorld(oTry, vCentre);
            const float fDistance = GridDistance(vCentre, a_rPoint);
            if (!bFound || fDistance < fBest)
            {
                bFound = true;
                fBest = fDistance;
                a_rOut = vCentre;
            }
        }
        if (bFound)
            return true;
        // Once all four arms have left the grid, longer ones cannot come back in.
        if (!bInside)
            return false;
    }
    return false;
}

// Steps from cell to cell with an integer error term. The first cell is not tested but the last
// one is; if both points share a cell, no step is made and the answer is false.
bool CPFSector::FindFreeCellOnLine(const KV3d& a_rFrom, const KV3d& a_rTo, KV3d& a_rOut) const
{
    const CSPFCell oFrom = CellOf(a_rFrom), oTo = CellOf(a_rTo);
    int iX = oFrom.m_uColumn, iZ = oFrom.m_uRow;
    const int iDx = int(oTo.m_uColumn) - iX, iDz = int(oTo.m_uRow) - iZ;
    const bool bMajorX = 2 * std::abs(iDz) < 2 * std::abs(iDx);
    const int iMajor = bMajorX ? std::abs(iDx) : std::abs(iDz), iMinor = bMajorX ? std::abs(iDz) : std::abs(iDx);
    const int iStepX = iDx < 0 ? -1 : 1, iStepZ = iDz < 0 ? -1 : 1;
    int iError = -iMajor;
    for (int i = 0; i < iMajor; ++i)
    {
        if (bMajorX)
            iX += iStepX;
        else
            iZ += iStepZ;
        // From (0, 0) to (4, 2) the error starts at -4 and the cells are (1, 1), (2, 1), (3, 2)
        // and (4, 2).
        iError += 2 * iMinor;
        if (iError >= 0)
        {
            if (bMajorX)
                iZ += iStepZ;
            else
                iX += iStepX;
            iError -= 2 * iMajor;
        }
        if (iX < 0 || iZ < 0 || iX > 255 || iZ > 255)
            continue;
        const CSPFCell oCell{std::uint8_t(iX), std::uint8_t(iZ)};
        if (m_oGrid.IsWalkable(oCell))
        {
            CellToWorld(oCell, a_rOut);
            return true;
        }
    }
    return false;
}

void CPFSector::ExtractCorners(const CSPFCell* a_pCells, int a_iCount, std::vector<CSPFCell>& a_rCorners) const
{
    a_rCorners.clear();
    if (a_iCount < 1 || !a_pCells)
        return;
    a_rCorners.reserve(std::size_t(std::min(a_iCount, 10000)));
    const CSPFCell oStart = a_pCells[a_iCount - 1];
    a_rCorners.push_back(oStart);
    bool bStraight = false;
    // The cells come goal first, so counting down walks from start to goal: rPrev is nearer the
    // start and rNext nearer the goal.
    for (int i = a_iCount - 2; i >= 1; --i)
    {
        const CSPFCell& rPrev = a_pCells[i + 1];
        const CSPFCell& rCell = a_pCells[i];
        const CSPFCell& rNext = a_pCells[i - 1];
        const bool bRun = (rPrev.m_uColumn == rCell.m_uColumn && rCell.m_uColumn == rNext.m_uColumn)
                          || (rPrev.m_uRow == rCell.m_uRow && rCell.m_uRow == rNext.m_uRow);
        if (bRun)
        {
            // Entering a straight run records the cell where it begins, unless that is the start,
            // which is already in the list.
            if (!(rPrev == oStart) && !bStraight)
                a_rCorners.push_back(rPrev);
            bStraight = true;
            continue;
        }
        if (bStraight)
            a_rCorners.push_back(rCell);
        else
        {
            // The fourth cell of the square the turn lies in: for (0, 0), (1, 0), (1, 1) it is (0,
            // 1). The turn is dropped only if this cell is walkable and the three path cells cost
            // the same, so no shortcut trades cheap ground for dear.
            const CSPFCell oCorner{rCell.m_uColumn != rPrev.m_uColumn ? rPrev.m_uColumn : rNext.m_uColumn,
                                   rCell.m_uRow != rPrev.m_uRow ? rPrev.m_uRow : rNext.m_uRow};
            const bool bCells = m_oGrid.Contains(rPrev) && m_oGrid.Contains(rCell) && m_oGrid.Contains(rNext);
            const bool bCut = bCells && *m_oGrid.GetCost(rPrev) == *m_oGrid.GetCost(rCell)
                              && *m_oGrid.GetCost(rCell) == *m_oGrid.GetCost(rNext) && m_oGrid.IsWalkable(oCorner);
            if (!bCut)
                a_rCorners.push_back(rCell);
        }
        bStraight = false;
    }
    a_rCorners.push_back(a_pCells[0]);
}

int CPFSector::SmoothPath(const KV3d& a_rFrom, const KV3d& a_rTo, const CSPFCell* a_pCells, int a_iCount,
                          CSPFCell* a_pOut, int a_iCapacity) const
{
    if (a_iCount < 3 || !a_pCells)
        return 0;
    std::vector<CSPFCell> vCorners;
    ExtractCorners(a_pCells, a_iCount, vCorners);

    // Line-of-sight pulling over from, the corners' centres and to.
    const int iCorners = int(vCorners.size());
    // Index 0 is the start point, 1 to iCorners are the corners and iCorners + 1 is the
    // destination, all in cell units as WalkLine expects.
    auto Point = [&](int a_iIndex) -> KV3d {
        if (a_iIndex == 0)
            return ToCellUnits(a_rFrom);
        if (a_iIndex == iCorners + 1)
            return ToCellUnits(a_rTo);
        const CSPFCell& r = vCorners[std::size_t(a_iIndex - 1)];
        return {float(r.m_uColumn) + 0.5f, 0.0f, float(r.m_uRow) + 0.5f};
    };
    int iWritten = 0;
    int iAnchor = 0;
    // Looks one point past v from the anchor. If that line is blocked, corner v is needed: it is
    // written and becomes the new anchor. With three corners and only the line from the start to
    // corner 3 blocked, corner 2 is the single waypoint. Neither end point is ever written, so 0
    // can mean a clear way.
    for (int v = 1; v + 1 <= iCorners + 1; ++v)
    {
        // The first test and the one reaching the destination demand cost 1 throughout; those
        // between accept any walkable ground.
        const int iMode = (v == 1 || v + 1 == iCorners + 1) ? LineStrict : LineNormal;
        if (!IsLineFree(Point(iAnchor), Point(v + 1), iMode))
        {
            // A leg with more waypoints than the caller's buffer keeps
            // those that fit.
            if (iWritten >= a_iCapacity || !a_pOut)
                break;
            a_pOut[iWritten++] = vCorners[std::size_t(v - 1)];
            iAnchor = v;
        }
    }
    return iWritten;
}

void CPFSector::MarkBox(const KV3d& a_rCornerA, const KV3d& a_rCornerB, bool a_bSet)
{
    // std::clamp requires its lower bound not to exceed the upper, hence the min and max of the
    // corners.
    auto Clamp = [this](const KV3d& a_r) {
        return KV3d{std::clamp(a_r.x, std::min(m_vMin.x, m_vMax.x), std::max(m_vMin.x, m_vMax.x)), a_r.y,
                    std::clamp(a_r.z, std::min(m_vMin.z, m_vMax.z), std::max(m_vMin.z, m_vMax.z))};
    };
    const CSPFCell oA = CellOf(Clamp(a_rCornerA)), oB = CellOf(Clamp(a_rCornerB));
    // Corner A has to give the lower column and row; otherwise the loops have nothing to visit.
    for (int x = oA.m_uColumn; x <= oB.m_uColumn; ++x)
        for (int y = oA.m_uRow; y <= oB.m_uRow; ++y)
        {
            const CSPFCell oCell{std::uint8_t(x), std::uint8_t(y)};
            if (m_oGrid.Contains(oCell))
                m_oGrid.SetDynamicBlock(oCell, a_bSet);
        }
}
