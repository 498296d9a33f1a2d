#include "Game/FrontEnd/oCGameLayerMapLink.h"

#include <utility>

void oCGameLayerMapLink::SetMap(IKBaseClass* a_pMap, ClearCollection a_pfnClearCollection)
{
    m_pMap = a_pMap;
    m_pfnClearCollection = a_pMap ? a_pfnClearCollection : nullptr;
}

int oCGameLayerMapLink::AddReadyListener(Listener a_fnListener)
{
    const int iHandle = m_iNextHandle++;
    if (m_iNextHandle <= 0)
        m_iNextHandle = 1;
    m_vListeners.Add(ListenerEntry{iHandle, std::move(a_fnListener)});
    return iHandle;
}

void oCGameLayerMapLink::RemoveReadyListener(int a_iHandle)
{
    m_vListeners.Remove(ListenerEntry{a_iHandle, nullptr});
}

void oCGameLayerMapLink::NotifyReady(int a_iValue)
{
    // The link lives as long as the program: the walk always ends true.
    // An entry removed while it runs is kept until the walk ends.
    (void)m_vListeners.ForEach([a_iValue](const ListenerEntry& a_rEntry) {
        if (a_rEntry.m_fnListener)
            a_rEntry.m_fnListener(a_iValue);
    });
}

void oCGameLayerMapLink::OnCollectionScreenOpened()
{
    if (m_pMap && m_pfnClearCollection)
        m_pfnClearCollection(m_pMap);
}

void oCGameLayerMapLink::Clear()
{
    // Field by field: a notice may be running on the list (it then calls
    // nobody more), and the handles go on from where they were, so a handle
    // kept from before never names a new listener.
    m_pMap = nullptr;
    m_pfnClearCollection = nullptr;
    m_vListeners.Clear();
    m_u8MapMenu = 0;
    m_u8LeaveMap = 0;
}
