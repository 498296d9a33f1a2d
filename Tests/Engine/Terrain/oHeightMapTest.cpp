// The stand-alone height map: cells, heights, slopes and normals, bounds,
// its two stored height forms; and the TIFF export, read back by libtiff.

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Engine/Terrain/oCHeightMap.h"
#include "Engine/Terrain/oHeightMapTiff.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Only joins the system's temp folder, a fixed prefix and the given name; nothing is created, so
// each test removes the files it has written.
std::string HeightMapTemp(const char* a_pName)
{
    return (std::filesystem::temp_directory_path() / (std::string("korvel_hm_") + a_pName)).string();
}

// A file that can't be opened yields an empty vector rather than an error, so size checks have to
// come before indexing. Binary mode keeps the bytes untranslated.
std::vector<std::uint8_t> ReadFileBytes(const std::string& a_sPath)
{
    std::ifstream o(a_sPath, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(o), std::istreambuf_iterator<char>());
}
} // namespace

TEST(oCHeightMap, DefaultsResizeAndTileSizes)
{
    oCHeightMap o;
    EXPECT_EQ(o.GetTilesCount().m_uX, 4u);
    EXPECT_EQ(o.GetTilesCount().m_uY, 4u);
    EXPECT_EQ(o.GetTileSize(), oCVec2(1.0f, 1.0f));
    EXPECT_EQ(o.GetExtent(), oCVec2(4.0f, 4.0f));
    // Samples sit on tile corners, one more per axis than tiles: (4 + 1) * (4 + 1) = 25.
    ASSERT_EQ(o.GetHeights().Count(), 25u);
    for (float f : o.GetHeights())
        EXPECT_EQ(f, 0.0f);
    // (0, 3): one tile along X, the extent keeps the asked 0, so every X
    // is clamped into cell 0 at fraction 1.
    ASSERT_TRUE(o.Resize(oCUInt2(0, 3), 2.5f));
    EXPECT_EQ(o.GetTilesCount().m_uX, 1u);
    EXPECT_EQ(o.GetTilesCount().m_uY, 3u);
    EXPECT_EQ(o.GetExtent(), oCVec2(0.0f, 3.0f));
    // 1 x 3 tiles need 2 * 4 = 8 samples.
    ASSERT_EQ(o.GetHeights().Count(), 8u);
    for (float f : o.GetHeights())
        EXPECT_EQ(f, 2.5f);
    oSHeightMapCell c;
    // True means that the position had to be clamped, not that a cell was found. X 0.5 lies beyond
    // the extent of 0, while Z 1.5, passed as the vector's Y, falls normally into row 1.
    EXPECT_TRUE(o.LocateCell(oCVec2(0.5f, 1.5f), c));
    EXPECT_EQ(c.m_uX, 0u);
    EXPECT_EQ(c.m_fFractionX, 1.0f);
    EXPECT_EQ(c.m_uZ, 1u);
    EXPECT_EQ(o.GetHeight(c), 2.5f);
    // Tile sizes have a floor of 0.1 and leave the extent alone.
    struct oSCase
    {
        oCVec2 m_v2In, m_v2Out;
    };
    // The floor works on each axis alone, and a NaN ends at 0.1 too, so the comparison inside has
    // to treat "not greater" as too small.
    for (const oSCase& r : {oSCase{{0.01f, 5.0f}, {0.1f, 5.0f}}, oSCase{{-3.0f, 0.1f}, {0.1f, 0.1f}},
                            oSCase{{std::nanf(""), 2.0f}, {0.1f, 2.0f}}, oSCase{{7.0f, 0.25f}, {7.0f, 0.25f}}})
    {
        o.SetTileSize(r.m_v2In);
        EXPECT_EQ(o.GetTileSize(), r.m_v2Out);
        EXPECT_EQ(o.GetExtent(), oCVec2(0.0f, 3.0f));
    }
    // Copies take everything.
    oCHeightMap oCopy(oCUInt2(1, 1));
    // The target starts with 4 samples, so a count of 8 shows that its own array was replaced.
    oCopy.CopyFrom(o);
    EXPECT_EQ(oCopy.GetHeights().Count(), 8u);
    EXPECT_EQ(oCopy.GetTileSize(), o.GetTileSize());
    EXPECT_EQ(oCopy.GetExtent(), o.GetExtent());
}

