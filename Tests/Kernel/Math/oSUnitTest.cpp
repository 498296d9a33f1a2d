/*
 * Looks units up in the global registry by category and symbol, then checks conversion, comparison
 * and default-unit rules on the results. A choice pairs the unit a value is stored in with the
 * unit it is shown in, and conversion runs from the second to the first. Two tests build
 * categories of their own, which join the same global list while they live.
 */
#include "Kernel/Math/oSUnit.h"

#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A miss is recorded with EXPECT_NE, which does not stop the test, so the null pointer still
// reaches the caller.
const oSUnit* Unit(const char* a_pcCategory, const char* a_pcSymbol)
{
    const oSUnit* pUnit = oSUnit::Find(a_pcCategory, a_pcSymbol);
    EXPECT_NE(pUnit, nullptr) << a_pcCategory << " " << a_pcSymbol;
    return pUnit;
}

// The target goes first in the choice: conversion leads from the second unit into the first, so
// swapping the arguments would invert each result.
float Convert(const oSUnit* a_pFrom, const oSUnit* a_pTo, float a_fValue)
{
    return oConvertUnits(oSUnitChoice(a_pTo, a_pFrom), a_fValue);
}

TEST(oSUnit, RegisteredTableCountsCategoriesAndUnits)
{
    oCTNodeList<oSUnitCategory>* pList = oSUnitCategory::GetGlobalList();
    ASSERT_NE(pList, nullptr);
    uint32_t uCategories = 0;
    uint32_t uUnits = 0;
    for (oSUnitCategory* pCategory : *pList)
    {
        ++uCategories;
        uUnits += pCategory->m_oUnits.GetCount();
        const oSUnit* pBase = pCategory->GetBaseUnit();
        ASSERT_NE(pBase, nullptr) << Text(pCategory->m_sName);
        // Factor 1 and offset 0 make the base unit the identity that the other units of its
        // category are measured against.
        EXPECT_EQ(pBase->m_fFactor, 1.0f);
        EXPECT_EQ(pBase->m_fOffset, 0.0f);
        EXPECT_TRUE(pCategory->IsBaseUnit(pBase));
    }
    // Exact totals, to be updated whenever a registered category or unit is added or removed.
    EXPECT_EQ(uCategories, 19u);
    EXPECT_EQ(uUnits, 40u);
    // Categories are linked at the front: the last registered comes first.
    EXPECT_EQ(Text(pList->GetFirst()->m_sName), "Pitch");
}

TEST(oSUnit, ConversionsIntoTheValueUnit)
{
    struct oSCase
    {
        const char* m_pcCategory;
        const char* m_pcFrom;
        const char* m_pcTo;
        float m_fValue;
        float m_fExpected;
    };
    // The temperature rows need an offset as well as a factor: 20 degC becomes 20 + 273.15 =
    // 293.15 K. The cm to km row converts between two units neither of which is the metre.
    const oSCase aCases[] = {
        {"Duration", "ms", "s", 1500.0f, 1.5f},
        {"Speed", "km/h", "m/s", 36.0f, 10.0f},
        {"Distance", "km", "m", 2.0f, 2000.0f},
        {"Distance", "cm", "km", 150000.0f, 1.5f},
        {"Temperature", "K", "degC", 0.0f, -273.15f},
        {"Temperature", "degC", "K", 20.0f, 293.15f},
        {"Angle", "deg", "rad", 180.0f, 3.14159265f},
        {"Ratio", "%", "x", 50.0f, 0.5f},
        {"Memory size", "MB", "KB", 1.0f, 1024.0f},
        {"Angular speed", "r/m", "r/s", 60.0f, 1.0f},
    };
    for (const oSCase& rCase : aCases)
    {
        const float fResult = Convert(Unit(rCase.m_pcCategory, rCase.m_pcFrom), Unit(rCase.m_pcCategory, rCase.m_pcTo),
                                      rCase.m_fValue);
        // The tolerance is relative above 1 and absolute below it: an expected 2000 allows 0.2, an
        // expected 0.5 allows 0.0001.
        EXPECT_NEAR(fResult, rCase.m_fExpected, 1e-4f * std::max(1.0f, std::abs(rCase.m_fExpected)))
            << rCase.m_pcFrom << " -> " << rCase.m_pcTo;
    }
}

