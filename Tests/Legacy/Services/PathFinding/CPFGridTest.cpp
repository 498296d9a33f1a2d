#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Services/PathFinding/CPFGrid.h"
#include "Legacy/Services/PathFinding/CSPFGridSearch.h"
#include "Tools/LegacyRecords/oLegacyPathFindingRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A sector of 1 x 1 cells from (0, 0, 0), with the rows given.
bool LoadSector(CPFSector& a_rSector, const std::vector<const char*>& a_rRows)
{
    oSLegacyPFSectorRecord o;
    o.m_uHeight = std::uint8_t(a_rRows.size());
    o.m_uWidth = std::uint8_t(std::strlen(a_rRows[0]));
    o.m_afMax[0] = float(o.m_uWidth);
    o.m_afMax[1] = 2.0f;
    o.m_afMax[2] = float(o.m_uHeight);
    o.m_vCells = oLegacyPFCells(a_rRows);
    KMemBytes oBytes(oLegacyPFSectorData(o));
    return a_rSector.Load(&oBytes.m_oFile);
}

std::vector<CSPFCell> Search(CSPFGridSearch& a_rSearch, const CPFSector& a_rSector, CSPFCell a_oStart, CSPFCell a_oGoal,
                             int* a_piAnswer = nullptr)
{
    std::vector<CSPFCell> vCells(10000);
    const int iAnswer = a_rSearch.Search(a_rSector.GetGrid(), a_oStart, a_oGoal, vCells.data(), int(vCells.size()));
    if (a_piAnswer)
        *a_piAnswer = iAnswer;
    vCells.resize(std::size_t(iAnswer < 0 ? -iAnswer : iAnswer));
    return vCells;
}

// Each cell next to the one before it and walkable.
void ExpectConnected(const CPFSector& a_rSector, const std::vector<CSPFCell>& a_rCells)
{
    for (std::size_t i = 0; i < a_rCells.size(); ++i)
    {
        EXPECT_TRUE(a_rSector.GetGrid().IsWalkable(a_rCells[i]));
        if (i > 0)
            EXPECT_EQ(1, std::abs(a_rCells[i].m_uColumn - a_rCells[i - 1].m_uColumn)
                             + std::abs(a_rCells[i].m_uRow - a_rCells[i - 1].m_uRow));
    }
}

class CPFGridTest : public ::testing::Test
{
protected:
    void SetUp() override { CPFGrid::SetCellCostKind(0); }
    void TearDown() override { CPFGrid::SetCellCostKind(0); }
    std::unique_ptr<CSPFGridSearch> m_pSearch = std::make_unique<CSPFGridSearch>();
};
} // namespace

TEST_F(CPFGridTest, CellsMapToTheBoxAndBack)
{
    CPFSector oSector;
    ASSERT_TRUE(LoadSector(oSector, {"1111", "1111"}));
    // 4 x 2 cells over 4 x 2 units: the maximum face belongs to the last cell.
    struct Case
    {
        KV3d m_vPoint;
        int m_iColumn, m_iRow;
    };
    for (const Case& r : {Case{{0, 0, 0}, 0, 0}, Case{{4.0f, 0, 2.0f}, 3, 1}, Case{{2.5f, 0, 0.99f}, 2, 0},
                          Case{{1.0f, 0, 1.0f}, 1, 1}})
    {
        const CSPFCell oCell = oSector.CellOf(r.m_vPoint);
        EXPECT_EQ(r.m_iColumn, oCell.m_uColumn) << r.m_vPoint.x;
        EXPECT_EQ(r.m_iRow, oCell.m_uRow) << r.m_vPoint.z;
    }
    KV3d v;
    oSector.CellToWorld({3, 1}, v);
    EXPECT_FLOAT_EQ(3.5f, v.x);
    EXPECT_FLOAT_EQ(0.01f, v.y);
    EXPECT_FLOAT_EQ(1.5f, v.z);
    // Values: high nibble first; the mask keeps or drops the obstacle bit.
    CPFGrid& rGrid = oSector.GetGrid();
    rGrid.SetCell({1, 0}, 0x0A);
    EXPECT_EQ(0x0A, rGrid.GetCell({1, 0}));
    EXPECT_EQ(1, rGrid.GetCell({0, 0}));
    EXPECT_FALSE(rGrid.IsWalkable({1, 0}));
    rGrid.SetMask(true);
    EXPECT_EQ(2, rGrid.GetCell({1, 0}));
    EXPECT_TRUE(rGrid.IsWalkable({1, 0}));
    rGrid.SetMask(false);
    EXPECT_FALSE(rGrid.IsWalkable({4, 0}));
}

