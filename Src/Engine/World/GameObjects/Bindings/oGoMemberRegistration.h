#pragma once

#include "Common/Reflection/oCTClampMetaConstraint.h"
#include "Common/Reflection/oCTMaxMetaConstraint.h"
#include "Common/Reflection/oCTMinMetaConstraint.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/World/GameObjects/Bindings/oGameObjectMemberTables.h"

#include <concepts>
#include <cstdint>
#include <type_traits>

// Member registrations of game-object classes driven by the rows of
// oGameObjectMemberTables.h: the code names the field's place or the
// accessors, the row gives the identifier, the label, the unit and the
// constraints.

// The class's row (by the meta class's name), or null. A class that is not
// in the tables is a registration fault: asserted.
const oSGoClassRow* oGetGoClassRowOf(oIMetaClass* a_pClass);

// The class-level part of a registration, in this order: the editor
// category and the edition record when the row gives them, the label, the
// flags, the version. Returns the row (null when the class has none; then
// nothing is set).
const oSGoClassRow* oRegisterGoClassIdentity(oCMetaClass* a_pClass);

// The row of a member of a_pRow's class; asserted to exist.
const oSGoMemberRow* oGetGoMemberRowOf(const oSGoClassRow* a_pRow, const char* a_szMember);

// What follows the creation of a member: its label (when the row sets one),
// its unit. Constraints are added by the typed helpers below.
void oApplyGoMemberSettings(oIMetaField* a_pField, const oSGoMemberRow& a_rRow);

// The row's constraints for a member of value type T (float or 32-bit
// unsigned; any other type holds none).
template<class T>
void oAddGoMemberConstraints(oIMetaField* a_pField, const oSGoMemberRow& a_rRow)
{
    if constexpr (std::same_as<T, float> || std::same_as<T, unsigned int>)
    {
        const T tMin = static_cast<T>(a_rRow.m_dMin);
        const T tMax = static_cast<T>(a_rRow.m_dMax);
        switch (a_rRow.m_eConstraint)
        {
        case oEGoMemberConstraint::None:
            break;
        case oEGoMemberConstraint::Clamp:
            oAddMetaConstraint<oCTClampMetaConstraint<T>>(a_pField, tMin, tMax);
            break;
        case oEGoMemberConstraint::Minimum:
            oAddMetaConstraint<oCTMinMetaConstraint<T>>(a_pField, tMin);
            break;
        case oEGoMemberConstraint::Maximum:
            oAddMetaConstraint<oCTMaxMetaConstraint<T>>(a_pField, tMax);
            break;
        case oEGoMemberConstraint::MinimumThenMaximum:
            oAddMetaConstraint<oCTMinMetaConstraint<T>>(a_pField, tMin);
            oAddMetaConstraint<oCTMaxMetaConstraint<T>>(a_pField, tMax);
            break;
        }
    }
}

// An attribute over the field of C at a_uOffset, registered from the row of
// a_szName (a name no row has registers under identifier 0, asserted).
template<class T, class C>
oCTMetaAttribute<T>* oAddGoTableAttribute(const oSGoClassRow* a_pClassRow, const char* a_szName,
                                          std::uint32_t a_uOffset)
{
    const oSGoMemberRow* pRow = oGetGoMemberRowOf(a_pClassRow, a_szName);
    oCTMetaAttribute<T>* pAttribute =
        oCreateMetaAttribute<T, C>(pRow ? pRow->m_uId : 0u, oSStringRef(a_szName, true, true), a_uOffset);
    if (pRow)
    {
        oApplyGoMemberSettings(pAttribute, *pRow);
        oAddGoMemberConstraints<T>(pAttribute, *pRow);
    }
    return pAttribute;
}

// A property of C over an accessor pair (or a getter alone when a_pfnSetter
// is omitted), registered from the row named a_szName.
template<class C, class Getter, class Setter>
auto* oAddGoTableProperty(const oSGoClassRow* a_pClassRow, const char* a_szName, Getter a_pfnGetter,
                          Setter a_pfnSetter)
{
    using Value = std::remove_cvref_t<std::invoke_result_t<Getter, const C&>>;
    const oSGoMemberRow* pRow = oGetGoMemberRowOf(a_pClassRow, a_szName);
    auto* pProperty = oCreateMetaProperty<C>(pRow ? pRow->m_uId : 0u, oSStringRef(a_szName, true, true),
                                             a_pfnGetter, a_pfnSetter);
    if (pRow)
    {
        oApplyGoMemberSettings(pProperty, *pRow);
        oAddGoMemberConstraints<Value>(pProperty, *pRow);
    }
    return pProperty;
}

template<class C, class Getter>
auto* oAddGoTableProperty(const oSGoClassRow* a_pClassRow, const char* a_szName, Getter a_pfnGetter)
{
    const oSGoMemberRow* pRow = oGetGoMemberRowOf(a_pClassRow, a_szName);
    auto* pProperty = oCreateMetaProperty<C>(pRow ? pRow->m_uId : 0u, oSStringRef(a_szName, true, true), a_pfnGetter);
    if (pRow)
        oApplyGoMemberSettings(pProperty, *pRow);
    return pProperty;
}
