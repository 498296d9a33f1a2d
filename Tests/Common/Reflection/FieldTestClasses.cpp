/*
 * Registers the members of the classes used to test saving fields by id, and attaches the adapter
 * that handles such a field list as text. Whether a member is saved hangs on its SavedById flag,
 * which is cleared on some attributes and set on some properties to cover both cases. The ids come
 * from the header and form the link between a saved value and its member, so they must stay
 * distinct within a class and its base.
 */
#include "FieldTestClasses.h"

#include "Common/Reflection/oCMetaFieldsTextSerializationAccess.h"
#include "Common/Reflection/oCTMetaAdapterImpl.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oCFieldTestBase, oFieldTestIds::Base, oCNullClass, oEMetaRoute::None)
oMETA_CLASS_DEFINE_CONCRETE(oCFieldTestRecord, oFieldTestIds::Record, oCFieldTestBase, oEMetaRoute::None)
oMETA_CLASS_DEFINE_CONCRETE(oCFieldTestEmpty, oFieldTestIds::Empty, oCNullClass, oEMetaRoute::None)
oMETA_CLASS_DEFINE_CONCRETE(oCFieldTestOpaque, oFieldTestIds::Opaque, oCNullClass, oEMetaRoute::None)
oMETA_CLASS_DEFINE_CONCRETE(oCFieldTestPlaced, oFieldTestIds::Placed, oCNullClass, oEMetaRoute::None)

namespace
{
// Each call creates an adapter of its own and adds it without a name under the null aspect.
void oAddFieldListAdapter(oCMetaClass* a_pClass)
{
    a_pClass->AddAdapter(oCTMetaAdapterImpl<oITextSerializationAccess, oCMetaFieldsTextSerializationAccess>::Create(),
                         nullptr, 0, oSStringRef());
}
} // namespace

void oCFieldTestBase::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCFieldTestBase;
    oCreateMetaAttribute<unsigned int, C>(oFieldTestIds::BaseValue, "m_uBaseValue", oMETA_OFFSETOF(C, m_uBaseValue));
    oAddFieldListAdapter(a_pClass);
}

// The parameter has no name because the member functions find the class through C. No adapter is
// added here; in this family only the base class adds one.
void oCFieldTestRecord::RegisterMembers(oCMetaClass*)
{
    using C = oCFieldTestRecord;
    namespace Id = oFieldTestIds;
    oCreateMetaAttribute<float, C>(Id::Speed, "m_fSpeed", oMETA_OFFSETOF(C, m_fSpeed));
    oCreateMetaAttribute<int, C>(Id::Count, "m_iCount", oMETA_OFFSETOF(C, m_iCount));
    oCreateMetaAttribute<oCTString<char>, C>(Id::Name, "m_sName", oMETA_OFFSETOF(C, m_sName));
    // The 3 has to agree with the array bound of m_abFlags.
    oCreateNativeArrayMetaAttribute<bool, C>(Id::Flags, "m_abFlags", oMETA_OFFSETOF(C, m_abFlags), 3);
    oCreateMetaAttribute<unsigned long long, C>(Id::Big, "m_u64Big", oMETA_OFFSETOF(C, m_u64Big));
    oCreateMetaAttribute<oCTString<char16_t>, C>(Id::Title, "m_wsTitle", oMETA_OFFSETOF(C, m_wsTitle));
    oCreateMetaAttribute<oCColor, C>(Id::Tint, "m_oTint", oMETA_OFFSETOF(C, m_oTint));
    // Registered like its neighbours but with the flag cleared, so the member is known to
    // reflection and yet left out of the saved fields.
    oCreateMetaAttribute<float, C>(Id::Scratch, "m_fScratch", oMETA_OFFSETOF(C, m_fScratch))
        ->SetFlag(oEMetaItemFlag::SavedById, false);
    // Area is computed from m_fSpeed: a speed of 3 reads as 6, and setting 6 stores 3 again. Its
    // flag is not touched here, unlike that of the saved properties of oCFieldTestPlaced.
    oCreateMetaProperty<C>(Id::Area, "GetArea/SetArea", &C::GetArea, &C::SetArea);
    oCreateMetaAttribute<long long, C>(Id::Delta, "m_i64Delta", oMETA_OFFSETOF(C, m_i64Delta));
    oCreateMetaAttribute<bool, C>(Id::Mask, "m_bMask", oMETA_OFFSETOF(C, m_bMask));
    oCreateMetaAttribute<float, C>(Id::Ratio, "m_fRatio", oMETA_OFFSETOF(C, m_fRatio));
}

void oCFieldTestEmpty::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCFieldTestEmpty;
    // The only member has its flag cleared, which leaves the adapter with an empty list to work
    // on.
    oCreateMetaAttribute<float, C>(0, "m_fUnsaved", oMETA_OFFSETOF(C, m_fUnsaved))->SetFlag(oEMetaItemFlag::SavedById, false);
    oAddFieldListAdapter(a_pClass);
}

void oCFieldTestOpaque::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCFieldTestOpaque;
    // The flag is left alone, so this field counts as saved although its type cannot be written as
    // text.
    oCreateMetaAttribute<double, C>(0, "m_dValue", oMETA_OFFSETOF(C, m_dValue));
    oAddFieldListAdapter(a_pClass);
}

void oCFieldTestPlaced::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCFieldTestPlaced;
    namespace Id = oFieldTestIds;
    // Properties are marked as saved explicitly. SetPlace counts its calls, which shows whether a
    // load went through the setter.
    oCreateMetaProperty<C>(Id::Place, "GetPlace/SetPlace", &C::GetPlace, &C::SetPlace)
        ->SetFlag(oEMetaItemFlag::SavedById, true);
    // Marked as saved with a getter alone, so there is no setter through which a stored value
    // could be put back.
    oCreateMetaProperty<C>(Id::Height, "GetHeight", &C::GetHeight)->SetFlag(oEMetaItemFlag::SavedById, true);
    // Has both accessors but no flag set, as the counterpart to the two saved properties above.
    oCreateMetaProperty<C>(Id::Span, "GetSpan/SetSpan", &C::GetSpan, &C::SetSpan);
    oAddFieldListAdapter(a_pClass);
}