TEST_F(CPFGridTest, AgentKindsSwapOpenGroundAndReservedGround)
{
    CPFSector oSector;
    ASSERT_TRUE(LoadSector(oSector, {"04"}));
    struct Case
    {
        int m_iKind;
        bool m_bOpen, m_bReserved;
    };
    for (const Case& r : {Case{0, true, false}, Case{1, false, true}, Case{2, true, false}})
    {
        CPFGrid::SetCellCostKind(r.m_iKind);
        EXPECT_EQ(r.m_bOpen, oSector.GetGrid().IsWalkable({0, 0})) << r.m_iKind;
        EXPECT_EQ(r.m_bReserved, oSector.GetGrid().IsWalkable({1, 0})) << r.m_iKind;
    }
}

TEST_F(CPFGridTest, TheSearchFindsPathsAroundWallsGoalFirst)
{
    // The goal (2, 2) is walled on three sides: the way goes down and
    // round through (2, 3).
    CPFSector oSector;
    ASSERT_TRUE(LoadSector(oSector, {"11111", "17771", "17171", "17171", "11111"}));
    int iAnswer = 0;
    std::vector<CSPFCell> vPath = Search(*m_pSearch, oSector, {0, 2}, {2, 2}, &iAnswer);
    ASSERT_EQ(7, iAnswer);
    EXPECT_EQ((std::vector<CSPFCell>{{2, 2}, {2, 3}, {2, 4}, {1, 4}, {0, 4}, {0, 3}, {0, 2}}), vPath);
    // One cell: the goal alone.
    vPath = Search(*m_pSearch, oSector, {4, 4}, {4, 4}, &iAnswer);
    EXPECT_EQ(1, iAnswer);
    // A goal inside walls: none.
    oSector.GetGrid().SetCell({2, 3}, 7);
    Search(*m_pSearch, oSector, {0, 0}, {2, 2}, &iAnswer);
    EXPECT_EQ(0, iAnswer);
    // A dynamic block shuts the way; ignoring obstacles opens it again.
    oSector.GetGrid().SetCell({2, 3}, 1);
    const std::vector<CSPFCell> vBefore = Search(*m_pSearch, oSector, {0, 0}, {2, 2});
    ASSERT_FALSE(vBefore.empty());
    oSector.MarkBox({2.5f, 0, 3.5f}, {2.5f, 0, 3.5f}, true);
    EXPECT_FALSE(oSector.GetGrid().IsWalkable({2, 3}));
    Search(*m_pSearch, oSector, {0, 0}, {2, 2}, &iAnswer);
    EXPECT_EQ(0, iAnswer);
    oSector.GetGrid().SetMask(true);
    EXPECT_EQ(vBefore, Search(*m_pSearch, oSector, {0, 0}, {2, 2}));
    oSector.GetGrid().SetMask(false);
    oSector.MarkBox({-10, 0, -10}, {10, 0, 10}, false);
    EXPECT_EQ(vBefore, Search(*m_pSearch, oSector, {0, 0}, {2, 2}));
    // Corners the wrong way round mark nothing.
    oSector.MarkBox({3.5f, 0, 3.5f}, {2.5f, 0, 3.5f}, true);
    EXPECT_TRUE(oSector.GetGrid().IsWalkable({2, 3}));
}

TEST_F(CPFGridTest, ASearchPastItsStatesAnswersAPartialPathNegated)
{
    // 100 x 100 open cells and an unreachable goal: the search stops at its
    // state limit with the path to the state it was at.
    std::vector<std::string> vRows(100, std::string(100, '1'));
    vRows[98] = std::string(100, '7');
    std::vector<const char*> vRowPointers;
    for (const std::string& r : vRows)
        vRowPointers.push_back(r.c_str());
    CPFSector oSector;
    ASSERT_TRUE(LoadSector(oSector, vRowPointers));
    int iAnswer = 0;
    const std::vector<CSPFCell> vPartial = Search(*m_pSearch, oSector, {0, 0}, {99, 99}, &iAnswer);
    EXPECT_LT(iAnswer, 0);
    EXPECT_LE(m_pSearch->GetStatesUsed(), CSPFGridSearch::StateLimit);
    EXPECT_EQ((CSPFCell{0, 0}), vPartial.back());
    ExpectConnected(oSector, vPartial);
    // A buffer too short for the path keeps what fits and answers the length.
    CSPFCell aShort[3];
    EXPECT_EQ(21, m_pSearch->Search(oSector.GetGrid(), {0, 0}, {10, 10}, aShort, 2));
    EXPECT_EQ((CSPFCell{10, 10}), aShort[0]);
    EXPECT_EQ((CSPFCell{}), aShort[2]);
}

