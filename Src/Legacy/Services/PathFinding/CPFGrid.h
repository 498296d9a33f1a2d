#pragma once

#include "Legacy/Core/KMath.h"

#include <cstdint>
#include <vector>

class IKFile;

// A cell of a path-finding grid: column (along x) and row (along z).
struct CSPFCell
{
    std::uint8_t m_uColumn = 0;
    std::uint8_t m_uRow = 0;

    // Neighbour k: 0 up (row - 1), 1 right, 2 down, 3 left; false when it
    // would leave 0..255.
    bool GetNeighbour(int a_iNeighbour, CSPFCell& a_rCell) const;
    bool operator==(const CSPFCell& a_r) const { return m_uColumn == a_r.m_uColumn && m_uRow == a_r.m_uRow; }
};

// A coarse walkability grid, four bits a cell (the even index in the high
// nibble): bits 0-2 the base value (0 open ground, 1 walkable, 2, 3, 5
// and 6 walkable at higher cost, 4 ground of kind-1 agents, 7 wall), bit 3
// a dynamic obstacle. A cell costs the shared cost table's entry of its
// value through the grid's mask (247 while a search ignores obstacles); a
// cost of 127 or 255 blocks it.
//
// Record: width and height (1 byte each), then the packed cells. More
// than 10,000 cells fail the load.
class CPFGrid
{
public:
    static constexpr int MaxCells = 10000;
    static constexpr std::uint8_t Blocked = 127;

    virtual ~CPFGrid() = default;
    virtual bool Save(IKFile*) const { return true; }
    virtual bool Load(IKFile* a_pFile);

    int GetWidth() const { return m_uWidth; }
    int GetHeight() const { return m_uHeight; }
    bool Contains(const CSPFCell& a_rCell) const { return a_rCell.m_uColumn < m_uWidth && a_rCell.m_uRow < m_uHeight; }
    int IndexOf(const CSPFCell& a_rCell) const { return a_rCell.m_uRow * m_uWidth + a_rCell.m_uColumn; }
    // The value through the mask; the cell must lie in the grid.
    std::uint8_t GetCell(const CSPFCell& a_rCell) const;
    const std::uint8_t* GetCost(const CSPFCell& a_rCell) const;
    // Inside the grid and walkable.
    bool IsWalkable(const CSPFCell& a_rCell) const { return Contains(a_rCell) && IsWalkableCost(*GetCost(a_rCell)); }
    static bool IsWalkableCost(std::uint8_t a_uCost) { return (a_uCost | 127) != a_uCost; }
    void SetMask(bool a_bIgnoreObstacles) { m_uMask = a_bIgnoreObstacles ? 247 : 255; }
    void SetCell(const CSPFCell& a_rCell, std::uint8_t a_uValue);
    void SetDynamicBlock(const CSPFCell& a_rCell, bool a_bSet);
    // Every cell a wall.
    void Resize(int a_iWidth, int a_iHeight);

    // The shared cost table, set for an agent kind before every use.
    static void InitCellCosts();
    static void SetCellCostKind(int a_iKind);

private:
    std::vector<std::uint8_t> m_vCells;
    std::uint8_t m_uWidth = 0;
    std::uint8_t m_uHeight = 0;
    std::uint8_t m_uMask = 255;
};

// A node of the path-finding graph: a box of the level with a grid over
// its x-z extent. Line and corridor tests take points in fractional cell
// units; the other queries take world points.
//
// Record: minimum corner, maximum corner (3 floats each), the grid.
class CPFSector
{
public:
    enum ELineMode : int
    {
        LineNormal = 0, // every cell walkable
        LineStrict = 1  // every cell of cost 1
    };

    CPFSector() { CPFGrid::InitCellCosts(); }
    virtual ~CPFSector() = default;
    virtual bool Save(IKFile* a_pFile) const;
    virtual bool Load(IKFile* a_pFile);

    CPFGrid& GetGrid() { return m_oGrid; }
    const CPFGrid& GetGrid() const { return m_oGrid; }
    // The cell of a world point (a point on the maximum face in the last
    // cell; points outside are not clamped).
    CSPFCell CellOf(const KV3d& a_rPoint) const;
    void CellToWorld(const CSPFCell& a_rCell, KV3d& a_rPoint) const;
    // A world point in fractional cell units (x and z).
    KV3d ToCellUnits(const KV3d& a_rPoint) const;
    bool IsLineFree(const KV3d& a_rFrom, const KV3d& a_rTo, int a_iMode) const;
    bool IsCorridorFree(const KV3d& a_rFrom, const KV3d& a_rTo, int a_iMode, float a_fHalfWidth) const;
    bool FindNearestFreeCell(const KV3d& a_rPoint, KV3d& a_rOut) const;
    bool FindNearestFreePoint(const KV3d& a_rPoint, KV3d& a_rOut) const;
    bool FindNearestFreeCellOnAxes(const KV3d& a_rPoint, KV3d& a_rOut) const;
    bool FindFreeCellOnLine(const KV3d& a_rFrom, const KV3d& a_rTo, KV3d& a_rOut) const;
    // The waypoints of a searched leg (cells goal first, as the search
    // writes them), at most a_iCapacity of them; answers how many.
    int SmoothPath(const KV3d& a_rFrom, const KV3d& a_rTo, const CSPFCell* a_pCells, int a_iCount, CSPFCell* a_pOut,
                   int a_iCapacity) const;
    // The corners of a searched leg (start first, goal last): straight
    // runs keep their end cells, turns their corner unless it can be cut.
    void ExtractCorners(const CSPFCell* a_pCells, int a_iCount, std::vector<CSPFCell>& a_rCorners) const;
    // Sets or clears the obstacle bit of the cells of a box (corners
    // clamped into the sector).
    void MarkBox(const KV3d& a_rCornerA, const KV3d& a_rCornerB, bool a_bSet);

    KV3d m_vMax;
    KV3d m_vMin;

private:
    bool WalkLine(const KV3d& a_rFrom, const KV3d& a_rTo, int a_iMode, float a_fHalfWidth) const;
    bool TestPoint(float a_fX, float a_fZ, int a_iMode) const;

    CPFGrid m_oGrid;
};
