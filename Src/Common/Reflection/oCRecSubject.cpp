#include "Common/Reflection/oCRecSubject.h"

#include "Common/Reflection/oIMetaAdapter.h"
#include "Common/Reflection/oIMetaAspect.h"
#include "Common/Reflection/oIMetaField.h"
#include "Common/Reflection/oIMetaType.h"
#include "Common/Reflection/oMetaMemberAdapters.h"

namespace
{
const oCTString<char>& oEmptyDisplayName()
{
    static const oCTString<char> s_sEmpty;
    return s_sEmpty;
}

// The display names from the root down to a_pSubject, each ancestor's
// followed by a_szSeparator. Walked without recursion: an editor's chain of
// subjects may be as deep as the data it shows.
void oAppendSubjectPath(oCRecSubject* a_pSubject, oCTString<char>& a_rOut, const char* a_szSeparator)
{
    oCTVector<oCRecSubject*> vpChain;
    for (oCRecSubject* p = a_pSubject; p; p = p->GetParent())
        vpChain.Add(p);
    for (std::uint32_t i = vpChain.Count(); i-- > 0;)
    {
        a_rOut.Append(vpChain[i]->GetDisplayName());
        if (i != 0)
            a_rOut.AppendCStr(a_szSeparator);
    }
}
} // namespace

oCRecSubject::oCRecSubject(const oCVariant& a_rValue, oIMetaAspect* a_pAspect, std::int32_t a_iContext,
                           oIMetaField* a_pMember, std::int32_t a_iIndex)
    : oCSubject(a_rValue, a_pAspect, a_iContext), m_pDisplayedMember(a_pMember), m_pAccessMember(a_pMember),
      m_iIndex(a_iIndex)
{
}

oCRecSubject::oCRecSubject(const oCRecSubject& a_rOther)
    : oCSubject(a_rOther), oCTHierarchyNode<oCRecSubject>(), m_pDisplayedMember(a_rOther.m_pDisplayedMember),
      m_pAccessMember(a_rOther.m_pAccessMember), m_iIndex(a_rOther.m_iIndex)
{
}

oCRecSubject& oCRecSubject::operator=(const oCRecSubject& a_rOther)
{
    oCSubject::operator=(a_rOther);
    m_pDisplayedMember = a_rOther.m_pDisplayedMember;
    m_pAccessMember = a_rOther.m_pAccessMember;
    m_iIndex = a_rOther.m_iIndex;
    return *this;
}

oCRecSubject::~oCRecSubject()
{
    // Leave no dangling link behind in the tree.
    if (m_pParent)
        oRemoveHierarchyChild(m_pParent, this);
    while (!m_oChildren.IsEmpty())
    {
        oCRecSubject* pChild = m_oChildren.GetFirst();
        oRemoveHierarchyChild(this, pChild);
    }
}

void* oCRecSubject::GetAccess(oIMetaClass* a_pInterface, bool a_bWithBases)
{
    if (m_pAccessMember)
    {
        if (oIMetaAdapter* pAdapter = oFindMemberAdapter(m_pAccessMember, a_pInterface->GetId()))
        {
            if (pAdapter->m_pAspect == m_pAspect)
                return pAdapter->GetAccess();
        }
    }
    return oCSubject::GetAccess(a_pInterface, a_bWithBases);
}

void oCRecSubject::AddChild(oCRecSubject* a_pChild)
{
    oAddHierarchyChild(this, a_pChild);
    if (a_pChild->m_pAccessMember)
        a_pChild->m_pAccessMember->GetValue(m_oValue.GetValue(), a_pChild->m_oValue, a_pChild->m_iIndex, m_iContext);
}

void oCRecSubject::GetValue(oCVariant& a_rOut)
{
    if (m_pAccessMember && m_pParent)
        m_pAccessMember->GetValue(m_pParent->m_oValue.GetValue(), a_rOut, m_iIndex, m_iContext);
    else
        a_rOut.Assign(m_oValue);
}

