#include "Engine/Navigation/oCDetourNavMeshConfig.h"

#include "Engine/Render/Resources/Textures/oCScriptedReader.h"

#include "Common/Files/oObjectLoadSave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>

// The embedded block is Recast's own: the build copies it whole.
static_assert(offsetof(rcConfig, width) == 0 && offsetof(rcConfig, detailSampleMaxError) == 4 * 22);

TEST(oCDetourNavMeshConfig, DefaultsAreInStep)
{
    oCDetourNavMeshConfig oConfig;
    const rcConfig& c = oConfig.GetRecastConfig();
    EXPECT_EQ(c.width, 7);
    EXPECT_EQ(c.height, 7);
    EXPECT_EQ(c.walkableHeight, 10);
    EXPECT_EQ(c.walkableClimb, 2);
    EXPECT_EQ(c.walkableRadius, 2);
    EXPECT_EQ(c.borderSize, 5);
    EXPECT_EQ(c.tileSize, 0);
    EXPECT_EQ(c.minRegionArea, 64);
    EXPECT_EQ(c.mergeRegionArea, 400);
    EXPECT_FLOAT_EQ(c.detailSampleDist, 0.3f);
    EXPECT_FLOAT_EQ(c.detailSampleMaxError, 0.04f);
    EXPECT_FLOAT_EQ(oConfig.GetDesiredWalkableHeight(), 2.0f);
    EXPECT_FLOAT_EQ(oConfig.GetWalkableClimb(), 0.4f);
    EXPECT_FLOAT_EQ(oConfig.GetWalkableRadius(), 0.6f);
    EXPECT_TRUE(oConfig.IsUsable());
}

TEST(oCDetourNavMeshConfig, SettersKeepCellsAndMetresInStep)
{
    struct oSCase
    {
        const char* m_pName;
        void (*m_pfnSet)(oCDetourNavMeshConfig&);
        bool (*m_pfnCheck)(const oCDetourNavMeshConfig&);
    };
    const oSCase aCases[] = {
        {"slope 95 stores 89", [](oCDetourNavMeshConfig& c) { c.SetWalkableSlopeAngle(95); },
         [](const oCDetourNavMeshConfig& c) { return c.GetWalkableSlopeAngle() == 89.0f; }},
        {"slope -3 stores 0", [](oCDetourNavMeshConfig& c) { c.SetWalkableSlopeAngle(-3); },
         [](const oCDetourNavMeshConfig& c) { return c.GetWalkableSlopeAngle() == 0.0f; }},
        {"height 1.9", [](oCDetourNavMeshConfig& c) { c.SetDesiredWalkableHeight(1.9f); },
         [](const oCDetourNavMeshConfig& c) {
             return c.GetNormalizedWalkableHeight() == 10 && std::fabs(c.GetDesiredWalkableHeight() - 2.0f) < 1e-6f;
         }},
        {"climb 0.5", [](oCDetourNavMeshConfig& c) { c.SetWalkableClimb(0.5f); },
         [](const oCDetourNavMeshConfig& c) {
             return c.GetRecastConfig().walkableClimb == 2 && std::fabs(c.GetWalkableClimb() - 0.4f) < 1e-6f;
         }},
        {"radius 0.61", [](oCDetourNavMeshConfig& c) { c.SetWalkableRadius(0.61f); },
         [](const oCDetourNavMeshConfig& c) {
             return c.GetRecastConfig().walkableRadius == 3 && c.GetRecastConfig().borderSize == 6 &&
                    std::fabs(c.GetWalkableRadius() - 0.9f) < 1e-6f;
         }},
        {"cell width 0 stores the minimum", [](oCDetourNavMeshConfig& c) { c.SetProbeCellWidth(0); },
         [](const oCDetourNavMeshConfig& c) { return c.GetProbeCellWidth() == 1e-7f; }},
        {"cell height -1 stores the minimum", [](oCDetourNavMeshConfig& c) { c.SetProbeCellHeight(-1); },
         [](const oCDetourNavMeshConfig& c) { return c.GetProbeCellHeight() == 1e-7f; }},
        {"sample factor 0.8 then cs keeps 0",
         [](oCDetourNavMeshConfig& c) { c.SetDetailSampleDistance(0.8f); c.SetProbeCellWidth(0.5f); },
         [](const oCDetourNavMeshConfig& c) { return c.GetRecastConfig().detailSampleDist == 0.0f; }},
        {"cs 0.5 follows through", [](oCDetourNavMeshConfig& c) { c.SetProbeCellWidth(0.5f); },
         [](const oCDetourNavMeshConfig& c) {
             const rcConfig& r = c.GetRecastConfig();
             return r.width == 4 && r.walkableRadius == 2 && r.borderSize == 5 && c.GetWalkableRadius() == 1.0f &&
                    r.detailSampleDist == 0.5f;
         }},
        {"ch 0.1 follows through", [](oCDetourNavMeshConfig& c) { c.SetProbeCellHeight(0.1f); },
         [](const oCDetourNavMeshConfig& c) {
             const rcConfig& r = c.GetRecastConfig();
             return r.walkableHeight == 20 && r.walkableClimb == 4 && std::fabs(r.detailSampleMaxError - 0.02f) < 1e-7f;
         }},
        {"width count leaves the bounds", [](oCDetourNavMeshConfig& c) { c.SetProbeWidthCount(5); },
         [](const oCDetourNavMeshConfig& c) {
             return c.GetProbeWidthCount() == 5 && c.Ui_GetBounding().m_v3Max.m_fX == 1.0f &&
                    std::fabs(c.GetBoundingVolumeHorizontalSize() - 1.5f) < 1e-6f;
         }},
        {"bounds set the resolution", [](oCDetourNavMeshConfig& c) { c.Ui_SetBounding(oCBox3(oCVec3(0, 0, 0), oCVec3(30, 1, 12))); },
         [](const oCDetourNavMeshConfig& c) { return c.GetProbeWidthCount() == 100 && c.GetProbeHeightCount() == 40; }},
        {"huge height saturates", [](oCDetourNavMeshConfig& c) { c.SetDesiredWalkableHeight(3e38f); },
         [](const oCDetourNavMeshConfig& c) { return c.GetNormalizedWalkableHeight() == 2147483647u; }},
    };
    for (const oSCase& rCase : aCases)
    {
        oCDetourNavMeshConfig oConfig;
        rCase.m_pfnSet(oConfig);
        EXPECT_TRUE(rCase.m_pfnCheck(oConfig)) << rCase.m_pName;
    }
}