TEST(oCHeightMap, CellsHeightsSlopesAndNormals)
{
    // 2 x 2 tiles of 2 x 4 units from (10, 1, 20); heights rise 1 per
    // unit along X and 0.5 per unit along Z.
    oCHeightMap o(oCUInt2(2, 2));
    o.m_v3Corner = oCVec3(10.0f, 1.0f, 20.0f);
    o.SetTileSize(oCVec2(2.0f, 4.0f));
    // Setting the tile size leaves the extent alone, so this second resize is what makes it 4 x 8.
    // Without it the extent would still be 2 x 2 and the far edge would not lie at (14, 28).
    o.Resize(oCUInt2(2, 2), 0.0f);
    // Samples run along X first, three to a row. One step along X adds 2 over 2 units and one
    // along Z adds 2 over 4 units, hence the slopes 1 and 0.5.
    for (std::uint32_t z = 0; z < 3; ++z)
        for (std::uint32_t x = 0; x < 3; ++x)
            o.EditHeights()[z * 3 + x] = 2.0f * float(x) + 2.0f * float(z);
    struct oSCase
    {
        oCVec2 m_v2At;
        bool m_bClamped;
        std::uint32_t m_uX, m_uZ;
        float m_fFx, m_fFz;
    };
    // First case: (13, 26) is (3, 6) from the corner, which divided by (2, 4) gives 1.5 on both
    // axes: cell 1, fraction 0.5. In the second, X lies before the corner and clamps to cell 0 at
    // fraction 0, while Z stays at 1 / 4.
    const oSCase aCases[] = {
        {{13.0f, 26.0f}, false, 1, 1, 0.5f, 0.5f},
        {{9.0f, 21.0f}, true, 0, 0, 0.0f, 0.25f},
        // Exactly on the far edge: clamped, last cell, fraction 1.
        {{14.0f, 28.0f}, true, 1, 1, 1.0f, 1.0f},
        {{13.999f, 27.999f}, false, 1, 1, 0.9995f, 0.99975f},
        {{100.0f, 20.0f}, true, 1, 0, 1.0f, 0.0f},
    };
    for (const oSCase& r : aCases)
    {
        oSHeightMapCell c;
        EXPECT_EQ(o.LocateCell(r.m_v2At, c), r.m_bClamped) << r.m_v2At.m_fX;
        EXPECT_EQ(c.m_uX, r.m_uX);
        EXPECT_EQ(c.m_uZ, r.m_uZ);
        EXPECT_NEAR(c.m_fFractionX, r.m_fFx, 1e-3f);
        EXPECT_NEAR(c.m_fFractionZ, r.m_fFz, 1e-3f);
        EXPECT_EQ(c.m_u00, c.m_uX + c.m_uZ * 3);
        // The opposite corner is one row of three samples plus one further on. For cell (1, 1)
        // that is 4 and 8, and 8 is the last of the nine heights.
        EXPECT_EQ(c.m_u11, c.m_u00 + 4);
        const oCVec2 v2 = o.GetCellPosition(c);
        // The expected height uses the position rebuilt from the cell, not the one asked for, so
        // clamped cases fit the same plane. Asked at (100, 20), the cell gives X 14 and the height
        // 1 + 4 + 0 = 5. The leading 1 is the corner's own height, which the stored samples leave
        // out.
        EXPECT_NEAR(o.GetHeight(c), 1.0f + (v2.m_fX - 10.0f) + 0.5f * (v2.m_fY - 20.0f), 1e-3f);
        const oCVec2 v2Slope = o.GetSlope(c);
        // Slopes are per world unit, not per tile, and must stay the same when the position was
        // clamped.
        EXPECT_NEAR(v2Slope.m_fX, 1.0f, 1e-6f);
        EXPECT_NEAR(v2Slope.m_fY, 0.5f, 1e-6f);
    }
    oSHeightMapCell c;
    o.LocateCell(oCVec2(11.0f, 22.0f), c);
    const oCVec3 n = o.GetNormal(c);
    // A plane with slopes 1 and 0.5 has the normal (-1, 1, -0.5), whose length is sqrt(1 + 1 +
    // 0.25) = 1.5, so k is 2/3.
    const float k = 1.0f / std::sqrt(2.25f);
    EXPECT_NEAR(n.m_fX, -k, 1e-5f);
    EXPECT_NEAR(n.m_fY, k, 1e-5f);
    EXPECT_NEAR(n.m_fZ, -0.5f * k, 1e-5f);
    oCVec3 tx, tz;
    o.GetTangents(c, tx, tz);
    // Both tangents have unit length: (1, 1, 0) / sqrt(2) along X and (0, 0.5, 1) / sqrt(1.25)
    // along Z.
    EXPECT_NEAR(tx.m_fY, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(tz.m_fY, 0.5f / std::sqrt(1.25f), 1e-5f);
    // Sample 5 is column 2 of row 1: stored height 2 * 2 + 2 * 1 = 6, lifted by the corner's 1.
    EXPECT_EQ(o.GetSamplePosition(5), oCVec3(14.0f, 1.0f + 6.0f, 24.0f));
    EXPECT_EQ(o.GetGridPointPosition(1, 2), oCVec2(12.0f, 28.0f));
    const oCBox3 b = o.GetBounds();
    EXPECT_EQ(b.m_v3Min, oCVec3(10.0f, 1.0f, 20.0f));
    // The top comes from the highest sample, 2 * 2 + 2 * 2 = 8, plus the corner's 1.
    EXPECT_EQ(b.m_v3Max, oCVec3(14.0f, 9.0f, 28.0f));
    // Editing: a sample moves only up or down; the map moves whole.
    o.MoveSample(4, oCVec3(5.0f, 1.5f, 5.0f));
    // Sample 4 is the middle one, 2 + 2 = 4, raised by 1.5; the X and Z parts of the move are
    // dropped.
    EXPECT_EQ(o.GetHeights()[4], 5.5f);
    // Index 99 is past the nine samples, and the call must cope with it.
    o.MoveSample(99, oCVec3(0.0f, 1.0f, 0.0f));
    // The box is the sample's world position (12, 1 + 5.5, 24) grown by 0.1 on each side.
    EXPECT_EQ(o.GetSampleBox(4, 0.1f).m_v3Max, oCVec3(12.1f, 6.6f, 24.1f));
    o.Translate(oCVec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(o.GetBounds().m_v3Min.m_fX, 11.0f);
}

TEST(oCHeightMap, AStoredExtentBeyondTheTilesNeverReadsPastThem)
{
    // Tiles of 0.5 after the resize: the extent stays 4 while the tiles
    // cover 2. A lookup at 3 once gave cell 6 of 4 and read past the heights.
    oCHeightMap o;
    o.SetTileSize(oCVec2(0.5f, 0.5f));
    // All three positions are inside the extent of 4, so a check against the extent alone would
    // let them through. Even 2.0 divides to 2 / 0.5 = 4, one past the last cell, 3.
    for (float f : {3.0f, 2.0f, 3.99f})
    {
        oSHeightMapCell c;
        EXPECT_TRUE(o.LocateCell(oCVec2(f, f), c)) << f;
        EXPECT_EQ(c.m_uX, 3u);
        EXPECT_EQ(c.m_fFractionX, 1.0f);
        // This corner has the highest index of the cell's four, so if it is in range the others
        // are too.
        EXPECT_LT(c.m_u11, o.GetHeights().Count());
        EXPECT_EQ(o.GetHeight(c), 0.0f);
    }
    oSHeightMapCell c;
    // 1.75 / 0.5 = 3.5 is still on the tiles: the last cell at its middle, with no clamping
    // reported.
    EXPECT_FALSE(o.LocateCell(oCVec2(1.75f, 1.75f), c));
    EXPECT_EQ(c.m_uX, 3u);
    EXPECT_NEAR(c.m_fFractionX, 0.5f, 1e-6f);
}

TEST(oCHeightMap, BothStoredHeightFormsAndRefusedFiles)
{
    oCHeightMap o(oCUInt2(2, 1));
    o.m_v3Corner = oCVec3(1.0f, 2.0f, 3.0f);
    // 2 x 1 tiles have 3 * 2 = 6 samples. Steps of 0.5 are exact in float and in decimal text, so
    // the values can be compared with EXPECT_EQ after a round trip.
    for (std::uint32_t k = 0; k < 6; ++k)
        o.EditHeights()[k] = 0.5f * float(k);
    const std::string s11 = oSaveText(&o);
    ASSERT_NE(s11.find("oCHeightMap[2376392](1.1)"), std::string::npos) << s11;
    ASSERT_NE(s11.find("typeof(oCTVector<t_Object>)"), std::string::npos) << s11;
    oCHeightMap oBack;
    ASSERT_TRUE(oLoadTextBothForms(s11, &oBack)) << s11;
    EXPECT_EQ(oBack.GetTilesCount().m_uX, 2u);
    EXPECT_EQ(oBack.GetTilesCount().m_uY, 1u);
    EXPECT_EQ(oBack.m_v3Corner, oCVec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(oBack.GetExtent(), oCVec2(2.0f, 1.0f));
    ASSERT_EQ(oBack.GetHeights().Count(), 6u);
    EXPECT_EQ(oBack.GetHeights()[5], 2.5f);
    EXPECT_EQ(oSaveText(&oBack), s11);

    // 1.0: the heights element by element.
    std::string s10 = oReplaceFirst(s11, "oCHeightMap[2376392](1.1)", "oCHeightMap[2376392](1.0)");
    const std::size_t uFrom = s10.find("u|(null)=6");
    ASSERT_NE(uFrom, std::string::npos) << s10;
    std::string sList = "u|Vector.Length=6\n";
    for (int k = 0; k < 6; ++k)
        sList += "f|Vector[" + std::to_string(k) + "]=" + std::to_string(0.5 * k) + "\n";
    s10 = s10.substr(0, uFrom) + sList + s10.substr(s10.find("}", uFrom));
    oCHeightMap oOld;
    ASSERT_TRUE(oLoadText(s10, &oOld)) << s10;
    ASSERT_EQ(oOld.GetHeights().Count(), 6u);
    EXPECT_EQ(oOld.GetHeights()[3], 1.5f);

    // A count that disagrees with the tiles, a non-finite size or a short
    // file fails and leaves the map as it was.
    struct oSCase
    {
        std::string m_sText;
        const char* m_pWhy;
    };
    std::string sCount = oReplaceFirst(s11, "u|(null)=6", "u|(null)=4");
    // With 3 x 1 tiles the map would need 4 * 2 = 8 samples, but 6 are stored.
    std::string sTiles = oReplaceFirst(s11, "u|(null)=2\n", "u|(null)=3\n");
    std::string sZero = oReplaceFirst(s11, "u|(null)=2\n", "u|(null)=0\n");
    std::string sNan = oReplaceFirst(s11, "f|(null)=1\n", "f|(null)=nan\n");
    // Cut just before the height count but closed with a brace, so the object ends early.
    std::string sShort = s11.substr(0, s11.find("u|(null)=6")) + "}\n";
    for (const oSCase& r : {oSCase{sCount, "count"}, oSCase{sTiles, "tiles"}, oSCase{sZero, "no tiles"},
                            oSCase{sNan, "nan"}, oSCase{sShort, "short"}})
    {
        // The kept map differs from the stored one in corner, sample count and tiles, so a load
        // that fails halfway would show in the checks below.
        oCHeightMap oKept(oCUInt2(1, 1));
        oKept.m_v3Corner = oCVec3(7.0f, 7.0f, 7.0f);
        EXPECT_FALSE(oLoadText(r.m_sText, &oKept)) << r.m_pWhy;
        EXPECT_EQ(oKept.m_v3Corner, oCVec3(7.0f, 7.0f, 7.0f)) << r.m_pWhy;
        EXPECT_EQ(oKept.GetHeights().Count(), 4u) << r.m_pWhy;
        EXPECT_EQ(oKept.GetTilesCount().m_uX, 1u) << r.m_pWhy;
    }
}

TEST(oCHeightMap, TileCountsWhoseSamplesWouldWrapOrPassTheBoundAreRefusedAndSaid)
{
    // The grid's counts are stored before the heights: the sample count
    // (tiles + 1 per axis) must be bounded without wrapping before anything
    // is claimed. 4294967295 + 1 on both axes wraps to 0 samples in 64 bits.
    oCHeightMap o(oCUInt2(2, 1));
    const std::string s11 = oSaveText(&o);
    const std::size_t uTiles = s11.find("u|(null)=2\nu|(null)=1\n");
    ASSERT_NE(uTiles, std::string::npos) << s11;
    struct oSCase
    {
        std::uint32_t m_uX, m_uZ, m_uStored;
    };
    // 65536 * 65536 wraps to 0 in 32 bits, and 4294967296 * 2 does as well. 8193 * 8192 = 67117056
    // wraps in neither width, so only an upper bound can refuse it.
    for (const oSCase& r : {oSCase{4294967295u, 4294967295u, 0}, oSCase{4294967295u, 1u, 0},
                            oSCase{65535u, 65535u, 0}, oSCase{8192u, 8191u, 0}, oSCase{67108864u, 1u, 0},
                            oSCase{1u, 4294967295u, 2}})
    {
        SCOPED_TRACE(std::to_string(r.m_uX) + " x " + std::to_string(r.m_uZ));
        // The height block agrees with its own count: 0 heights give length 0 and no chunk, 2 give
        // 8 bytes in one chunk. A stored 0 also equals a wrapped sample count of 0, so comparing
        // the two counts would not be enough to refuse it.
        const std::string sText = s11.substr(0, uTiles) + "u|(null)=" + std::to_string(r.m_uX) + "\nu|(null)=" +
                                  std::to_string(r.m_uZ) + "\n// typeof(oCTVector<t_Object>)\nu|(null)=" +
                                  std::to_string(r.m_uStored) + "\nBytes(bin)=LEN " +
                                  std::to_string(4 * r.m_uStored) + " CHUNKS " + (r.m_uStored ? "1" : "0") +
                                  " CHUNKSIZE 2048\n" + (r.m_uStored ? "Chunk0=AAAAAAAAAAA=\n" : "") + "}\n";
        oCHeightMap oKept(oCUInt2(1, 1));
        oKept.m_v3Corner = oCVec3(7.0f, 7.0f, 7.0f);
        // The refusal is printed to stdout. Googletest allows one capture at a time, so it must be
        // ended before the next case begins.
        testing::internal::CaptureStdout();
        EXPECT_FALSE(oLoadText(sText, &oKept)) << sText;
        const std::string sSaid = testing::internal::GetCapturedStdout();
        EXPECT_NE(sSaid.find("height map refused in \""), std::string::npos) << sSaid;
        EXPECT_NE(sSaid.find(std::to_string(r.m_uX) + " x " + std::to_string(r.m_uZ) + " tiles"), std::string::npos)
            << sSaid;
        EXPECT_EQ(oKept.m_v3Corner, oCVec3(7.0f, 7.0f, 7.0f));
        EXPECT_EQ(oKept.GetHeights().Count(), 4u);
        EXPECT_EQ(oKept.GetTilesCount().m_uX, 1u);
        // Resized to the same counts: refused, nothing changed.
        EXPECT_FALSE(oKept.Resize(oCUInt2(r.m_uX, r.m_uZ), 0.0f));
        EXPECT_EQ(oKept.GetHeights().Count(), 4u);
        EXPECT_EQ(oKept.GetTilesCount().m_uX, 1u);
        EXPECT_EQ(oKept.GetTilesCount().m_uY, 1u);
    }
}

TEST(oCHeightMap, TheGridIsDrawnAsColumnsThenRows)
{
    // Records only the point count of each strip. Lines and spheres are swallowed, so a grid drawn
    // with them would leave the list short.
    struct oSStrips : oIDebugDrawer
    {
        std::vector<std::uint32_t> m_vuCounts;
        void DrawLine(const oCVec3&, const oCVec3&, const oCColor&, float) override {}
        void DrawLineStrip(const oCVec3*, uint32_t a_uCount, const oCColor&, float) override
        {
            m_vuCounts.push_back(a_uCount);
        }
        void DrawSphere(const oCVec3&, float, const oCColor&) override {}
    } oDrawer;
    oCHeightMap o(oCUInt2(3, 1));
    o.DrawGrid(oDrawer, oCColor());
    // 3 x 1 tiles have 4 columns of 2 points each, then 2 rows of 4 points each.
    EXPECT_EQ(oDrawer.m_vuCounts, (std::vector<std::uint32_t>{2, 2, 2, 2, 4, 4}));
}

TEST(oHeightMapTiff, TheFileLayoutForEightAndSixteenBits)
{
    const std::string s8 = HeightMapTemp("8.tif");
    const std::uint8_t au8[] = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(oWriteHeightMapTiff(s8.c_str(), 2, 1, 8, au8));
    const std::vector<std::uint8_t> v8 = ReadFileBytes(s8);
    // 8 header bytes, 6 pixel bytes and 198 for the directory with its values. The D in the
    // offsets below is the pixel byte count, here 6, so the directory begins at D + 8 = 14.
    ASSERT_EQ(v8.size(), 212u);
    // "MM" marks big-endian order, followed by 42 and the directory offset 14, which comes after
    // the pixels.
    EXPECT_EQ(std::vector<std::uint8_t>(v8.begin(), v8.begin() + 8),
              (std::vector<std::uint8_t>{0x4D, 0x4D, 0x00, 0x2A, 0, 0, 0, 14}));
    EXPECT_EQ(std::vector<std::uint8_t>(v8.begin() + 8, v8.begin() + 14), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
    // The directory opens with its entry count, 14, high byte first.
    EXPECT_EQ(v8[14], 0x00);
    EXPECT_EQ(v8[15], 0x0E);
    // Maximum sample values 255 at D + 194.
    EXPECT_EQ(v8[6 + 194], 0x00);
    EXPECT_EQ(v8[6 + 195], 0xFF);

    const std::string s16 = HeightMapTemp("16.tif");
    const std::uint16_t au16[] = {0x0102, 0x0304, 0x0506, 0x0708, 0x090A, 0xFFFE};
    ASSERT_TRUE(oWriteHeightMapTiff(s16.c_str(), 2, 1, 16, au16));
    const std::vector<std::uint8_t> v16 = ReadFileBytes(s16);
    ASSERT_EQ(v16.size(), 12u + 206u);
    EXPECT_EQ(v16[7], 20);
    // Samples are written high byte first whatever the machine's order: 0x0102 becomes 1, 2.
    EXPECT_EQ(std::vector<std::uint8_t>(v16.begin() + 8, v16.begin() + 12),
              (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(v16[12 + 194], 0xFF);
    EXPECT_EQ(v16[12 + 195], 0xFF);

    // Width 300: 01 2C in the ImageWidth entry (after the count at D + 8).
    std::vector<std::uint8_t> vWide(300 * 2 * 3, 7);
    const std::string sWide = HeightMapTemp("wide.tif");
    ASSERT_TRUE(oWriteHeightMapTiff(sWide.c_str(), 300, 2, 8, vWide.data()));
    const std::vector<std::uint8_t> vW = ReadFileBytes(sWide);
    // 300 * 2 * 3 = 1800 pixel bytes, then 8 for the header and 2 for the entry count. Within the
    // entry the tag is at 0 and the value at 8, where a 16-bit value fills the first two bytes.
    const std::size_t uEntry = 1800 + 10;
    EXPECT_EQ(vW[uEntry], 0x01);
    EXPECT_EQ(vW[uEntry + 1], 0x00);
    EXPECT_EQ(vW[uEntry + 8], 0x01);
    EXPECT_EQ(vW[uEntry + 9], 0x2C);
    for (const std::string& s : {s8, s16, sWide})
        std::remove(s.c_str());
}

TEST(oHeightMapTiff, LibtiffReadsBackWhatWasWritten)
{
    struct oSCase
    {
        std::uint32_t m_uW, m_uH, m_uBits;
    };
    for (const oSCase& r : {oSCase{300, 7, 16}, oSCase{5, 9, 8}, oSCase{1, 1, 16}})
    {
        const std::string sPath = HeightMapTemp("back.tif");
        const std::uint32_t uSamples = r.m_uW * r.m_uH * 3;
        std::vector<std::uint16_t> v16(uSamples);
        std::vector<std::uint8_t> v8(uSamples);
        for (std::uint32_t k = 0; k < uSamples; ++k)
        {
            // The casts keep the low bits, so sample 100 becomes 97713 - 65536 = 32177. With both
            // bytes varying, swapped bytes or shifted samples would not compare equal.
            v16[k] = static_cast<std::uint16_t>(k * 977u + 13u);
            v8[k] = static_cast<std::uint8_t>(k * 31u + 5u);
        }
        const void* pPixels = r.m_uBits == 16 ? static_cast<const void*>(v16.data()) : v8.data();
        ASSERT_TRUE(oWriteHeightMapTiff(sPath.c_str(), r.m_uW, r.m_uH, r.m_uBits, pPixels));
        // "c": the one strip as stored (libtiff would cut it into pieces).
        TIFF* pTiff = TIFFOpen(sPath.c_str(), "rc");
        ASSERT_NE(pTiff, nullptr);
        std::uint32_t uW = 0, uH = 0;
        std::uint16_t uBits = 0, uSpp = 0, uPhoto = 0;
        // TIFFGetField takes untyped variable arguments, so each variable must have the width
        // libtiff writes: 32 bits for the sizes, 16 for the other three.
        TIFFGetField(pTiff, TIFFTAG_IMAGEWIDTH, &uW);
        TIFFGetField(pTiff, TIFFTAG_IMAGELENGTH, &uH);
        TIFFGetField(pTiff, TIFFTAG_BITSPERSAMPLE, &uBits);
        TIFFGetField(pTiff, TIFFTAG_SAMPLESPERPIXEL, &uSpp);
        TIFFGetField(pTiff, TIFFTAG_PHOTOMETRIC, &uPhoto);
        EXPECT_EQ(uW, r.m_uW);
        EXPECT_EQ(uH, r.m_uH);
        EXPECT_EQ(uBits, r.m_uBits);
        EXPECT_EQ(uSpp, 3u);
        EXPECT_EQ(uPhoto, PHOTOMETRIC_RGB);
        EXPECT_EQ(TIFFNumberOfStrips(pTiff), 1u);
        std::vector<std::uint8_t> vStrip(TIFFStripSize(pTiff));
        // The call returns the number of bytes decoded, or -1 on error, so comparing with the full
        // size catches short reads as well.
        ASSERT_EQ(TIFFReadEncodedStrip(pTiff, 0, vStrip.data(), tmsize_t(vStrip.size())), tmsize_t(vStrip.size()));
        // libtiff hands samples back in machine order.
        if (r.m_uBits == 16)
            EXPECT_EQ(0, std::memcmp(vStrip.data(), v16.data(), uSamples * 2));
        else
            EXPECT_EQ(vStrip, v8);
        // Closed before removal, since some platforms don't delete an open file.
        TIFFClose(pTiff);
        std::remove(sPath.c_str());
    }
}

TEST(oHeightMapTiff, BadSizesAndUnwritablePathsAreRefused)
{
    const std::uint8_t au8[3] = {};
    const std::string sPath = HeightMapTemp("bad.tif");
    // A leftover from an earlier run would break the checks below, which take the missing file as
    // proof that refusal comes before creation.
    std::remove(sPath.c_str());
    struct oSCase
    {
        std::uint32_t m_uW, m_uH, m_uBits;
    };
    // Sizes of 0 or past 65535, bits other than 8 and 16, files past 4 GiB.
    for (const oSCase& r : {oSCase{0, 1, 8}, oSCase{1, 0, 8}, oSCase{65536, 1, 8}, oSCase{1, 70000, 16},
                            oSCase{1, 1, 12}, oSCase{1, 1, 32}, oSCase{65535, 65535, 16}})
    {
        // The buffer holds only 3 bytes, so the larger sizes must be refused before any pixel is
        // read. The last case would need 65535 * 65535 * 6 bytes, far more than a 32-bit file
        // offset can reach.
        EXPECT_FALSE(oWriteHeightMapTiff(sPath.c_str(), r.m_uW, r.m_uH, r.m_uBits, au8)) << r.m_uW << "x" << r.m_uH;
        EXPECT_FALSE(std::filesystem::exists(sPath));
    }
    EXPECT_FALSE(oWriteHeightMapTiff(sPath.c_str(), 1, 1, 8, nullptr));
    // A folder that does not exist, and a full device.
    EXPECT_FALSE(oWriteHeightMapTiff("/nonexistent-korvel-folder/x.tif", 1, 1, 8, au8));
    // This Linux device opens normally but fails writes for lack of space, so the writer has to
    // check its writes and not just the opening.
    if (std::filesystem::exists("/dev/full"))
    {
        std::vector<std::uint8_t> vBig(512 * 512 * 3);
        EXPECT_FALSE(oWriteHeightMapTiff("/dev/full", 512, 512, 8, vBig.data()));
    }
    // Hexadecimal templates.
    std::FILE* pFile = std::tmpfile();
    ASSERT_NE(pFile, nullptr);
    EXPECT_TRUE(oWriteHexBytes(pFile, "4d4d002A"));
    EXPECT_TRUE(oWriteHexBytes(pFile, ""));
    // An odd number of digits is refused as a whole: although "4d" is a complete pair, the
    // position checked below shows that nothing was written for it.
    EXPECT_FALSE(oWriteHexBytes(pFile, "4d4"));
    EXPECT_FALSE(oWriteHexBytes(pFile, "zz"));
    EXPECT_EQ(std::ftell(pFile), 4);
    // C requires repositioning between writing and reading on the same stream.
    std::rewind(pFile);
    std::uint8_t au8Back[4] = {};
    ASSERT_EQ(std::fread(au8Back, 1, 4, pFile), 4u);
    EXPECT_EQ(au8Back[3], 0x2A);
    std::fclose(pFile);
}
