#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCVec3.h"

#include <cstdint>

class oIDebugDrawer;

// Grows (default-made elements) or shrinks (last ones destroyed) to the count.
template <class T> void oRvoResize(oCTVector<T>& a_rv, std::uint32_t a_uCount)
{
    while (a_rv.Count() > a_uCount)
        a_rv.RemoveAt(a_rv.Count() - 1);
    while (a_rv.Count() < a_uCount)
        a_rv.Add(T());
}

// One cell of a sampling grid: unevaluated until a solve gives it its six
// costs and their total.
class oCRVOResultCell
{
public:
    oCRVOResultCell() = default;
    oCRVOResultCell(const oCRVOResultCell&) = default;
    oCRVOResultCell& operator=(const oCRVOResultCell&) = default;
    virtual ~oCRVOResultCell() = default;

    void Reset() { *this = oCRVOResultCell(); }

    bool m_bUnevaluated = true;
    float m_fPenetrationCost = 0.0f;
    float m_fTOICost = 0.0f;
    float m_fSideCost = 0.0f;
    float m_fDVelCost = 0.0f;
    float m_fDCurVelCost = 0.0f;
    float m_fDNormVelCost = 0.0f;
    float m_fTotal = 0.0f;
};

// A square grid of n x n candidate velocities, row-major (index = row x n +
// column), its centre cell (floor((n - 1) / 2) both ways) at the origin; an
// even n has one more column and row on the positive side.
class oCRVOResultSample
{
public:
    oCRVOResultSample() = default;
    oCRVOResultSample(const oCRVOResultSample&) = default;
    oCRVOResultSample& operator=(const oCRVOResultSample&) = default;
    virtual ~oCRVOResultSample() = default;

    // New cells come unevaluated; the centre follows.
    void SetSideCount(std::uint32_t a_uCount);
    std::uint32_t GetSideCount() const { return m_uSideCount; }
    // (column, row) from the centre.
    void IndexToCoords(std::uint32_t a_uIndex, std::int32_t& a_riColumn, std::int32_t& a_riRow) const;
    std::int32_t CoordsToIndex(std::int32_t a_iColumn, std::int32_t a_iRow) const;
    bool Contains(std::int32_t a_iColumn, std::int32_t a_iRow) const;
    oCVec3 GetCellPosition(std::int32_t a_iColumn, std::int32_t a_iRow) const;
    // Every cell unevaluated with no costs; the highest total 0.
    void Reset();

    // Each evaluated cell as a flat square at the height: red the
    // penetration share of the highest total plus the collision cost, green
    // the velocity costs' share, blue the side's; black while the highest
    // total is below 1e-7.
    void DebugDraw(oIDebugDrawer& a_rDrawer, float a_fHeight) const;
    void DebugDrawCell(oIDebugDrawer& a_rDrawer, std::uint32_t a_uIndex, float a_fHeight = 0.0f) const;

    float m_fCellSize = 0.0f;
    std::uint32_t m_uSideCount = 0;
    std::int32_t m_iCentreColumn = 0;
    std::int32_t m_iCentreRow = 0;
    oCVec3 m_v3Origin;
    float m_fHighestTotal = 0.0f;
    oCTVector<oCRVOResultCell> m_vCells;
};
