/*
 * Expands an inline array into separate subjects, one for each element.
 */
#include "Common/Reflection/oINativeArrayMetaAttribute.h"

#include "Common/Reflection/oCRecSubject.h"

#include <new>

void oINativeArrayMetaAttribute::AppendSubjects(void* a_pObject, oCTVector<oCRecSubject>& a_rSubjects)
{
    for (std::uint32_t i = 0; i < m_uCount; ++i)
    {
        const std::int32_t iElement = static_cast<std::int32_t>(i);
        const oCVariant oValue(GetElementAddress(a_pObject, iElement), m_pValueType);
        // Built directly in the slot InsertOne opens at the end, which keeps element order.
        new (a_rSubjects.InsertOne(a_rSubjects.Count()))
            oCRecSubject(oValue, m_pValueType->GetDefaultAspect(), 0, this, iElement);
    }
}
