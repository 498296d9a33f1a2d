#include "Common/Reflection/oCMetaClass.h"

#include "Common/Reflection/oIMetaAspect.h"
#include "Common/Reflection/oIMetaAttribute.h"
#include "Common/Reflection/oIMetaCall.h"
#include "Common/Reflection/oIMetaProperty.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Common/Reflection/oMetaCopyRefusal.h"
#include "Common/Reflection/oMetaTrap.h"

#include <cstring>

namespace
{
// One member given up by its class: a Static member is reset and left
// alive; any other is destroyed and freed, after its own Reset when the class
// is being reset (so that its user-data and constraint resets run).
template<class T>
void oReleaseMember(T* a_pMember, bool a_bResetEach)
{
    if (a_bResetEach || a_pMember->HasFlag(oEMetaItemFlag::Static))
        a_pMember->Reset();
    if (!a_pMember->HasFlag(oEMetaItemFlag::Static))
        oMetaDelete(a_pMember);
}

template<class T>
void oReleaseMembers(oCTVector<T*>& a_rMembers, bool a_bResetEach)
{
    for (std::uint32_t i = 0; i < a_rMembers.Count(); ++i)
        oReleaseMember(a_rMembers[i], a_bResetEach);
    a_rMembers.Clear();
}
} // namespace

oCMetaClass::oCMetaClass() = default;

oCMetaClass::~oCMetaClass()
{
    DestroyMembers(false);
}

void oCMetaClass::DestroyMembers(bool a_bResetEach)
{
    oClearTinyList<0>(m_pFields);
    oReleaseMembers(m_vpAttributes, a_bResetEach);
    oReleaseMembers(m_vpProperties, a_bResetEach);
    oReleaseMembers(m_vpMethods, a_bResetEach);
    oReleaseMembers(m_vpFunctions, a_bResetEach);
    while (!m_oAdapters.IsEmpty())
        oReleaseMember(oPopListNodeFront(m_oAdapters), a_bResetEach);
    oReleaseMembers(m_vpAspects, a_bResetEach);
}

void oCMetaClass::Reset()
{
    oCKindMetaClass::Reset();
    DestroyMembers(true);
}

void oCMetaClass::SetupDefaultAspect()
{
    SetFlag(oEMetaItemFlag::DefaultAspectReady, true);
    if (GetBase())
        return;
    const std::uint32_t uId = oNextAutoMemberId();
    oCBasicMetaAspect* pAspect = oCBasicMetaAspect::Create();
    AddAspect(pAspect, uId, "Default aspect");
    pAspect->m_bDefault = 1;
}

void oCMetaClass::SetSizeAlign(std::uint32_t a_uSize, std::uint32_t a_uAlign)
{
    m_oSizeAlign = {a_uSize, a_uAlign};
}

const oSMetaSizeAlign* oCMetaClass::GetSizeAlign()
{
    return &m_oSizeAlign;
}

oIMetaAspect* oCMetaClass::GetDefaultAspect()
{
    if (!GetBase())
        return m_vpAspects.Count() ? m_vpAspects[0] : nullptr;
    return oGetRootMetaClass(this)->GetDefaultAspect();
}

oIMetaAdapter* oCMetaClass::FindAdapter(oIMetaClass* a_pInterface, oIMetaAspect* a_pAspect, bool a_bWithBases)
{
    for (oIMetaAdapter* pAdapter : m_oAdapters)
        if (pAdapter->m_pAspect == a_pAspect && pAdapter->GetInterfaceMetaClass() == a_pInterface)
            return pAdapter;
    if (a_bWithBases && GetBase())
        return GetBase()->FindAdapter(a_pInterface, a_pAspect, true);
    return nullptr;
}

oIMetaField* oCMetaClass::GetFields()
{
    return m_pFields;
}

void oCMetaClass::CollectFields(oCTVector<oIMetaField*>& a_rFields, bool a_bWithBases)
{
    if (a_bWithBases && GetBase())
        GetBase()->CollectFields(a_rFields, true);
    const std::uint32_t uCount = m_vpAttributes.Count() + m_vpProperties.Count();
    if (uCount == 0)
        return;
    // The chain runs newest first: fill the new entries from the back.
    const std::uint32_t uStart = a_rFields.Count();
    a_rFields.SetCount(uStart + uCount);
    std::uint32_t uAt = uStart + uCount;
    for (oIMetaField* pField = m_pFields; pField && uAt > uStart; pField = pField->GetNextField())
        a_rFields[--uAt] = pField;
}

const oCTVector<oIMetaAttribute*>& oCMetaClass::GetAttributes()
{
    return m_vpAttributes;
}

const oCTVector<oIMetaProperty*>& oCMetaClass::GetProperties()
{
    return m_vpProperties;
}

const oCTVector<oIMetaMethod*>& oCMetaClass::GetMethods()
{
    return m_vpMethods;
}

