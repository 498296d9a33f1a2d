#include "Game/FrontEnd/oCGameLayerMapLink.h"

#include <algorithm>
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
    m_vListeners.push_back({iHandle, std::move(a_fnListener)});
    return iHandle;
}

void oCGameLayerMapLink::RemoveReadyListener(int a_iHandle)
{
    m_vListeners.erase(std::remove_if(m_vListeners.begin(), m_vListeners.end(),
                                      [a_iHandle](const ListenerEntry& a_r) { return a_r.m_iHandle == a_iHandle; }),
                       m_vListeners.end());
}

void oCGameLayerMapLink::NotifyReady(int a_iValue)
{
    // Handles of the listeners at the start: each is looked up again before
    // its call, so a listener removed by an earlier one is not called and
    // the list may change under the walk.
    std::vector<int> viHandles;
    viHandles.reserve(m_vListeners.size());
    for (const ListenerEntry& rEntry : m_vListeners)
        viHandles.push_back(rEntry.m_iHandle);
    for (const int iHandle : viHandles)
    {
        const auto it = std::find_if(m_vListeners.begin(), m_vListeners.end(),
                                     [iHandle](const ListenerEntry& a_r) { return a_r.m_iHandle == iHandle; });
        if (it == m_vListeners.end() || !it->m_fnListener)
            continue;
        // A copy: the listener may remove itself while it runs.
        const Listener fnListener = it->m_fnListener;
        fnListener(a_iValue);
    }
}

void oCGameLayerMapLink::OnCollectionScreenOpened()
{
    if (m_pMap && m_pfnClearCollection)
        m_pfnClearCollection(m_pMap);
}

void oCGameLayerMapLink::Clear()
{
    *this = oCGameLayerMapLink();
}
