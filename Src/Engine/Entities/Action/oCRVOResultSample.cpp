/*
 * Addresses the cells of a square grid by index, by column and row from the centre, and by
 * position, and draws the evaluated ones. SetSideCount sets the side and centre that the
 * conversions share, so it comes first. Drawing takes an index through IndexToCoords and
 * GetCellPosition to a square coloured by the cell's costs.
 */
#include "Engine/Entities/Action/oCRVOResultSample.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCColor.h"

void oCRVOResultSample::SetSideCount(std::uint32_t a_uCount)
{
    m_uSideCount = a_uCount;
    // Cells that survive a change of side keep their costs, though their index may now stand for
    // other coordinates; Reset clears them.
    oRvoResize(m_vCells, a_uCount * a_uCount);
    // Zero is tested first because 0 - 1 would wrap in unsigned arithmetic. A side of 7 gives
    // centre 3; a side of 4 gives 1, so coordinates run from -1 to 2.
    m_iCentreColumn = a_uCount == 0 ? 0 : std::int32_t((a_uCount - 1) / 2);
    m_iCentreRow = m_iCentreColumn;
}

void oCRVOResultSample::IndexToCoords(std::uint32_t a_uIndex, std::int32_t& a_riColumn,
                                      std::int32_t& a_riRow) const
{
    if (m_uSideCount == 0)
    {
        a_riColumn = a_riRow = 0;
        return;
    }
    // With side 7, index 10 lies in column 3 of row 1, which gives (0, -2).
    a_riColumn = std::int32_t(a_uIndex % m_uSideCount) - m_iCentreColumn;
    a_riRow = std::int32_t(a_uIndex / m_uSideCount) - m_iCentreRow;
}

std::int32_t oCRVOResultSample::CoordsToIndex(std::int32_t a_iColumn, std::int32_t a_iRow) const
{
    // Inverse of IndexToCoords: (0, -2) with side 7 gives (-2 + 3) * 7 + 3 + 0 = 10. There is no
    // range check: (4, -2) gives 14, the first cell of the next row, so Contains has to rule such
    // coordinates out.
    return (a_iRow + m_iCentreRow) * std::int32_t(m_uSideCount) + m_iCentreColumn + a_iColumn;
}

bool oCRVOResultSample::Contains(std::int32_t a_iColumn, std::int32_t a_iRow) const
{
    // Widened to 64 bits so that adding the centre to an extreme coordinate cannot overflow.
    const std::int64_t iColumn = std::int64_t(a_iColumn) + m_iCentreColumn;
    const std::int64_t iRow = std::int64_t(a_iRow) + m_iCentreRow;
    return iColumn >= 0 && iRow >= 0 && iColumn < std::int64_t(m_uSideCount) &&
           iRow < std::int64_t(m_uSideCount);
}

oCVec3 oCRVOResultSample::GetCellPosition(std::int32_t a_iColumn, std::int32_t a_iRow) const
{
    return oCVec3(float(a_iColumn) * m_fCellSize + m_v3Origin.m_fX, 0.0f,
                  float(a_iRow) * m_fCellSize + m_v3Origin.m_fZ);
}

void oCRVOResultSample::Reset()
{
    for (oCRVOResultCell& rCell : m_vCells)
        rCell.Reset();
    m_fHighestTotal = 0.0f;
}

void oCRVOResultSample::DebugDrawCell(oIDebugDrawer& a_rDrawer, std::uint32_t a_uIndex, float a_fHeight) const
{
    if (a_uIndex >= m_vCells.Count() || m_vCells[a_uIndex].m_bUnevaluated)
        return;
    const oCRVOResultCell& r = m_vCells[a_uIndex];
    oCColor cColor(0.0f, 0.0f, 0.0f, 1.0f);
    if (m_fHighestTotal >= 1e-7f)
        cColor = oCColor(r.m_fPenetrationCost / m_fHighestTotal + r.m_fTOICost,
                         (r.m_fDVelCost + r.m_fDCurVelCost + r.m_fDNormVelCost) / m_fHighestTotal,
                         r.m_fSideCost / m_fHighestTotal, 1.0f);
    std::int32_t iColumn = 0, iRow = 0;
    IndexToCoords(a_uIndex, iColumn, iRow);
    const oCVec3 v3Centre = GetCellPosition(iColumn, iRow) + oCVec3(0.0f, a_fHeight, 0.0f);
    const float fHalf = m_fCellSize * 0.5f;
    const oCVec3 av3Corners[4] = {
        v3Centre + oCVec3(-fHalf, 0.0f, -fHalf), v3Centre + oCVec3(fHalf, 0.0f, -fHalf),
        v3Centre + oCVec3(fHalf, 0.0f, fHalf), v3Centre + oCVec3(-fHalf, 0.0f, fHalf)};
    a_rDrawer.DrawConvexPolygon(av3Corners, 4, cColor, 1.0f, true);
}

void oCRVOResultSample::DebugDraw(oIDebugDrawer& a_rDrawer, float a_fHeight) const
{
    for (std::uint32_t i = 0; i < m_vCells.Count(); ++i)
        DebugDrawCell(a_rDrawer, i, a_fHeight);
}
