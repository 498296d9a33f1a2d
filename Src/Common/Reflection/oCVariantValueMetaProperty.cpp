/*
 * Copies whole variants in both directions through AssignCopy, so the target never refers to the
 * source's value; index and context are ignored.
 */
#include "Common/Reflection/oCVariantValueMetaProperty.h"

#include "Common/Reflection/oCVariant.h"

void oCVariantValueMetaProperty::GetValue(void* a_pObject, oCVariant& a_rOut, std::int32_t, std::int32_t)
{
    a_rOut.AssignCopy(*static_cast<const oCVariant*>(a_pObject));
}

void oCVariantValueMetaProperty::SetValue(void* a_pObject, const oCVariant& a_rIn, std::int32_t, std::int32_t)
{
    static_cast<oCVariant*>(a_pObject)->AssignCopy(a_rIn);
}
