#pragma once

#include "Common/Reflection/oCNullClass.h"
#include "Common/Reflection/oIMetaProperty.h"
#include "Common/Reflection/oTMetaTypeOf.h"

#include <type_traits>

// The parameter of the null setter type. A property declared with the
// setter type oFnNullSetter is read-only.
struct oCNullSetterParam
{
};
using oFnNullSetter = void (oCNullClass::*)(oCNullSetterParam);

// What a getter returns: a constant member function of the accessors' class
// A, without argument (or, for indexed properties, with the element index).
template<class F>
struct oTMetaGetterTraits;

template<class A, class R>
struct oTMetaGetterTraits<R (A::*)() const>
{
    using Result = R;
};

template<class A, class R>
struct oTMetaGetterTraits<R (A::*)(unsigned int) const>
{
    using Result = R;
};

// Whether a setter type is the null setter of the read-only form.
template<class F>
struct oTMetaSetterTraits
{
    static constexpr bool ReadOnly = false;
};

template<>
struct oTMetaSetterTraits<oFnNullSetter>
{
    static constexpr bool ReadOnly = true;
};

// A property bound to a getter and a setter of the accessors' class, which
// may be a base of the reflected class. The value type is the getter's
// result without reference and const (a pointer result is typed with its
// pointer meta type), set when the property is built; build properties only
// once every meta class exists (member registration).
//
// IsWritable: whether a setter is bound (always false for the read-only
// form); HasGetter: true; HasSetter: false only for the read-only form.
template<class Getter, class Setter>
class oITMetaProperty : public oIMetaProperty
{
public:
    using Result = typename oTMetaGetterTraits<Getter>::Result;
    using Value = std::remove_cvref_t<Result>;
    static constexpr bool ReadOnly = oTMetaSetterTraits<Setter>::ReadOnly;

    oITMetaProperty(Getter a_pfnGetter, Setter a_pfnSetter) : m_pfnGetter(a_pfnGetter), m_pfnSetter(a_pfnSetter)
    {
        m_pValueType = oGetValueMetaType<Value>();
    }

    bool IsWritable() const override
    {
        if constexpr (ReadOnly)
            return false;
        else
            return m_pfnSetter != nullptr;
    }
    bool HasGetter() const override { return true; }
    bool HasSetter() const override { return !ReadOnly; }

    Getter m_pfnGetter;
    Setter m_pfnSetter;
};
