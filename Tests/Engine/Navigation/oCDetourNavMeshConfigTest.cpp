/*
 * Exercises a navigation mesh configuration that wraps Recast's rcConfig and holds walkable
 * height, climb and radius both in metres and in whole voxel cells. The tests change it through
 * its setters, saved bytes, older serialized data and the editor's reflected properties, then read
 * both forms back. The rule they share is that derived fields follow their source: a new cell size
 * rescales the grid, the limits, the border and the detail sampling. A direct write to the
 * embedded rcConfig bypasses that derivation, and is used here just for the tile size and the grid
 * counts.
 */
#include "Engine/Navigation/oCDetourNavMeshConfig.h"

#include "Engine/Render/Resources/Textures/oCScriptedReader.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Math/oSUnit.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIMetaProperty.h"
#include "Common/Reflection/oKernelMetaTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

// The embedded block is Recast's own: the build copies it whole.
static_assert(offsetof(rcConfig, width) == 0 && offsetof(rcConfig, detailSampleMaxError) == 4 * 22);

// The cells are 0.3 m wide and 0.2 m high, so each limit in metres is its count times a cell: 10 *
// 0.2 = 2.0, 2 * 0.2 = 0.4 and 2 * 0.3 = 0.6.
TEST(oCDetourNavMeshConfig, DefaultsAreInStep)
{
    oCDetourNavMeshConfig oConfig;
    const rcConfig& c = oConfig.GetRecastConfig();
    EXPECT_EQ(c.width, 7);
    EXPECT_EQ(c.height, 7);
    EXPECT_EQ(c.walkableHeight, 10);
    EXPECT_EQ(c.walkableClimb, 2);
    EXPECT_EQ(c.walkableRadius, 2);
    // The border is the radius in cells plus 3, here 2 + 3. It has to move whenever the radius
    // does.
    EXPECT_EQ(c.borderSize, 5);
    EXPECT_EQ(c.tileSize, 0);
    // Region areas are squares of the region sizes: 8 * 8 = 64 and 20 * 20 = 400.
    EXPECT_EQ(c.minRegionArea, 64);
    EXPECT_EQ(c.mergeRegionArea, 400);
    // Detail sampling is kept as factors of the cell: 1 * 0.3 for the distance and 0.2 * 0.2 =
    // 0.04 for the error.
    EXPECT_FLOAT_EQ(c.detailSampleDist, 0.3f);
    EXPECT_FLOAT_EQ(c.detailSampleMaxError, 0.04f);
    EXPECT_FLOAT_EQ(oConfig.GetDesiredWalkableHeight(), 2.0f);
    EXPECT_FLOAT_EQ(oConfig.GetWalkableClimb(), 0.4f);
    EXPECT_FLOAT_EQ(oConfig.GetWalkableRadius(), 0.6f);
    EXPECT_TRUE(oConfig.IsUsable());
}

