#pragma once

#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIMetaAttribute.h"

#include <type_traits>

// The attribute of a data member of value type T. Reading refers to the
// member in place (oIMetaAttribute::GetValue); storing assigns the T a
// variant holds with T's own copy assignment, never through the value
// type's construct, copy or destruct. The element index and the context
// word play no part in a store. A T without usable assignment is left
// unchanged: such members are changed in place through GetValue.
template<class T>
class oCTMetaAttribute : public oIMetaAttribute
{
public:
    void SetValue(void* a_pObject, const oCVariant& a_rIn, std::int32_t, std::int32_t) override
    {
        if constexpr (std::is_copy_assignable_v<T>)
            *reinterpret_cast<T*>(static_cast<char*>(a_pObject) + m_uOffset) = *static_cast<const T*>(a_rIn.GetValue());
    }
};