TEST_F(CPFGridTest, CornersKeepRunEndsAndTurnsUnlessTheyCanBeCut)
{
    CPFSector oSector;
    ASSERT_TRUE(LoadSector(oSector, {"1111", "1111", "1111", "1111"}));
    std::vector<CSPFCell> vCorners;
    // A straight corridor: its two ends.
    const CSPFCell aStraight[] = {{0, 3}, {0, 2}, {0, 1}, {0, 0}};
    oSector.ExtractCorners(aStraight, 4, vCorners);
    EXPECT_EQ((std::vector<CSPFCell>{{0, 0}, {0, 3}}), vCorners);
    // An L over equal costs with a walkable inner corner loses its corner...
    const CSPFCell aL[] = {{1, 1}, {0, 1}, {0, 0}};
    oSector.ExtractCorners(aL, 3, vCorners);
    EXPECT_EQ((std::vector<CSPFCell>{{0, 0}, {1, 1}}), vCorners);
    // ...and keeps it with the inner corner blocked or a cost that differs.
    oSector.GetGrid().SetCell({1, 0}, 7);
    oSector.ExtractCorners(aL, 3, vCorners);
    EXPECT_EQ((std::vector<CSPFCell>{{0, 0}, {0, 1}, {1, 1}}), vCorners);
    oSector.GetGrid().SetCell({1, 0}, 1);
    oSector.GetGrid().SetCell({0, 1}, 2);
    oSector.ExtractCorners(aL, 3, vCorners);
    EXPECT_EQ(3u, vCorners.size());
    oSector.GetGrid().SetCell({0, 1}, 1);
    // A run into a turn keeps the turn's cell.
    const CSPFCell aRunTurn[] = {{2, 2}, {1, 2}, {0, 2}, {0, 1}, {0, 0}};
    oSector.ExtractCorners(aRunTurn, 5, vCorners);
    EXPECT_EQ((std::vector<CSPFCell>{{0, 0}, {0, 2}, {0, 2}, {2, 2}}), vCorners);

    // Smoothing: fewer than three cells give no waypoints; with (1,1)
    // walled the L keeps its corner (0,2), and an open square none.
    CSPFCell aOut[8];
    EXPECT_EQ(0, oSector.SmoothPath({0.5f, 0, 0.5f}, {1.5f, 0, 0.5f}, aStraight, 2, aOut, 8));
    EXPECT_EQ(0, oSector.SmoothPath({0.5f, 0, 0.5f}, {2.5f, 0, 2.5f}, aRunTurn, 5, aOut, 8));
    oSector.GetGrid().SetCell({1, 1}, 7);
    ASSERT_EQ(1, oSector.SmoothPath({0.5f, 0, 0.5f}, {2.5f, 0, 2.5f}, aRunTurn, 5, aOut, 8));
    EXPECT_EQ((CSPFCell{0, 2}), aOut[0]);
    EXPECT_EQ(0, oSector.SmoothPath({0.5f, 0, 0.5f}, {2.5f, 0, 2.5f}, aRunTurn, 5, aOut, 0));
    // Starting on cost-2 ground the first (strict) line fails: the start
    // cell is kept.
    oSector.GetGrid().SetCell({1, 1}, 1);
    oSector.GetGrid().SetCell({0, 0}, 2);
    ASSERT_EQ(1, oSector.SmoothPath({0.5f, 0, 0.1f}, {0.5f, 0, 3.5f}, aStraight, 4, aOut, 8));
    EXPECT_EQ((CSPFCell{0, 0}), aOut[0]);
}

