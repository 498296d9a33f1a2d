#pragma once

#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oITMetaProperty.h"

// The accessor property of class C. The element index and the context word
// play no part.
//
// Reading always gives the caller an owned copy, except through the
// constant-reference getter of a read-only property, which hands out a
// reference to the value in place (valid while the object lives):
//   getter by value            copy typed with the value type
//   getter by const reference  copy made as the referenced value's run-time
//                              class (the value type's dynamic type)
// Writing calls the setter with the value the variant holds (a copy for a
// by-value setter); nothing happens on the read-only form or without a
// bound setter. Constraints are applied by SetValueConstrained, not here.
template<class C, class Getter, class Setter>
class oCTMetaProperty : public oITMetaProperty<Getter, Setter>
{
    using Base = oITMetaProperty<Getter, Setter>;

public:
    using typename Base::Result;
    using typename Base::Value;

    oCTMetaProperty(Getter a_pfnGetter, Setter a_pfnSetter) : Base(a_pfnGetter, a_pfnSetter) {}

    void GetValue(void* a_pObject, oCVariant& a_rOut, std::int32_t, std::int32_t) override
    {
        const C* pObject = static_cast<const C*>(a_pObject);
        // Called through a local copy: calls through the member itself draw
        // a false "may be used uninitialized" from the compiler.
        const Getter pfnGetter = this->m_pfnGetter;
        if constexpr (std::is_reference_v<Result>)
        {
            const Value& rValue = (pObject->*pfnGetter)();
            if constexpr (Base::ReadOnly)
                a_rOut.Set(const_cast<Value*>(&rValue), this->m_pValueType, false);
            else
                a_rOut.SetCopy(&rValue, this->m_pValueType->GetDynamicType(&rValue));
        }
        else
        {
            const Value oValue = (pObject->*pfnGetter)();
            a_rOut.SetCopy(&oValue, this->m_pValueType);
        }
    }

    void SetValue(void* a_pObject, const oCVariant& a_rIn, std::int32_t, std::int32_t) override
    {
        if constexpr (!Base::ReadOnly)
        {
            const Setter pfnSetter = this->m_pfnSetter;
            if (!pfnSetter)
                return;
            (static_cast<C*>(a_pObject)->*pfnSetter)(*static_cast<const Value*>(a_rIn.GetValue()));
        }
    }
};
