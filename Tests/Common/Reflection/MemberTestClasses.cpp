/*
 * Defines the meta classes of the member tests and gives two of them, the shape and the owner,
 * their members. The shape's registration depends on order: one attribute is created before any
 * category is open, then the categories Shape, Accessors and Script are opened in turn, each ahead
 * of the members meant for it. The create calls name their class through the template argument, so
 * the class pointer passed in serves only to set the label.
 */
#include "MemberTestClasses.h"

#include "Common/Reflection/oCTClampMetaConstraint.h"
#include "Common/Reflection/oCTMinMetaConstraint.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <cstddef>

// The last argument follows the class: the two with a virtual GetMetaClass take the Virtual route,
// the others None. The third names the base, which is oCNullClass for a root.
oMETA_CLASS_DEFINE_CONCRETE(oCMemberTestShape, oMemberTestIds::Shape, oCNullClass, oEMetaRoute::None)
oMETA_CLASS_DEFINE_CONCRETE(oCMemberTestBase, oMemberTestIds::Base, oCNullClass, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCMemberTestDerived, oMemberTestIds::Derived, oCMemberTestBase, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCMemberTestString, oMemberTestIds::String, oCNullClass, oEMetaRoute::None)
oMETA_CLASS_DEFINE_CONCRETE(oSMemberTestVec3, oMemberTestIds::Vec3, oCNullClass, oEMetaRoute::None)
oMETA_CLASS_DEFINE_CONCRETE(oCMemberTestOwner, oMemberTestIds::Owner, oCNullClass, oEMetaRoute::None)

oCMemberTestString oCMemberTestShape::_Ui_MakeTitle(const char* a_szPrefix, oCTypedPtr a_oTarget, float a_fScale)
{
    oCMemberTestString sTitle(a_szPrefix);
    // A target whose m_pMetaClass is null contributes the word none, so GetName is not called
    // through a null pointer. Prefix "T:" with such a target gives "T:none" before the scale is
    // appended.
    sTitle.Append(a_oTarget.m_pMetaClass ? a_oTarget.m_pMetaClass->GetName() : oCTString<char>("none"));
    sTitle.AppendFloat(a_fScale);
    return sTitle;
}

void oCMemberTestShape::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCMemberTestShape;
    namespace Id = oMemberTestIds;
    a_pClass->SetLabel("Member test shape");

    // Declared before any category.
    oAddMetaConstraint<oCTMinMetaConstraint<float>>(
        oCreateMetaAttribute<float, C>(Id::Radius, "m_fRadius", oMETA_OFFSETOF(C, m_fRadius)), 0.0f);

    oOpenMetaCategory("Shape");
    oAddMetaConstraint<oCTClampMetaConstraint<unsigned int>>(
        oCreateMetaAttribute<unsigned int, C>(Id::Count, "m_uCount", oMETA_OFFSETOF(C, m_uCount)), 1u, 8u);
    oCreateMetaAttribute<oCMemberTestString, C>(Id::Name, "m_sName", oMETA_OFFSETOF(C, m_sName))->SetLabel("Display name");
    oCreateMetaAttribute<oSMemberTestVec3, C>(Id::Position, "m_v3Position", oMETA_OFFSETOF(C, m_v3Position));
    oCreateNativeArrayMetaAttribute<bool, C>(Id::Flags, "m_abFlags", oMETA_OFFSETOF(C, m_abFlags));
    oCreateMetaAttribute<oCVariant, C>(Id::Any, "m_oAny", oMETA_OFFSETOF(C, m_oAny));
    // This float is reachable twice: here directly, with id 0, and below through GetSpeed and
    // UiSetSpeed, where a write also counts a setter call.
    oCreateMetaAttribute<float, C>(0, "m_fSpeed", oMETA_OFFSETOF(C, m_fSpeed))->SetFlag(oEMetaItemFlag::SavedById, false);

    oOpenMetaCategory("Accessors");
    // UiSetSpeed stores whatever it is given, so the lower bound 0 holds only for writes that
    // apply the constraint.
    oAddMetaConstraint<oCTMinMetaConstraint<float>>(
        oCreateMetaProperty<C>(Id::Speed, "GetSpeed/UiSetSpeed", &C::GetSpeed, &C::UiSetSpeed), 0.0f);
    oCreateMetaProperty<C>(Id::Center, "GetCenter/SetCenter", &C::GetCenter, &C::SetCenter);
    oCreateMetaProperty<C>(Id::Title, "GetTitle/SetTitle", &C::GetTitle, &C::SetTitle);
    oCreateMetaProperty<C>(Id::Area, "GetArea", &C::GetArea);
    oCreateMetaProperty<C>(Id::NameRef, "GetNameRef", &C::GetNameRef);
    // The count 4 has to match the length of m_abSlots, because GetSlot and SetSlot index the
    // array directly. Valid indices are 0 to 3.
    oCreateIndexedMetaProperty<C>(Id::Slots, "GetSlot/SetSlot", 4, &C::GetSlot, &C::SetSlot);
    oCreateMetaProperty<C>(Id::Tag, "GetTag/SetTag", &C::GetTag, &C::SetTag);
    // The accessor types are spelled out because a null setter has no type to deduce them from.
    oCreateMetaProperty<C, unsigned int (C::*)() const, void (C::*)(unsigned int)>(Id::NoSetter, "GetTag/UiSetNothing",
                                                                                 &C::GetTag, nullptr);

    oOpenMetaCategory("Script");
    oCreateMetaMethod<C, void>(0, "Sc_Reset", &C::Sc_Reset);
    oCreateMetaMethod<const C, bool>(0, "IsBig", &C::IsBig);
    oCreateMetaMethod<C, void, float>(0, "Sc_Grow", &C::Sc_Grow, "By");
    oCreateMetaMethod<C, int, int, int>(0, "Sum", &C::Sum, "A", "B");
    oCreateMetaMethod<C, float, int, float, unsigned int, bool>(0, "Combine", &C::Combine, "A", "B", "C", "Negate");
    oCreateMetaMethod<const C, const oSMemberTestVec3&>(0, "GetPosition", &C::GetPosition);
    oCreateMetaMethod<C, void, const oSMemberTestVec3&>(0, "MoveTo", &C::MoveTo, "Position")
        ->GetArgument(0)
        .SetLabel("Where the shape goes");
    oCreateMetaMethod<C, oCTypedPtr>(0, "GetSelf", &C::GetSelf);
    oCreateMetaMethod<const C, const char*>(0, "GetKindText", &C::GetKindText);
    // Two names are given for three parameters, so the scale is registered without one.
    oCreateMetaMethod<C, oCMemberTestString, const char*, oCTypedPtr, float>(0, "_Ui_MakeTitle", &C::_Ui_MakeTitle,
                                                                         "Prefix", "Target");
}

void oCMemberTestOwner::RegisterMembers(oCMetaClass*)
{
    using C = oCMemberTestOwner;
    // Both accessors are typed as the base, so the derived class of the child shows only through
    // its virtual GetMetaClass.
    oCreateMetaProperty<C>(0, "GetChild/SetChild", &C::GetChild, &C::SetChild);
}
