#include "Engine/Animation/oCGoCptAnimDic.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/World/GameObjects/Bindings/oGoMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGoCptAnimDic, oCGoCptAnimDic::ClassId, oCGoComponent, oEMetaRoute::Virtual)

void oCGoCptAnimDic::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCGoCptAnimDic;
    const oSGoClassRow* pRow = oRegisterGoClassIdentity(a_pClass);
    oAddGoTableAttribute<oCAnimDictionnary, C>(pRow, "m_oAnimDic", oMETA_OFFSETOF(C, m_oAnimDic));
}

bool oCGoCptAnimDic::Serialize(oISerializer& a_rSerializer)
{
    return oCGoComponent::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oAnimDic, nullptr);
}

void oCGoCptAnimDic::AddEntry(const oCString& a_rsText)
{
    m_oAnimDic.AddEntry(a_rsText);
}
