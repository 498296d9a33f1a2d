#include "Common/Reflection/oCSubject.h"

#include "Common/Reflection/oIMetaAdapter.h"
#include "Common/Reflection/oIMetaType.h"

oCSubject::oCSubject(const oCVariant& a_rValue, oIMetaAspect* a_pAspect, std::int32_t a_iContext)
    : m_oValue(a_rValue), m_pAspect(a_pAspect), m_iContext(a_iContext)
{
    if (!m_pAspect && m_oValue.GetType())
        m_pAspect = m_oValue.GetType()->GetDefaultAspect();
}

oCSubject::oCSubject(const oCSubject& a_rOther)
    : oCTNodeListNode<oCSubject>(), m_oValue(a_rOther.m_oValue), m_pAspect(a_rOther.m_pAspect),
      m_iContext(a_rOther.m_iContext)
{
}

oCSubject& oCSubject::operator=(const oCSubject& a_rOther)
{
    m_oValue.Assign(a_rOther.m_oValue);
    m_pAspect = a_rOther.m_pAspect;
    m_iContext = a_rOther.m_iContext;
    return *this;
}

void* oCSubject::GetAccess(oIMetaClass* a_pInterface, bool a_bWithBases)
{
    if (!m_oValue.HasValue() || !m_oValue.GetType())
        return nullptr;
    oIMetaAdapter* pAdapter = m_oValue.GetType()->FindAdapter(a_pInterface, m_pAspect, a_bWithBases);
    return pAdapter ? pAdapter->GetAccess() : nullptr;
}