TEST(oSUnit, ChoicesWithoutTwoDistinctUnitsConvertNothing)
{
    oSUnitChoice oNone;
    EXPECT_EQ(oNone.GetEffectiveUnit(), oGetNoUnit());
    EXPECT_EQ(Text(oGetNoUnit()->m_sName), "No unit");
    EXPECT_EQ(oConvertUnits(oNone, 12.5f), 12.5f);
    EXPECT_EQ(Text(oNone.GetEffectiveSymbol()), "");
    const oSUnit* pKm = Unit("Distance", "km");
    oSUnitChoice oSame(pKm, pKm);
    EXPECT_EQ(oConvertUnits(oSame, 3.0f), 3.0f);
    // With no second unit, the value unit is also the effective one; with both set, as in oBoth
    // below, the second wins.
    oSUnitChoice oValueOnly(pKm, nullptr);
    EXPECT_EQ(oConvertUnits(oValueOnly, 3.0f), 3.0f);
    EXPECT_EQ(oValueOnly.GetEffectiveUnit(), pKm);
    EXPECT_EQ(Text(oValueOnly.GetEffectiveName()), "kilometers");
    oSUnitChoice oBoth(Unit("Distance", "m"), pKm);
    EXPECT_EQ(Text(oBoth.GetEffectiveSymbol()), "km");
    // Both choices show km, yet they differ in value unit, so equality has to look at both
    // members.
    EXPECT_FALSE(oBoth == oSame);
    oBoth.Clear();
    EXPECT_TRUE(oBoth == oNone);
}

TEST(oSUnit, CompareUnits)
{
    const oSUnit* pDeg = Unit("Angle", "deg");
    const oSUnit* pRad = Unit("Angle", "rad");
    const oSUnit* pM = Unit("Distance", "m");
    // The results grade the match: 0 for the same unit, 1 for the same category, 2 for different
    // categories, 3 when a unit is missing.
    EXPECT_EQ(oCompareUnits(pDeg, pDeg), 0u);
    EXPECT_EQ(oCompareUnits(pDeg, pRad), 1u);
    EXPECT_EQ(oCompareUnits(pDeg, pM), 2u);
    EXPECT_EQ(oCompareUnits(oSUnitChoice(pDeg, nullptr)), 3u);
    EXPECT_EQ(oCompareUnits(oSUnitChoice(pDeg, pRad)), 1u);
    EXPECT_TRUE(oUnitsShareCategory(pDeg, pRad));
    EXPECT_FALSE(oUnitsShareCategory(pDeg, nullptr));
}

TEST(oSUnit, SharedLongNamesAreToldApartBySymbol)
{
    const oSUnit* pBase = Unit("Angular acceleration", "rad/s2");
    const oSUnit* pTurns = Unit("Angular acceleration", "r/s2");
    EXPECT_EQ(Text(pBase->m_sName), Text(pTurns->m_sName));
    EXPECT_NE(pBase, pTurns);
}

TEST(oSUnit, DefaultUnitsAndLocalCategories)
{
    oSUnitCategory oCategory("Test length");
    EXPECT_EQ(oCategory.GetDefaultUnit(), nullptr);
    {
        // The inner scope destroys both units while their category is still alive.
        oSUnit oBase(oCategory, "u", "");
        oSUnit oDouble(oCategory, "du", "double units", 2.0f);
        EXPECT_EQ(Text(oBase.m_sName), "u"); // an empty name takes the symbol
        EXPECT_EQ(oCategory.GetDefaultUnit(), &oBase);
        oCategory.SetDefaultUnit(&oDouble);
        EXPECT_EQ(oCategory.GetDefaultUnit(), &oDouble);
        EXPECT_EQ(oSUnitCategory::Find("Test length"), &oCategory);
    }
    // Destroyed units leave the category and stop being its default.
    EXPECT_EQ(oCategory.m_oUnits.GetCount(), 0u);
    EXPECT_EQ(oCategory.GetDefaultUnit(), nullptr);

    // This writes to the registered categories themselves, so the defaults stay changed for tests
    // that run later in the process.
    oSetDefaultDisplayUnits();
    EXPECT_EQ(oSUnitCategory::Find("Speed")->GetDefaultUnit(), Unit("Speed", "km/h"));
    EXPECT_EQ(oSUnitCategory::Find("Memory size")->GetDefaultUnit(), Unit("Memory size", "MB"));
    EXPECT_EQ(oSUnitCategory::Find("Weight")->GetDefaultUnit(), Unit("Weight", "kg"));
}

TEST(oSUnit, DestroyingACategoryEmptiesItsUnitLinks)
{
    // Allocated on the heap so that the category can die before its unit, the reverse of normal
    // scope order.
    auto* pCategory = new oSUnitCategory("Temporary");
    oSUnit oUnit(*pCategory, "t", "temp");
    pCategory->SetDefaultUnit(&oUnit);
    delete pCategory;
    // The unit outlives its category, so it must hold no link or pointer into the freed memory
    // when its own destructor runs.
    EXPECT_FALSE(oUnit.IsLinked());
    EXPECT_EQ(oUnit.m_pCategory, nullptr);
}
} // namespace