TEST(oCDetourNavMeshConfig, TileCountsRoundUp)
{
    oCDetourNavMeshConfig oConfig;
    oConfig.GetRecastConfig().width = 100;
    oConfig.GetRecastConfig().height = 40;
    EXPECT_EQ(oConfig.GetTileCountX(), 0u);
    oConfig.GetRecastConfig().tileSize = 32;
    EXPECT_EQ(oConfig.GetTileCountX(), 4u);
    EXPECT_EQ(oConfig.GetTileCountZ(), 2u);
}

TEST(oCDetourNavMeshConfig, SavesAndLoadsEverySavedField)
{
    oCDetourNavMeshConfig oConfig;
    oConfig.SetProbeCellWidth(0.25f);
    oConfig.SetProbeCellHeight(0.1f);
    oConfig.SetWalkableRadius(0.8f);
    oConfig.SetDetailSampleDistance(4.0f);
    oConfig.GetRecastConfig().tileSize = 48;
    oConfig.Ui_SetBounding(oCBox3(oCVec3(-5, -1, -5), oCVec3(5, 2, 7)));
    oCTVector<uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(&oConfig, vBytes));
    oCDetourNavMeshConfig oRead;
    ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oRead));
    const rcConfig& a = oConfig.GetRecastConfig();
    const rcConfig& b = oRead.GetRecastConfig();
    EXPECT_EQ(b.tileSize, 48);
    EXPECT_EQ(b.width, a.width);
    EXPECT_EQ(b.height, a.height);
    EXPECT_EQ(b.walkableRadius, a.walkableRadius);
    EXPECT_EQ(b.borderSize, a.borderSize);
    EXPECT_EQ(b.bmax[2], 7.0f);
    EXPECT_EQ(b.detailSampleDist, a.detailSampleDist);
    EXPECT_EQ(oRead.GetWalkableRadius(), oConfig.GetWalkableRadius());
    EXPECT_EQ(oRead.GetRegionMergeSize(), 20);
}

