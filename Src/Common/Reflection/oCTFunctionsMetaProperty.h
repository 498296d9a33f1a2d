#pragma once

#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIMetaProperty.h"
#include "Common/Reflection/oTMetaTypeOf.h"

// What a free accessor receives, built for each call.
struct oSMetaPropertyCallContext
{
    std::uint32_t m_uMemberId;
    std::int32_t m_iIndex;
    std::int32_t m_iContext;
};

// A property of class C bound to two free functions instead of member
// functions; each receives the call context (the property's identifier and
// the index and context word of the field operation). Either function may
// be null: HasGetter and IsWritable/HasSetter tell which are bound, and an
// operation without its function does nothing.
template<class C, class T>
class oCTFunctionsMetaProperty : public oIMetaProperty
{
public:
    using FnGetter = T (*)(const oSMetaPropertyCallContext*, C*);
    using FnSetter = void (*)(const oSMetaPropertyCallContext*, C*, T);

    oCTFunctionsMetaProperty(FnGetter a_pfnGetter, FnSetter a_pfnSetter) : m_pfnGetter(a_pfnGetter), m_pfnSetter(a_pfnSetter)
    {
        m_pValueType = oGetValueMetaType<T>();
    }

    void GetValue(void* a_pObject, oCVariant& a_rOut, std::int32_t a_iIndex, std::int32_t a_iContext) override
    {
        if (!m_pfnGetter)
            return;
        const oSMetaPropertyCallContext oContext = {GetId(), a_iIndex, a_iContext};
        const T oValue = m_pfnGetter(&oContext, static_cast<C*>(a_pObject));
        a_rOut.SetCopy(&oValue, m_pValueType);
    }

    void SetValue(void* a_pObject, const oCVariant& a_rIn, std::int32_t a_iIndex, std::int32_t a_iContext) override
    {
        if (!m_pfnSetter)
            return;
        const oSMetaPropertyCallContext oContext = {GetId(), a_iIndex, a_iContext};
        m_pfnSetter(&oContext, static_cast<C*>(a_pObject), *static_cast<const T*>(a_rIn.GetValue()));
    }

    bool IsWritable() const override { return m_pfnSetter != nullptr; }
    bool HasGetter() const override { return m_pfnGetter != nullptr; }
    bool HasSetter() const override { return m_pfnSetter != nullptr; }

    FnGetter m_pfnGetter;
    FnSetter m_pfnSetter;
};