TEST_F(CPFGridTest, LinesAndNearestFreeCells)
{
    CPFSector oSector;
    ASSERT_TRUE(LoadSector(oSector, {"11111", "12771", "11771", "11111"}));
    EXPECT_TRUE(oSector.IsLineFree({0.5f, 0, 0.5f}, {4.5f, 0, 0.5f}, CPFSector::LineStrict));
    EXPECT_FALSE(oSector.IsLineFree({0.5f, 0, 1.5f}, {4.5f, 0, 1.5f}, CPFSector::LineNormal));
    EXPECT_TRUE(oSector.IsLineFree({0.5f, 0, 1.5f}, {1.9f, 0, 1.5f}, CPFSector::LineNormal));
    EXPECT_FALSE(oSector.IsLineFree({0.5f, 0, 1.5f}, {1.9f, 0, 1.5f}, CPFSector::LineStrict));
    // Lines leaving the grid are not free.
    EXPECT_FALSE(oSector.IsLineFree({0.5f, 0, 0.5f}, {0.5f, 0, -3.0f}, CPFSector::LineNormal));
    EXPECT_FALSE(oSector.IsLineFree({0.5f, 0, 0.5f}, {1e30f, 0, 0.5f}, CPFSector::LineNormal));
    // A corridor half a cell wide along row 0 touches the walls of row 1.
    EXPECT_TRUE(oSector.IsCorridorFree({0.5f, 0, 0.5f}, {4.5f, 0, 0.5f}, CPFSector::LineNormal, 0.4f));
    EXPECT_FALSE(oSector.IsCorridorFree({0.5f, 0, 0.6f}, {4.5f, 0, 0.6f}, CPFSector::LineNormal, 0.5f));

    KV3d vOut{9, 9, 9};
    // A walkable cell: false and the point unchanged.
    EXPECT_FALSE(oSector.FindNearestFreeCell({0.5f, 1.0f, 0.5f}, vOut));
    EXPECT_FLOAT_EQ(0.5f, vOut.x);
    // From (2.2, 1.2) in the wall: the nearest walkable centre of ring 1,
    // (2.5, 0.5) found before (1.5, 1.5) at the same distance.
    ASSERT_TRUE(oSector.FindNearestFreeCell({2.2f, 1.0f, 1.2f}, vOut));
    EXPECT_FLOAT_EQ(2.5f, vOut.x);
    EXPECT_FLOAT_EQ(1.0f, vOut.y);
    EXPECT_FLOAT_EQ(0.5f, vOut.z);
    ASSERT_TRUE(oSector.FindNearestFreePoint({2.2f, 1.0f, 1.2f}, vOut));
    EXPECT_FLOAT_EQ(2.2f, vOut.x);
    EXPECT_FLOAT_EQ(0.999f, vOut.z);
    ASSERT_TRUE(oSector.FindNearestFreeCellOnAxes({2.5f, 0, 1.5f}, vOut));
    EXPECT_FLOAT_EQ(2.5f, vOut.x);
    EXPECT_FLOAT_EQ(0.5f, vOut.z);
    ASSERT_TRUE(oSector.FindFreeCellOnLine({2.5f, 0, 1.5f}, {4.5f, 0, 1.5f}, vOut));
    EXPECT_FLOAT_EQ(4.5f, vOut.x);
    EXPECT_FALSE(oSector.FindFreeCellOnLine({2.5f, 0, 1.5f}, {3.5f, 0, 2.5f}, vOut));
}

TEST_F(CPFGridTest, DamagedOrOversizedRecordsFailTheLoad)
{
    oSLegacyPFSectorRecord o;
    o.m_afMax[0] = o.m_afMax[2] = 3.0f;
    o.m_uWidth = 3;
    o.m_uHeight = 3;
    o.m_vCells = std::vector<std::uint8_t>(9, 1);
    const std::vector<std::uint8_t> vGood = oLegacyPFSectorData(o);
    CPFSector oSector;
    {
        KMemBytes oBytes(vGood);
        ASSERT_TRUE(oSector.Load(&oBytes.m_oFile));
    }
    for (std::size_t uCut = 1; uCut <= vGood.size(); ++uCut)
    {
        KMemBytes oBytes(std::vector<std::uint8_t>(vGood.begin(), vGood.end() - std::ptrdiff_t(uCut)));
        EXPECT_FALSE(oSector.Load(&oBytes.m_oFile)) << uCut;
    }
    // 101 x 100 cells: past the search's cell map.
    struct Case
    {
        int m_iWidth, m_iHeight;
        bool m_bLoads;
    };
    for (const Case& r : {Case{100, 100, true}, Case{101, 100, false}, Case{255, 255, false}, Case{255, 39, true}})
    {
        KMemBytes oBytes(oLegacyPFGridData(std::uint8_t(r.m_iWidth), std::uint8_t(r.m_iHeight), {}));
        CPFGrid oGrid;
        EXPECT_EQ(r.m_bLoads, oGrid.Load(&oBytes.m_oFile)) << r.m_iWidth << " x " << r.m_iHeight;
    }
    // The saved sector: its corners only.
    KMemBytes oOut(std::vector<std::uint8_t>{});
    ASSERT_TRUE(oSector.Save(&oOut.m_oFile));
    EXPECT_EQ(std::vector<std::uint8_t>(vGood.begin(), vGood.begin() + 24), oOut.Used());
}