// Each row applies one change to a default configuration and checks what followed from it. A
// detail factor of 0.8 is stored as distance 0, and a later change of cell size must not bring it
// back to life.
TEST(oCDetourNavMeshConfig, SettersKeepCellsAndMetresInStep)
{
    struct oSCase
    {
        const char* m_pName;
        // Plain function pointers are enough because the lambdas capture nothing. A lambda with a
        // capture would not convert.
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
             // Height rounds up: 1.9 / 0.2 is 9.5 cells, stored as 10 and read back as 2.0 m.
             // Rounding down would accept passages lower than the height asked for.
             return c.GetNormalizedWalkableHeight() == 10 && std::fabs(c.GetDesiredWalkableHeight() - 2.0f) < 1e-6f;
         }},
        {"climb 0.5", [](oCDetourNavMeshConfig& c) { c.SetWalkableClimb(0.5f); },
         [](const oCDetourNavMeshConfig& c) {
             // Climb rounds down, the opposite of height: 0.5 / 0.2 is 2.5 cells, stored as 2, or
             // 0.4 m. Rounding up would accept steps higher than the limit.
             return c.GetRecastConfig().walkableClimb == 2 && std::fabs(c.GetWalkableClimb() - 0.4f) < 1e-6f;
         }},
        {"radius 0.61", [](oCDetourNavMeshConfig& c) { c.SetWalkableRadius(0.61f); },
         [](const oCDetourNavMeshConfig& c) {
             // Radius rounds up to keep the clearance: 0.61 / 0.3 is just over 2 cells, so 3 are
             // stored, the border becomes 3 + 3 and the radius reads 0.9 m.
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
             // The metres are requantized against the new cell: 2 m of bounds / 0.5 is 4 cells,
             // and 0.6 / 0.5 = 1.2 rounds up to 2 cells, which makes the radius 1.0 m. The border
             // stays 5 because the cell count is still 2.
             const rcConfig& r = c.GetRecastConfig();
             return r.width == 4 && r.walkableRadius == 2 && r.borderSize == 5 && c.GetWalkableRadius() == 1.0f &&
                    r.detailSampleDist == 0.5f;
         }},
        {"ch 0.1 follows through", [](oCDetourNavMeshConfig& c) { c.SetProbeCellHeight(0.1f); },
         [](const oCDetourNavMeshConfig& c) {
             // Height and climb keep their metres and change their counts: 2.0 / 0.1 = 20 and 0.4
             // / 0.1 = 4. The error is 0.2 * 0.1 = 0.02.
             const rcConfig& r = c.GetRecastConfig();
             return r.walkableHeight == 20 && r.walkableClimb == 4 && std::fabs(r.detailSampleMaxError - 0.02f) < 1e-7f;
         }},
        {"width count leaves the bounds", [](oCDetourNavMeshConfig& c) { c.SetProbeWidthCount(5); },
         [](const oCDetourNavMeshConfig& c) {
             // The horizontal size comes from the count, 5 * 0.3 = 1.5 m, while the corner stays
             // at 1.0. The dependency runs one way: setting the bounds recomputes the counts, as
             // 30 / 0.3 = 100 and 12 / 0.3 = 40 show in the next row.
             return c.GetProbeWidthCount() == 5 && c.Ui_GetBounding().m_v3Max.m_fX == 1.0f &&
                    std::fabs(c.GetBoundingVolumeHorizontalSize() - 1.5f) < 1e-6f;
         }},
        {"bounds set the resolution", [](oCDetourNavMeshConfig& c) { c.Ui_SetBounding(oCBox3(oCVec3(0, 0, 0), oCVec3(30, 1, 12))); },
         [](const oCDetourNavMeshConfig& c) { return c.GetProbeWidthCount() == 100 && c.GetProbeHeightCount() == 40; }},
        {"huge height saturates", [](oCDetourNavMeshConfig& c) { c.SetDesiredWalkableHeight(3e38f); },
         [](const oCDetourNavMeshConfig& c) { return c.GetNormalizedWalkableHeight() == 2147483647u; }},
    };
    // In the last row 3e38 / 0.2 exceeds the float range. Converting such a value to int is
    // undefined in C++, so the count has to be limited to 2147483647 before the cast.
    for (const oSCase& rCase : aCases)
    {
        // A fresh object for each row keeps one row's rounding out of the next.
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
    // A tile size of 0 means an untiled mesh, so the count is 0 and no division by the tile size
    // may take place.
    EXPECT_EQ(oConfig.GetTileCountX(), 0u);
    oConfig.GetRecastConfig().tileSize = 32;
    // A partly filled tile counts as a whole one: 100 / 32 = 3.125 gives 4, and 40 / 32 = 1.25
    // gives 2. Truncating would lose the far edge of the grid.
    EXPECT_EQ(oConfig.GetTileCountX(), 4u);
    EXPECT_EQ(oConfig.GetTileCountZ(), 2u);
}

