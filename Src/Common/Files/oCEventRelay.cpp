#include "Common/Files/oCEventRelay.h"

#include "Kernel/Threads/oSCallbackVector.h"

oCEventRelay::~oCEventRelay()
{
    Disconnect();
}

void oCEventRelay::Connect(oCTVector<oSCallback>& a_rvSource)
{
    Disconnect();
    oSubscribeCallback(a_rvSource, this, &oCEventRelay::Relay);
    m_pvSource = &a_rvSource;
}

void oCEventRelay::Disconnect()
{
    if (!m_pvSource)
        return;
    oUnsubscribeCallback(*m_pvSource, this, &oCEventRelay::Relay);
    m_pvSource = nullptr;
}

void oCEventRelay::AddListener(void* a_pUserData, oFnCallback a_pfnFunction)
{
    oSubscribeCallback(m_vListeners, a_pUserData, a_pfnFunction);
}

bool oCEventRelay::RemoveListener(void* a_pUserData, oFnCallback a_pfnFunction)
{
    return oUnsubscribeCallback(m_vListeners, a_pUserData, a_pfnFunction);
}

intptr_t oCEventRelay::Relay(void* a_pRelay, void* a_pArgument)
{
    oCEventRelay* pRelay = static_cast<oCEventRelay*>(a_pRelay);
    oCallAll(pRelay->m_vListeners, a_pArgument);
    pRelay->OnRelayed(a_pArgument);
    return 0;
}
