#include "Common/Files/oCEventRelay.h"

#include "Kernel/Threads/oSCallbackVector.h"

oCEventRelay::~oCEventRelay()
{
    Disconnect();
}

void oCEventRelay::Connect(oSCallbackVector& a_rvSource)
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
    const uint32_t uCount = m_vListeners.m_aEntries.Count();
    oUnsubscribeCallback(m_vListeners, a_pUserData, a_pfnFunction);
    return m_vListeners.m_aEntries.Count() != uCount;
}

intptr_t oCEventRelay::Relay(void* a_pRelay, void* a_pArgument)
{
    oCEventRelay* pRelay = static_cast<oCEventRelay*>(a_pRelay);
    const oCLifeGuard oAlive(pRelay->m_oLife);
    // The listeners' vector goes with the relay.
    if (!oCallAllReentrant(pRelay->m_vListeners, a_pArgument) || !oAlive.IsAlive())
        return 1;
    pRelay->OnRelayed(a_pArgument);
    return oAlive.IsAlive() ? 0 : 1;
}