TEST(oCDetourNavMeshConfig, SavesAndLoadsEverySavedField)
{
    oCDetourNavMeshConfig oConfig;
    oConfig.SetProbeCellWidth(0.25f);
    oConfig.SetProbeCellHeight(0.1f);
    // The radius is rounded against the cell width in force at this moment: 0.8 / 0.25 = 3.2
    // becomes 4 cells, or 1.0 m, with a border of 7.
    oConfig.SetWalkableRadius(0.8f);
    oConfig.SetDetailSampleDistance(4.0f);
    oConfig.GetRecastConfig().tileSize = 48;
    // These bounds span 10 m by 12 m, so the counts to be restored are 40 and 48.
    oConfig.Ui_SetBounding(oCBox3(oCVec3(-5, -1, -5), oCVec3(5, 2, 7)));
    oCTVector<uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(&oConfig, vBytes));
    oCDetourNavMeshConfig oRead;
    // The target starts from defaults, so non-default values such as tile size 48 can only have
    // come from the bytes.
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
    // Compared exactly, not within a tolerance: saving and loading must not round the radius a
    // second time.
    EXPECT_EQ(oRead.GetWalkableRadius(), oConfig.GetWalkableRadius());
    // The merge size was left at its default, and must still come out as the root of area 400.
    EXPECT_EQ(oRead.GetRegionMergeSize(), 20);
}

namespace
{
// The saved values of a configuration of data version 0 or 1: cs 0.5, ch
// 0.25, radius 1.2 m, region areas 36 and 144, detail 1.0 m and 0.05 m.
std::vector<oCScriptedReader::Value> ConfigOldValues(std::uint32_t a_uVersion)
{
    using V = oCScriptedReader::Value;
    // The order is the order in which the values are read, and UnsoundDataFailsTheLoad replaces
    // entries by position: 0 and 1 are the cell sizes, 6 the edge length, 16 the first upper
    // bound, 19 the width and 23 the radius. Inserting or moving a value here shifts those
    // positions.
    std::vector<V> v = {V(0.5f), V(0.25f), V(40.0f), V(std::int32_t(8)), V(std::int32_t(1)), V(std::int32_t(9)),
                        V(std::int32_t(12)), V(1.3f), V(std::int32_t(36)), V(std::int32_t(144)),
                        V(std::int32_t(6)), V(1.0f), V(0.05f)};
    // Lower corner, then upper corner. The 10 m sides at a cell of 0.5 m agree with the two counts
    // of 20 that follow.
    for (float f : {0.f, 0.f, 0.f, 10.f, 2.f, 10.f})
        v.push_back(V(f));
    v.push_back(V(std::int32_t(20)));
    v.push_back(V(std::int32_t(20)));
    v.push_back(V(2.0f));
    v.push_back(V(0.25f));
    v.push_back(V(1.2f));
    // Version 0 has one more float at the end, 25 values against 24, so the positions before it
    // are the same in both versions.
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
        // The version must be set before Serialize runs, since it decides how many values are
        // read.
        oReader.SetClassVersion(oCDetourNavMeshConfig::ClassId, u16Version);
        oCDetourNavMeshConfig oConfig;
        ASSERT_TRUE(oConfig.Serialize(oReader)) << u16Version;
        // Nothing may be left over: a remaining value would mean that the layout chosen for this
        // version is too short.
        EXPECT_EQ(oReader.Left(), 0u) << u16Version;
        // Sizes are recovered as roots of the saved areas: 36 gives 6 and 144 gives 12.
        EXPECT_EQ(oConfig.GetRegionMinSize(), 6) << u16Version;
        EXPECT_EQ(oConfig.GetRegionMergeSize(), 12) << u16Version;
        // Factors are recovered by dividing by the cell: 1.0 / 0.5 = 2 and 0.05 / 0.25 = 0.2.
        EXPECT_FLOAT_EQ(oConfig.GetDetailSampleDistanceFactor(), 2.0f) << u16Version;
        EXPECT_FLOAT_EQ(oConfig.GetDetailSampleErrorFactor(), 0.2f) << u16Version;
        // No saved value is 3. The count is worked out again from the metres, 1.2 / 0.5 = 2.4
        // rounded up, which also gives border 6 and a radius of 1.5 m.
        EXPECT_EQ(oConfig.GetRecastConfig().walkableRadius, 3) << u16Version;
        EXPECT_EQ(oConfig.GetRecastConfig().borderSize, 6) << u16Version;
        EXPECT_FLOAT_EQ(oConfig.GetWalkableRadius(), 1.5f) << u16Version;
        EXPECT_EQ(oConfig.GetRecastConfig().tileSize, 0) << u16Version;
    }
}