void oCMetaClass::CollectMethods(oCTVector<oIMetaMethod*>& a_rMethods, bool a_bWithBases)
{
    if (a_bWithBases && GetBase())
        GetBase()->CollectMethods(a_rMethods, true);
    for (std::uint32_t i = 0; i < m_vpMethods.Count(); ++i)
        a_rMethods.Add(m_vpMethods[i]);
}

const oCTVector<oIMetaFunction*>& oCMetaClass::GetFunctions()
{
    return m_vpFunctions;
}

const oCTVector<oIMetaAspect*>& oCMetaClass::GetAspects()
{
    return m_vpAspects;
}

oCMetaAdapterList& oCMetaClass::GetAdapters()
{
    return m_oAdapters;
}

std::uint32_t oCMetaClass::GetVersion()
{
    return m_uVersion;
}

void* oCMetaClass::Construct(void* a_pStorage)
{
    if (!m_pfnConstruct)
        oMetaNotImplemented("construct of a meta class without a construct callback");
    return m_pfnConstruct(a_pStorage);
}

void oCMetaClass::CopyConstruct(void* a_pDestination, const void* a_pSource)
{
    // A reflected class without a copy callback is never copied: the
    // request is refused and the destination left as it is
    // (oMetaCopyRefusal.h). A specialised meta class that reaches here
    // without one is a programming error.
    if (!m_pfnCopyConstruct)
    {
        if (!oMetaCheckCopy(this))
            return;
        oMetaNotImplemented("copy of a meta class without a copy callback");
    }
    m_pfnCopyConstruct(a_pDestination, a_pSource);
}

void oCMetaClass::Destruct(void* a_pValue)
{
    if (m_pfnDestroy)
        m_pfnDestroy(a_pValue);
}

bool oCMetaClass::Equals(const void* a_pA, const void* a_pB)
{
    if (m_pfnEquals)
        return m_pfnEquals(a_pA, a_pB);
    return m_oSizeAlign.m_uSize == 0 || std::memcmp(a_pA, a_pB, m_oSizeAlign.m_uSize) == 0;
}

void oCMetaClass::RegisterMember(oIMetaMember* a_pMember, std::uint32_t a_uId, const oSStringRef& a_rName)
{
    a_pMember->SetOwner(this);
    if (a_uId != 0)
        a_pMember->SetId(a_uId);
    else if (a_pMember->GetId() == 0)
        a_pMember->SetId(oNextAutoMemberId());
    if (!a_rName.IsEmpty())
        a_pMember->SetName(a_rName);
    else if (a_pMember->GetName().IsEmpty())
        a_pMember->SetName("<unnamed meta member>");
}

void oCMetaClass::AddField(oIMetaField* a_pField)
{
    LinkField(a_pField, oSStringRef());
}

void oCMetaClass::LinkField(oIMetaField* a_pField, const oSStringRef& a_rName)
{
    RegisterMember(a_pField, 0, a_rName);
    oPushTinyNodeFront<0>(m_pFields, a_pField);
    a_pField->m_pAspect = GetDefaultAspect();
}

void oCMetaClass::AddAttribute(oIMetaAttribute* a_pAttribute, const oSStringRef& a_rName)
{
    LinkField(a_pAttribute, a_rName);
    m_vpAttributes.Add(a_pAttribute);
}

void oCMetaClass::AddProperty(oIMetaProperty* a_pProperty)
{
    AddField(a_pProperty);
    m_vpProperties.Add(a_pProperty);
}

void oCMetaClass::AddMethod(oIMetaMethod* a_pMethod)
{
    RegisterMember(a_pMethod, 0, oSStringRef());
    m_vpMethods.Add(a_pMethod);
}

void oCMetaClass::AddFunction(oIMetaFunction* a_pFunction)
{
    RegisterMember(a_pFunction, 0, oSStringRef());
    m_vpFunctions.Add(a_pFunction);
}

void oCMetaClass::AddAdapter(oIMetaAdapter* a_pAdapter, oIMetaAspect* a_pAspect, std::uint32_t a_uId,
                             const oSStringRef& a_rName)
{
    a_pAdapter->m_pAspect = a_pAspect ? a_pAspect : GetDefaultAspect();
    RegisterMember(a_pAdapter, a_uId, a_rName.IsEmpty() ? oSStringRef("<unnamed meta adapter>") : a_rName);
    oPushListNodeFront(m_oAdapters, a_pAdapter);
}

void oCMetaClass::AddAspect(oIMetaAspect* a_pAspect, std::uint32_t a_uId, const oSStringRef& a_rName)
{
    // An aspect added without a name keeps its own ("PosRot", "Angle").
    const bool bUnnamed = a_rName.IsEmpty() && a_pAspect->GetName().IsEmpty();
    RegisterMember(a_pAspect, a_uId, bUnnamed ? oSStringRef("<unnamed aspect>") : a_rName);
    m_vpAspects.Add(a_pAspect);
}
