/*
 * Sets a field's unit pair, clearing the display unit first so that the early return leaves no
 * earlier one behind.
 */
#include "Common/Reflection/oMetaFieldUnit.h"

#include "Kernel/Math/oSUnit.h"

void oSetMetaFieldUnit(oIMetaField* a_pField, const oSUnit* a_pUnit)
{
    a_pField->m_pUnit = a_pUnit;
    a_pField->m_pDisplayUnit = nullptr;
    if (!a_pUnit || !a_pUnit->m_pCategory)
        return;
    const oSUnit* pShown = a_pUnit->m_pCategory->GetDefaultUnit();
    if (pShown != a_pUnit)
        a_pField->m_pDisplayUnit = pShown;
}
