/*
 * Checks which display unit oSetMetaFieldUnit gives a field, depending on the unit its category
 * shows at the time of the call. The category's default unit is shared state, so each case changes
 * it through a scope object that puts the earlier unit back.
 */
#include "MemberTestClasses.h"

#include "Kernel/Math/oSUnit.h"
#include "Common/Reflection/oIMetaAttribute.h"
#include "Common/Reflection/oMetaFieldUnit.h"

#include <gtest/gtest.h>

namespace
{
// Selects a category's display unit for one test and restores it after.
struct oSDisplayUnitScope
{
    // The earlier unit is read in the initialiser list, before the body replaces it; read later,
    // the destructor would restore the test's own choice. The category is dereferenced here and
    // must not be null.
    oSDisplayUnitScope(oSUnitCategory* a_pCategory, const oSUnit* a_pShown)
        : m_pCategory(a_pCategory), m_pBefore(a_pCategory->m_pDefaultUnit)
    {
        a_pCategory->SetDefaultUnit(a_pShown);
    }
    ~oSDisplayUnitScope() { m_pCategory->SetDefaultUnit(m_pBefore); }
    oSUnitCategory* m_pCategory;
    const oSUnit* m_pBefore;
};
} // namespace

TEST(oMetaFieldUnit, DisplayUnitIsSetOnlyWhenTheCategoryShowsAnotherUnit)
{
    const oSUnit* pMeters = oSUnit::Find("Distance", "m");
    const oSUnit* pKilometers = oSUnit::Find("Distance", "km");
    ASSERT_NE(pMeters, nullptr);
    ASSERT_NE(pKilometers, nullptr);
    oIMetaField* pRadius = oCMemberTestShape::GetStaticMetaClass()->FindAttributeById(oMemberTestIds::Radius, false);
    {
        // The field's unit and the shown unit are both metres, so there is nothing to convert and
        // the display unit stays null.
        const oSDisplayUnitScope oShowMeters(pMeters->m_pCategory, pMeters);
        oSetMetaFieldUnit(pRadius, pMeters);
        EXPECT_EQ(pRadius->m_pUnit, pMeters);
        EXPECT_EQ(pRadius->m_pDisplayUnit, nullptr);
    }
    {
        const oSDisplayUnitScope oShowKilometers(pMeters->m_pCategory, pKilometers);
        oSetMetaFieldUnit(pRadius, pMeters);
        EXPECT_EQ(pRadius->m_pUnit, pMeters);
        EXPECT_EQ(pRadius->m_pDisplayUnit, pKilometers);
    }
    {
        // Without a selected display unit the category shows its base unit.
        const oSDisplayUnitScope oShowBase(pMeters->m_pCategory, nullptr);
        // The roles are swapped here: the field is stored in kilometres and the base unit is
        // metres, so the two differ and metres become the display unit.
        oSetMetaFieldUnit(pRadius, pKilometers);
        EXPECT_EQ(pRadius->m_pDisplayUnit, pMeters);
    }
    // A null unit clears both pointers. The field comes from the class's static description, so
    // this also keeps the test's units from staying on it.
    oSetMetaFieldUnit(pRadius, nullptr);
    EXPECT_EQ(pRadius->m_pUnit, nullptr);
    EXPECT_EQ(pRadius->m_pDisplayUnit, nullptr);
}