namespace
{
// The saved values of a configuration of data version 0 or 1: cs 0.5, ch
// 0.25, radius 1.2 m, region areas 36 and 144, detail 1.0 m and 0.05 m.
std::vector<oCScriptedReader::Value> ConfigOldValues(std::uint32_t a_uVersion)
{
    using V = oCScriptedReader::Value;
    std::vector<V> v = {V(0.5f), V(0.25f), V(40.0f), V(std::int32_t(8)), V(std::int32_t(1)), V(std::int32_t(9)),
                        V(std::int32_t(12)), V(1.3f), V(std::int32_t(36)), V(std::int32_t(144)),
                        V(std::int32_t(6)), V(1.0f), V(0.05f)};
    for (float f : {0.f, 0.f, 0.f, 10.f, 2.f, 10.f})
        v.push_back(V(f));
    v.push_back(V(std::int32_t(20)));
    v.push_back(V(std::int32_t(20)));
    v.push_back(V(2.0f));
    v.push_back(V(0.25f));
    v.push_back(V(1.2f));
    if (a_uVersion == 0)
        v.push_back(V(0.0f));
    return v;
}
} // namespace

TEST(oCDetourNavMeshConfig, OldDataGetsItsDerivedValuesRebuilt)
{
    for (std::uint16_t u16Version : {std::uint16_t(0), std::uint16_t(1)})
    {
        oCScriptedReader oReader(ConfigOldValues(u16Version));
        oReader.SetClassVersion(oCDetourNavMeshConfig::ClassId, u16Version);
        oCDetourNavMeshConfig oConfig;
        ASSERT_TRUE(oConfig.Serialize(oReader)) << u16Version;
        EXPECT_EQ(oReader.Left(), 0u) << u16Version;
        EXPECT_EQ(oConfig.GetRegionMinSize(), 6) << u16Version;
        EXPECT_EQ(oConfig.GetRegionMergeSize(), 12) << u16Version;
        EXPECT_FLOAT_EQ(oConfig.GetDetailSampleDistanceFactor(), 2.0f) << u16Version;
        EXPECT_FLOAT_EQ(oConfig.GetDetailSampleErrorFactor(), 0.2f) << u16Version;
        EXPECT_EQ(oConfig.GetRecastConfig().walkableRadius, 3) << u16Version;
        EXPECT_EQ(oConfig.GetRecastConfig().borderSize, 6) << u16Version;
        EXPECT_FLOAT_EQ(oConfig.GetWalkableRadius(), 1.5f) << u16Version;
        EXPECT_EQ(oConfig.GetRecastConfig().tileSize, 0) << u16Version;
    }
}

TEST(oCDetourNavMeshConfig, UnsoundDataFailsTheLoad)
{
    using V = oCScriptedReader::Value;
    struct oSCase
    {
        const char* m_pName;
        std::size_t m_uIndex;
        V m_oValue;
    };
    const float fNan = std::numeric_limits<float>::quiet_NaN();
    const oSCase aCases[] = {
        {"cell size 0", 0, V(0.0f)},
        {"cell height negative", 1, V(-0.2f)},
        {"cell size NaN", 0, V(fNan)},
        {"bounds infinite", 16, V(std::numeric_limits<float>::infinity())},
        {"negative width", 19, V(std::int32_t(-4))},
        {"negative edge length", 6, V(std::int32_t(-1))},
        {"radius NaN", 23, V(fNan)},
    };
    for (const oSCase& rCase : aCases)
    {
        std::vector<V> vValues = ConfigOldValues(1);
        vValues[rCase.m_uIndex] = rCase.m_oValue;
        oCScriptedReader oReader(vValues);
        oReader.SetClassVersion(oCDetourNavMeshConfig::ClassId, 1);
        oCDetourNavMeshConfig oConfig;
        EXPECT_FALSE(oConfig.Serialize(oReader)) << rCase.m_pName;
    }
}