// Each row spoils one value of an otherwise valid version 1 list, so a refusal can be traced to
// that value. NaN has its own rows because it compares false with everything, and a test such as
// "less than or equal to 0" would let it through.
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
        // Only the refusal is checked; the state of the configuration after a failed load is left
        // open.
        EXPECT_FALSE(oConfig.Serialize(oReader)) << rCase.m_pName;
    }
}

// Pins what the editor sees of each accessor pair. Labels, categories, units and ids are literals
// here, so renaming an accessor or changing an id fails the matching row.
TEST(oCDetourNavMeshConfig, EditorAccessorsAreReflectedWithTheirLabelsUnitsAndCategories)
{
    oIMetaClass* pClass = oCDetourNavMeshConfig::GetStaticMetaClass();
    ASSERT_NE(pClass, nullptr);
    struct oSRow
    {
        std::uint32_t m_uId;  // 0: found by name
        const char* m_pName;
        const char* m_pLabel;
        const char* m_pCategory;
        const char* m_pUnit;  // symbol, or null
        bool m_bWritable;
    };
    const oSRow aRows[] = {
        {0x034762D0, "GetWalkableSlopeAngle/SetWalkableSlopeAngle", "Slope", "Walkable limits", "deg", true},
        {0x034762D1, "GetDesiredWalkableHeight/SetDesiredWalkableHeight", "Stair (desired)", "Walkable limits", "m", true},
        {0x034762D2, "GetNormalizedWalkableHeight/SetNormalizedWalkableHeight", "Stair (quantums)", "Walkable limits",
         nullptr, true},
        {0, "GetQuantizedWalkableHeight", "Stair (quantized)", "Walkable limits", "m", false},
        {0x034762D4, "GetWalkableClimb/SetWalkableClimb", "Walkable climb", "Walkable limits", "m", true},
        {0x034762D5, "GetWalkableRadius/SetWalkableRadius", "Walkable radius", "Walkable limits", "m", true},
        {0, "Ui_GetBounding/Ui_SetBounding", "Bounds", "Volume probing", "m", true},
        {0x034762D7, "GetProbeCellWidth/SetProbeCellWidth", "Cell horizontal size", "Volume probing", "m", true},
        {0x034762D8, "GetProbeWidthCount/SetProbeWidthCount", "Horizontal resolution", "Volume probing", nullptr, true},
        {0x034762DC, "GetBoundingVolumeHorizontalSize/SetBoundingVolumeHorizontalSize", "Total Horizontal size",
         "Volume probing", "m", true},
        {0x034762DA, "GetProbeCellHeight/SetProbeCellHeight", "Cell vertical size", "Volume probing", "m", true},
        {0x034762DB, "GetProbeHeightCount/SetProbeHeightCount", "Vertical resolution", "Volume probing", nullptr, true},
        {0x034762D9, "GetBoundingVolumeVerticalSize/SetBoundingVolumeVerticalSize", "Total Vertical size",
         "Volume probing", "m", true},
    };
    for (const oSRow& rRow : aRows)
    {
        SCOPED_TRACE(rRow.m_pName);
        // The reflected name is the getter and setter joined by a slash, or the getter alone where
        // there is no setter.
        oIMetaProperty* pProperty = pClass->FindPropertyByName(rRow.m_pName);
        ASSERT_NE(pProperty, nullptr);
        if (rRow.m_uId != 0)
        {
            // Both lookups must reach the same property object, not merely two with equal
            // contents.
            EXPECT_EQ(pClass->FindPropertyById(rRow.m_uId, false), pProperty);
        }
        EXPECT_STREQ(pProperty->GetLabelText(), rRow.m_pLabel);
        EXPECT_STREQ(pProperty->m_sCategory.c_str(), rRow.m_pCategory);
        if (rRow.m_pUnit)
        {
            ASSERT_NE(pProperty->m_pUnit, nullptr);
            EXPECT_EQ(std::strcmp(pProperty->m_pUnit->m_sSymbol.GetText(), rRow.m_pUnit), 0);
        }
        else
        {
            // Counts have no unit, and that is a null pointer, so code showing a unit has to test
            // for it.
            EXPECT_EQ(pProperty->m_pUnit, nullptr);
        }
        // Writable and editable are separate: the bounds are writable yet flagged read-only for
        // editing, while the quantized height is not writable and lacks that flag.
        EXPECT_EQ(pProperty->IsWritable(), rRow.m_bWritable);
        // Only the bounds stay out of synchronisation.
        EXPECT_EQ(pProperty->HasFlag(oEMetaItemFlag::ReadOnlyForEditing),
                  std::strcmp(rRow.m_pLabel, "Bounds") == 0);
    }
}

