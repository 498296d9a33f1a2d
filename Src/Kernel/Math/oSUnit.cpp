#include "Kernel/Math/oSUnit.h"


#include <cstring>

namespace
{
bool SameText(oSStringRef a_sA, oSStringRef a_sB)
{
    return a_sA.Length() == a_sB.Length() && std::memcmp(a_sA.GetText(), a_sB.GetText(), a_sA.Length()) == 0;
}
} // namespace

oSUnitCategory::oSUnitCategory(oSStringRef a_sName) : m_sName(a_sName)
{
}

oSUnitCategory::~oSUnitCategory()
{
    while (!m_oUnits.IsEmpty())
    {
        oSUnit* pUnit = oPopListNodeFront(m_oUnits);
        pUnit->m_pCategory = nullptr;
    }
    m_pDefaultUnit = nullptr;
}

const oSUnit* oSUnitCategory::GetBaseUnit() const
{
    return m_oUnits.IsEmpty() ? nullptr : m_oUnits.GetFirst();
}

const oSUnit* oSUnitCategory::GetDefaultUnit() const
{
    return m_pDefaultUnit ? m_pDefaultUnit : GetBaseUnit();
}

oSUnitCategory* oSUnitCategory::Find(oSStringRef a_sName)
{
    oCTNodeList<oSUnitCategory>* pList = GetGlobalList();
    if (!pList)
        return nullptr;
    for (oSUnitCategory* pCategory : *pList)
    {
        if (SameText(pCategory->m_sName, a_sName))
            return pCategory;
    }
    return nullptr;
}

oSUnit::oSUnit(oSUnitCategory& a_rCategory, oSStringRef a_sSymbol, oSStringRef a_sName, float a_fFactor,
               float a_fOffset)
    : m_sSymbol(a_sSymbol)
    , m_sName(a_sName.IsEmpty() ? a_sSymbol : a_sName)
    , m_pCategory(&a_rCategory)
    , m_fFactor(a_fFactor)
    , m_fOffset(a_fOffset)
{
    oPushListNodeBack(a_rCategory.m_oUnits, this);
}

oSUnit::~oSUnit()
{
    if (!m_pCategory)
        return;
    if (IsLinked())
        oUnlinkListNode(m_pCategory->m_oUnits, this);
    if (m_pCategory->m_pDefaultUnit == this)
        m_pCategory->m_pDefaultUnit = nullptr;
    m_pCategory = nullptr;
}

const oSUnit* oSUnit::Find(oSStringRef a_sCategory, oSStringRef a_sSymbol)
{
    const oSUnitCategory* pCategory = oSUnitCategory::Find(a_sCategory);
    if (!pCategory)
        return nullptr;
    for (const oSUnit* pUnit : pCategory->m_oUnits)
    {
        if (SameText(pUnit->m_sSymbol, a_sSymbol))
            return pUnit;
    }
    return nullptr;
}

uint32_t oCompareUnits(const oSUnit* a_pFirst, const oSUnit* a_pSecond)
{
    if (a_pFirst == a_pSecond)
        return 0;
    return oUnitsShareCategory(a_pFirst, a_pSecond) ? 1 : 2;
}

bool oUnitsShareCategory(const oSUnit* a_pFirst, const oSUnit* a_pSecond)
{
    return a_pFirst && a_pSecond && a_pFirst->m_pCategory && a_pFirst->m_pCategory == a_pSecond->m_pCategory;
}

uint32_t oCompareUnits(const oSUnitChoice& a_rChoice)
{
    if (!a_rChoice.m_pValueUnit || !a_rChoice.m_pDisplayUnit)
        return 3;
    return oCompareUnits(a_rChoice.m_pValueUnit, a_rChoice.m_pDisplayUnit);
}

const oSUnit* oSUnitChoice::GetEffectiveUnit() const
{
    if (m_pDisplayUnit)
        return m_pDisplayUnit;
    if (m_pValueUnit)
        return m_pValueUnit;
    return oGetNoUnit();
}

oSStringRef oSUnitChoice::GetEffectiveSymbol() const
{
    const oSUnit* pUnit = m_pDisplayUnit ? m_pDisplayUnit : m_pValueUnit;
    return pUnit ? pUnit->m_sSymbol : oSStringRef::GetEmpty();
}

oSStringRef oSUnitChoice::GetEffectiveName() const
{
    const oSUnit* pUnit = m_pDisplayUnit ? m_pDisplayUnit : m_pValueUnit;
    return pUnit ? pUnit->m_sName : oSStringRef::GetEmpty();
}

float oConvertUnits(const oSUnitChoice& a_rChoice, float a_fValue)
{
    const oSUnit* pValue = a_rChoice.m_pValueUnit;
    const oSUnit* pDisplay = a_rChoice.m_pDisplayUnit;
    if (!pValue || !pDisplay || pValue == pDisplay)
        return a_fValue;
    return (a_fValue - pDisplay->m_fOffset) * pValue->m_fFactor / pDisplay->m_fFactor + pValue->m_fOffset;
}
