/*
 * Puts an off-mesh link in a level and lets scripts open and close it. The constructor attaches
 * the embedded link component, GameStart sets the link from the stored switch, and script calls go
 * through the same SetOpen. Scripts change the link but not m_bOpenAtStart, so another GameStart
 * goes back to the stored state.
 */
#include "Engine/Navigation/Objects/oCBasicDetourOffMeshLinkGo.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Navigation/oCDetourOffMeshLink.h"

oMETA_CLASS_DEFINE_CONCRETE(oCBasicDetourOffMeshLinkGo, oCBasicDetourOffMeshLinkGo::ClassId, oCPosRotGo,
                            oEMetaRoute::Virtual)

void oCBasicDetourOffMeshLinkGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCBasicDetourOffMeshLinkGo;
    oSetMetaClassCategory(a_pClass, oGetDetourGoMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Basic detour offMesh Link"));
    a_pClass->SetVersion(1, 0);
    oCreateMetaAttribute<bool, C>(0xAF2A, "m_bOpenAtStart", oMETA_OFFSETOF(C, m_bOpenAtStart));
    oCreateMetaMethod<C, void>(OpenMethodId, "Sc_Open", &C::Sc_Open);
    oCreateMetaMethod<C, void>(CloseMethodId, "Sc_Close", &C::Sc_Close);
}

oCBasicDetourOffMeshLinkGo::oCBasicDetourOffMeshLinkGo()
{
    AddComponent(&m_oLinkCpt, oCString());
}

oCBasicDetourOffMeshLinkGo::~oCBasicDetourOffMeshLinkGo()
{
    // Members are destroyed before the base class's destructor runs, so the component has to leave
    // the object's list here.
    RemoveComponent(&m_oLinkCpt);
}

bool oCBasicDetourOffMeshLinkGo::Serialize(oISerializer& a_rSerializer)
{
    return oCPosRotGo::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oLinkCpt, nullptr) &&
           a_rSerializer.SerializeBool(&m_bOpenAtStart, nullptr);
}

void oCBasicDetourOffMeshLinkGo::GameStart()
{
    oCPosRotGo::GameStart();
    SetOpen(m_bOpenAtStart);
}

void oCBasicDetourOffMeshLinkGo::SetOpen(bool a_bOpen)
{
    // Without a link the request is dropped, not kept for later.
    if (oCDetourOffMeshLink* pLink = m_oLinkCpt.GetLink())
    {
        pLink->m_bOpen = a_bOpen;
        pLink->UpdateConnectionFlags();
    }
}

void oCBasicDetourOffMeshLinkGo::Sc_Open()
{
    SetOpen(true);
}

void oCBasicDetourOffMeshLinkGo::Sc_Close()
{
    SetOpen(false);
}
