#pragma once

#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oITMetaProperty.h"

// A property over a fixed number of elements of class C, each read by a
// getter and written by a setter that take the element index (the setter
// takes the value first). The count is the same for every object. The
// index is handed to the accessors unchanged and unchecked; callers keep it
// below GetArraySize (-1 is not an element here). Reads give owned copies.
template<class C, class Getter, class Setter>
class oCTIndexedMetaProperty : public oITMetaProperty<Getter, Setter>
{
    using Base = oITMetaProperty<Getter, Setter>;

public:
    using typename Base::Value;

    oCTIndexedMetaProperty(std::uint32_t a_uCount, Getter a_pfnGetter, Setter a_pfnSetter)
        : Base(a_pfnGetter, a_pfnSetter), m_uCount(a_uCount)
    {
    }

    bool IsArray() const override { return true; }
    std::int32_t GetArraySize(const void*) const override { return static_cast<std::int32_t>(m_uCount); }

    void GetValue(void* a_pObject, oCVariant& a_rOut, std::int32_t a_iIndex, std::int32_t) override
    {
        const C* pObject = static_cast<const C*>(a_pObject);
        const Getter pfnGetter = this->m_pfnGetter;
        const Value oValue = (pObject->*pfnGetter)(static_cast<unsigned int>(a_iIndex));
        a_rOut.SetCopy(&oValue, this->m_pValueType);
    }

    void SetValue(void* a_pObject, const oCVariant& a_rIn, std::int32_t a_iIndex, std::int32_t) override
    {
        const Setter pfnSetter = this->m_pfnSetter;
        if (!pfnSetter)
            return;
        (static_cast<C*>(a_pObject)->*pfnSetter)(*static_cast<const Value*>(a_rIn.GetValue()),
                                                         static_cast<unsigned int>(a_iIndex));
    }

    std::uint32_t m_uCount;
};
