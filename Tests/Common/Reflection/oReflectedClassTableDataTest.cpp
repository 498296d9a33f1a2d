/*
 * Checks the static table of reflected classes: unique rows, lookups by identifier and by name,
 * the columns of chosen rows, and agreement with the separate member tables. The first tests walk
 * the whole table, so they also cover rows added later. The others compare against fixed values
 * and must be changed together with the data.
 */
#include "Common/Reflection/oReflectedClassTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

TEST(oReflectedClassTableData, EveryIdentifierAndNameIsListedOnce)
{
    std::set<std::uint32_t> oIds;
    std::set<std::string> oNames;
    for (const oSReflectedClassRow& rRow : oGetReflectedClassRows())
    {
        // insert reports false in second when the value was already present, which is how a
        // duplicate is caught. Names are stored as std::string, so they are compared by text and
        // not by pointer.
        EXPECT_TRUE(oIds.insert(rRow.m_uClassId).second) << rRow.m_szClass;
        EXPECT_TRUE(oNames.insert(rRow.m_szClass).second) << rRow.m_szClass;
        // Class identifiers stay below 2^31 (object files compare them signed).
        EXPECT_LT(rRow.m_uClassId, 0x80000000u) << rRow.m_szClass;
        // An abstract class carries the mark alone, never the never-run bits.
        EXPECT_FALSE(rRow.m_bAbstract && rRow.m_uNeverRun != 0) << rRow.m_szClass;
    }
    // Every row of the Parts' tables is there (classes whose own description
    // gives their identity may add rows beside them).
    EXPECT_EQ(oIds.size(), oGetReflectedClassRows().size());
    // This is a lower limit, not an exact count, so that added rows do not break the test while a
    // table that goes missing can.
    EXPECT_GE(oIds.size(), 650u);
}

TEST(oReflectedClassTableData, RowsAreFoundByIdentifierAndByName)
{
    for (const oSReflectedClassRow& rRow : oGetReflectedClassRows())
    {
        // Addresses are compared, so a lookup must return the table's own row and not a copy. This
        // also catches a lookup that stops at another row with the same key.
        EXPECT_EQ(oFindReflectedClassRow(rRow.m_uClassId), &rRow) << rRow.m_szClass;
        EXPECT_EQ(oFindReflectedClassRowByName(rRow.m_szClass), &rRow) << rRow.m_szClass;
    }
    EXPECT_EQ(oFindReflectedClassRow(0), nullptr);
    // This is the largest identifier the limit below 2^31 allows, and no row uses it.
    EXPECT_EQ(oFindReflectedClassRow(0x7FFFFFFF), nullptr);
    EXPECT_EQ(oFindReflectedClassRowByName("oCvec2"), nullptr);
    // A null name is a valid argument and finds nothing.
    EXPECT_EQ(oFindReflectedClassRowByName(nullptr), nullptr);
}