bool oCRecSubject::SetValue(const oCVariant& a_rIn)
{
    if (!a_rIn.HasValue() || !m_pAccessMember || !m_pParent || m_pAccessMember->HasFlag(oEMetaItemFlag::Native) ||
        !m_pAccessMember->IsWritable())
        return false;
    oCRecSubject* pParent = m_pParent;
    // The setter may destroy subjects, this one or the parent too: only a
    // parent that stands is read after it.
    const oCLifeGuard oParentAlive(pParent->m_oLife);
    m_pAccessMember->SetValueConstrained(pParent->m_oValue.GetValue(), a_rIn, m_iIndex, pParent->m_iContext);
    if (!oParentAlive.IsAlive())
        return true;
    // The nearest ancestor that holds an owned copy writes it back; its own
    // SetValue carries the change on up to the root, so the walk stops there
    // and every setter runs once.
    for (oCRecSubject* pAncestor = pParent; pAncestor->m_pParent && pAncestor->m_pAccessMember;
         pAncestor = pAncestor->m_pParent)
    {
        if (pAncestor->m_oValue.IsOwned())
        {
            pAncestor->SetValue(pAncestor->m_oValue);
            break;
        }
    }
    return true;
}

std::int32_t oCRecSubject::GetArraySize()
{
    // The member's size is read from the parent's value: a root subject has
    // none to read.
    if (!m_pDisplayedMember || !m_pParent || !m_pParent->m_oValue.HasValue())
        return -1;
    return m_pDisplayedMember->GetArraySize(m_pParent->m_oValue.GetValue());
}

const oCTString<char>& oCRecSubject::GetDisplayName()
{
    if (m_pDisplayedMember)
        return m_pDisplayedMember->GetDisplayName();
    if (m_oValue.HasValue() && m_oValue.GetType())
        return m_oValue.GetType()->GetDisplayName();
    return oEmptyDisplayName();
}

void oCRecSubject::AppendPath(oCTString<char>& a_rOut, const char* a_szSeparator)
{
    oAppendSubjectPath(this, a_rOut, a_szSeparator);
}

void oCRecSubject::FormatPath(oCTString<char>& a_rOut)
{
    a_rOut.AppendChar('{');
    oAppendSubjectPath(this, a_rOut, ".");
    a_rOut.AppendChar('}');
}

void oCRecSubject::FormatPath(oCTString<char16_t>& a_rOut)
{
    oCTString<char> sPath;
    FormatPath(sPath);
    a_rOut.AppendWidened(sPath);
}

oIMetaItemUserData* oCRecSubject::GetIconUserData()
{
    if (m_pAccessMember)
    {
        if (oIMetaItemUserData* pIcon = m_pAccessMember->FindUserData(oMetaIconUserDataKind))
            return pIcon;
        oIMetaType* pType = m_pAccessMember->GetValueType();
        return pType ? pType->GetIconUserData() : nullptr;
    }
    oIMetaType* pType = m_oValue.GetType();
    if (m_pAspect && (!pType || m_pAspect != pType->GetDefaultAspect()))
        return m_pAspect->FindUserData(oMetaIconUserDataKind);
    return pType ? pType->GetIconUserData() : nullptr;
}

const oSMetaValueSupplierPair& oCRecSubject::GetValueSupplierPair()
{
    for (oCRecSubject* pSubject = this; pSubject && pSubject->m_pAccessMember; pSubject = pSubject->m_pParent)
        if (!pSubject->m_pAccessMember->m_oValueSuppliers.IsEmpty())
            return pSubject->m_pAccessMember->m_oValueSuppliers;
    static const oSMetaValueSupplierPair s_oEmpty;
    return s_oEmpty;
}

void oCRecSubject::Reset(oIMetaField* a_pMember)
{
    m_oValue.Release();
    m_pAspect = nullptr;
    m_pDisplayedMember = a_pMember;
    m_pAccessMember = nullptr;
    m_iIndex = -1;
    m_iContext = 0;
}

void oCRecSubject::Init(const oCVariant& a_rValue, oIMetaAspect* a_pAspect, oIMetaField* a_pMember,
                        std::int32_t a_iIndex)
{
    m_oValue.Assign(a_rValue);
    m_pAspect = a_pAspect;
    if (!m_pAspect && m_oValue.GetType())
        m_pAspect = m_oValue.GetType()->GetDefaultAspect();
    m_pDisplayedMember = a_pMember;
    m_pAccessMember = a_pMember;
    m_iIndex = a_iIndex;
    m_iContext = 0;
}
