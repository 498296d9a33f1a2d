/*
 * Defines the meta classes for the adapter and collection tests and fills in their members. Static
 * objects queue the creation functions during start-up, and several entries are deliberately
 * placed in an awkward order, so moving a definition can change what is tested. The registration
 * functions then attach attributes, properties and adapters. Each adapter answers with its own
 * number, which lets a test tell which one a lookup has found.
 */
#include "AccessTestClasses.h"

#include "Common/Reflection/oCTGoPtrMetaClass.h"
#include "Common/Reflection/oCTMetaAdapterImpl.h"
#include "Common/Reflection/oCTVectorMetaClass.h"
#include "Common/Reflection/oIMetaAspect.h"
#include "Common/Reflection/oMetaMemberAdapters.h"
#include "Common/Reflection/oMetaMemberRegistration.h"


// Queued before its element class: the buffer's element type is still
// unknown when it is created, and is read again when it is linked.
oMETA_COLLECTION_DEFINE(oCAccessTestLateElement)

oMETA_CLASS_DEFINE_ABSTRACT(oITestAccess, oAccessTestIds::Access, oCNullClass, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCAccessTestPart, oAccessTestIds::Part, oCNullClass, oEMetaRoute::None)
oMETA_CLASS_DEFINE_CONCRETE(oCAccessTestHost, oAccessTestIds::Host, oCNullClass, oEMetaRoute::None)
oMETA_CLASS_DEFINE_CONCRETE(oCAccessTestDerived, oAccessTestIds::Derived, oCAccessTestHost, oEMetaRoute::None)
oMETA_CLASS_DEFINE_CONCRETE(oCAccessTestLateElement, oAccessTestIds::LateElement, oCNullClass, oEMetaRoute::None)
oMETA_CLASS_DEFINE_ABSTRACT(oSTestGoPtrBase, oAccessTestIds::GoPtrBase, oCNullClass, oEMetaRoute::None)

oMETA_COLLECTION_DEFINE(oCMemberTestString)
oMETA_COLLECTION_DEFINE(oCTestRoot*)

// The vector queued before its buffer: creating the vector creates the
// buffer, and the buffer's own queue entry then finds it.
template class oCTBufferMetaClass<oCTBuffer<oSTestValue>>;
template class oCTVectorMetaClass<oCTVector<oSTestValue>>;
namespace
{
// Objects at namespace scope in one source file are initialised from top to bottom, so these two
// lines decide that the vector is queued first.
const oSMetaClassQueue s_oValueVectorEntry(&oCTVectorMetaClass<oCTVector<oSTestValue>>::CreateStaticMetaClass);
const oSMetaClassQueue s_oValueBufferEntry(&oCTBufferMetaClass<oCTBuffer<oSTestValue>>::CreateStaticMetaClass);
} // namespace

// The bodies live in this source file, so other files can link only against the pointer types
// instantiated below.
template<class T>
oIMetaClass* oCTestGoPtr<T>::GetStaticMetaClass()
{
    return oCTGoPtrMetaClass<oCTestGoPtr<T>>::GetStaticMetaClass();
}

template<class T>
std::uint8_t oCTestGoPtr<T>::PushStaticTypeKey(oSMetaTypeKey& a_rKey)
{
    return oCTGoPtrMetaClass<oCTestGoPtr<T>>::PushStaticTypeKey(a_rKey);
}

// Must stay below the member definitions: an explicit instantiation covers only members whose
// bodies have been seen by then.
template class oCTestGoPtr<oCTestRoot>;
template class oCTestGoPtr<oCAccessTestHost>;
oMETA_GOPTR_DEFINE(oCTestGoPtr<oCTestRoot>)
oMETA_GOPTR_DEFINE(oCTestGoPtr<oCAccessTestHost>)

void oCAccessTestPart::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCAccessTestPart;
    oCreateMetaAttribute<float, C>(0, "m_fWeight", oMETA_OFFSETOF(C, m_fWeight));
    // Kept in a static member so that tests can ask for this aspect; it must be set before the
    // second adapter below is added under it.
    s_pOtherAspect = oCBasicMetaAspect::Create();
    a_pClass->AddAspect(s_pOtherAspect, 0, "Other");
    a_pClass->AddAdapter(oCTMetaAdapterImpl<oITestAccess, oCTTestAccess<10>>::Create(), nullptr, 0, oSStringRef());
    a_pClass->AddAdapter(oCTMetaAdapterImpl<oITestAccess, oCTTestAccess<11>>::Create(), s_pOtherAspect, 0,
                         oSStringRef());
}

void oCAccessTestHost::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCAccessTestHost;
    namespace Id = oAccessTestIds;
    s_pAltAspect = oCBasicMetaAspect::Create();
    a_pClass->AddAspect(s_pAltAspect, 0, "Alt");
    // Adapters 1 and 2 share the null aspect and differ in that only the first has a name, while 3
    // sits alone under "Alt".
    a_pClass->AddAdapter(oCTMetaAdapterImpl<oITestAccess, oCTTestAccess<1>>::Create(), nullptr, 0, "First");
    a_pClass->AddAdapter(oCTMetaAdapterImpl<oITestAccess, oCTTestAccess<2>>::Create(), nullptr, 0, oSStringRef());
    a_pClass->AddAdapter(oCTMetaAdapterImpl<oITestAccess, oCTTestAccess<3>>::Create(), s_pAltAspect, 0,
                         oSStringRef());

    oIMetaAttribute* pValue = oCreateMetaAttribute<float, C>(Id::Value, "m_fValue", oMETA_OFFSETOF(C, m_fValue));
    // Hangs on the attribute and not on the class, so the answer 20 shows that a lookup went
    // through the member.
    oAttachMemberAdapter(pValue, oCTMetaAdapterImpl<oITestAccess, oCTTestAccess<20>>::Create(), nullptr);
    oCreateMetaAttribute<oCTVector<float>, C>(Id::Numbers, "m_vNumbers", oMETA_OFFSETOF(C, m_vNumbers));
    oCreateMetaAttribute<oCAccessTestPart, C>(Id::Part_, "m_oPart", oMETA_OFFSETOF(C, m_oPart));
    // The count is passed by hand and must match the array bound of m_abFlags.
    oCreateNativeArrayMetaAttribute<bool, C>(Id::Flags, "m_abFlags", oMETA_OFFSETOF(C, m_abFlags), 3);
    oCreateMetaProperty<C>(Id::Speed, "GetSpeed/SetSpeed", &C::GetSpeed, &C::SetSpeed);
    // SetCenter counts its writes and then runs an optional callback, so a test can see when a
    // write through the property happens.
    oCreateMetaProperty<C>(Id::Center, "GetCenter/SetCenter", &C::GetCenter, &C::SetCenter);
}