TEST(oCDetourNavMeshConfig, EditorWritesGoThroughTheConstraintsAndTheSetters)
{
    oIMetaClass* pClass = oCDetourNavMeshConfig::GetStaticMetaClass();
    ASSERT_NE(pClass, nullptr);
    struct oSCase
    {
        std::uint32_t m_uId;
        float m_fIn;
        float m_fStored;
    };
    // The slope is clamped to 90 by the editor and kept to 89 by the setter;
    // a negative radius becomes the smallest one, a whole cell of 0.3 m.
    const oSCase aCases[] = {
        {0x034762D0, 95.0f, 89.0f}, {0x034762D0, -3.0f, 0.0f}, {0x034762D0, 30.0f, 30.0f},
        {0x034762D5, -1.0f, 0.3f},  {0x034762D5, 0.61f, 0.9f},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_fIn);
        oCDetourNavMeshConfig oConfig;
        oIMetaProperty* pProperty = pClass->FindPropertyById(rCase.m_uId, false);
        ASSERT_NE(pProperty, nullptr);
        // The table is const, so the variant is given a mutable local that lives until the write
        // is done.
        float fIn = rCase.m_fIn;
        oCVariant oValue;
        oValue.SetRefTo(fIn);
        pProperty->SetValueConstrained(&oConfig, oValue, -1, 0);
        oCVariant oRead;
        pProperty->GetValue(&oConfig, oRead, -1, 0);
        // Reading back through the property shows the value after both the constraint and the
        // setter: 0.61 comes back as 0.9, three whole cells.
        EXPECT_FLOAT_EQ(oRead.As<float>(), rCase.m_fStored);
    }
    // A resolution of 0 becomes 1; the bounds keep their corners.
    oCDetourNavMeshConfig oConfig;
    oIMetaProperty* pWidth = pClass->FindPropertyById(0x034762D8, false);
    ASSERT_NE(pWidth, nullptr);
    // The variable has the unsigned type of the count, not float as in the loop above.
    std::uint32_t uCells = 0;
    oCVariant oCells;
    oCells.SetRefTo(uCells);
    pWidth->SetValueConstrained(&oConfig, oCells, -1, 0);
    EXPECT_EQ(oConfig.GetProbeWidthCount(), 1u);
    EXPECT_EQ(oConfig.Ui_GetBounding().m_v3Max.m_fX, 1.0f);
}
