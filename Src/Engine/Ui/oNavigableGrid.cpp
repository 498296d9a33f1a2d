/*
 * Links grid elements to their neighbours by name in one pass. Each element writes both directions
 * of its left and upper links, so right and down links appear when the later neighbour is reached.
 */
#include "Engine/Ui/oNavigableGrid.h"

#include "Engine/Ui/oCUINavigableDesc.h"

std::uint32_t oLinkNavigableGrid(const oCTVector<oCUINavigableDesc*>& a_rvElements, std::uint32_t a_uColumns)
{
    for (oCUINavigableDesc* pElement : a_rvElements)
    {
        pElement->m_sUp.Reset();
        pElement->m_sDown.Reset();
        pElement->m_sLeft.Reset();
        pElement->m_sRight.Reset();
    }
    std::uint32_t uColumn = 0;
    std::uint32_t uRows = 0;
    for (std::uint32_t j = 0; j < a_rvElements.Count(); ++j)
    {
        oCUINavigableDesc* pElement = a_rvElements[j];
        if (uColumn > 0)
        {
            oCUINavigableDesc* pLeft = a_rvElements[j - 1];
            pElement->m_sLeft = pLeft->m_sName;
            pLeft->m_sRight = pElement->m_sName;
        }
        // A row above exists only once a row is complete, so j >= a_uColumns.
        if (uRows > 0)
        {
            oCUINavigableDesc* pUp = a_rvElements[j - a_uColumns];
            pElement->m_sUp = pUp->m_sName;
            pUp->m_sDown = pElement->m_sName;
        }
        // With 5 elements and 3 columns, element 2 completes row 0; element 4 then links left to 3
        // and up to 1, and the result is 1.
        if (uColumn + 1 == a_uColumns)
        {
            ++uRows;
            uColumn = 0;
        }
        else
            ++uColumn;
    }
    return uRows;
}

std::uint32_t oLinkNavigableRow(const oCTVector<oCUINavigableDesc*>& a_rvElements)
{
    // The count as column number gives one complete row, or 0 for an empty list.
    return oLinkNavigableGrid(a_rvElements, a_rvElements.Count());
}