TEST(oReflectedClassTableData, SampleRowsCarryTheirColumns)
{
    struct oSCase
    {
        const char* m_szClass;
        std::uint32_t m_uId;
        const char* m_szBase;
        bool m_bAbstract;
        std::uint8_t m_uNeverRun;
        oEMetaRoute m_eRoute;
        const char* m_szLabel;
        std::uint8_t m_uSubsystem;
    };
    // The rows are chosen to differ: with and without a base, abstract, no label, and one or both
    // never-run bits. The space at the start of " Entity Spawner State" belongs to the stored
    // label and must match exactly.
    const oSCase aCases[] = {
        {"oCHashId", 0x10417880, nullptr, false, 0, oEMetaRoute::None, "HashId", 1},
        {"oCVec2Ramp", 0xFBAEC6D, nullptr, false, 0, oEMetaRoute::Static, "Float ramp", 2},
        {"oCGameCallSignal", 0x2012, "oCSerializableCallSignal0", false,
         oClassRowNeverConstruct | oClassRowNeverCopy, oEMetaRoute::Virtual, "Game signal", 9},
        {"oCMusic", 0x1622, "oIResource", false, oClassRowNeverCopy, oEMetaRoute::Static, "Music", 15},
        {"oCEntitySpawnerGoState", 0xD699021, "oIGoState", false, 0, oEMetaRoute::Virtual, " Entity Spawner State", 26},
        {"oCQ1StateMenu", 0x11874400, "oIWindowDescGs", true, 0, oEMetaRoute::Virtual, nullptr, 34},
        {"oCMergeMeshCookConfigGo", 0xE53183D, "oIImmaterialGo", false, oClassRowNeverCopy, oEMetaRoute::Virtual,
         "Merge Mesh Cook Config", 46},
    };
    for (const oSCase& rCase : aCases)
    {
        // The trace adds the class name to failures below, which do not print it themselves.
        SCOPED_TRACE(rCase.m_szClass);
        const oSReflectedClassRow* pRow = oFindReflectedClassRowByName(rCase.m_szClass);
        // A missing row ends the whole test here, so the cases after it are not checked; going on
        // would dereference null.
        ASSERT_NE(pRow, nullptr);
        EXPECT_EQ(pRow->m_uClassId, rCase.m_uId);
        // A null base and an empty one count as equal here, since both are turned into an empty
        // string.
        EXPECT_STREQ(pRow->m_szBase ? pRow->m_szBase : "", rCase.m_szBase ? rCase.m_szBase : "");
        EXPECT_EQ(pRow->m_bAbstract, rCase.m_bAbstract);
        EXPECT_EQ(pRow->m_uNeverRun, rCase.m_uNeverRun);
        EXPECT_EQ(pRow->m_eRoute, rCase.m_eRoute);
        // Null is turned into "(none)" instead of an empty string, so a row without a label is
        // told apart from one whose label is empty.
        EXPECT_STREQ(pRow->m_szLabel ? pRow->m_szLabel : "(none)", rCase.m_szLabel ? rCase.m_szLabel : "(none)");
        EXPECT_EQ(pRow->m_uSubsystem, rCase.m_uSubsystem);
    }
}

TEST(oReflectedClassTableData, MemberTablesAgreeWithTheirClassRows)
{
    ASSERT_EQ(oGetParticleEmitterShapeMemberTables().size(), 2u);
    for (const oSReflectedMemberTable& rTable : oGetParticleEmitterShapeMemberTables())
    {
        SCOPED_TRACE(rTable.m_szClass);
        // The class identifier links the two tables; name and label are stored in both and have to
        // be kept equal by hand or the comparison fails.
        const oSReflectedClassRow* pRow = oFindReflectedClassRow(rTable.m_uClassId);
        ASSERT_NE(pRow, nullptr);
        EXPECT_STREQ(pRow->m_szClass, rTable.m_szClass);
        EXPECT_STREQ(pRow->m_szLabel, rTable.m_szLabel);
        EXPECT_STREQ(pRow->m_szBase, "oI3dParticleEmitterSetting");
        EXPECT_EQ(oFindReflectedMemberTable(rTable.m_uClassId), &rTable);
    }
    // Speed and speed bias share one identifier, in both shapes.
    const oSReflectedMemberTable* pCylinder = oFindReflectedMemberTable(0x129A5EF7);
    const oSReflectedMemberTable* pSphere = oFindReflectedMemberTable(0x129A657E);
    ASSERT_TRUE(pCylinder && pSphere);
    // An identifier shared by two properties means that a search by identifier alone cannot tell
    // them apart, so they are reached by position here. Changing the order of the properties
    // breaks these checks.
    EXPECT_EQ(pCylinder->m_aProperties[0].m_uId, pCylinder->m_aProperties[1].m_uId);
    EXPECT_EQ(pSphere->m_aProperties[1].m_uId, 0xE41D44Au);
    EXPECT_EQ(pCylinder->m_uVersion, 0x00030001u);
    EXPECT_EQ(pSphere->m_uVersion, 0x00020001u);
    // A class without a member table gives null, so callers have to test the result.
    EXPECT_EQ(oFindReflectedMemberTable(0x16C2), nullptr);
}
