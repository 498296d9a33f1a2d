#pragma once

#include "Kernel/Containers/oCTReentrantList.h"

#include <cstdint>
#include <functional>

class IKBaseClass;

// The front end's link to the legacy world map: the map group that is loaded
// (it records itself when it loads and clears the record when it is
// released), the listeners told when a map is ready, and the two bytes the
// map's menu and browse screens read: the map-menu flag and the leave-map
// request. Main thread only.
class oCGameLayerMapLink
{
public:
    using Listener = std::function<void(int)>;
    using ClearCollection = void (*)(IKBaseClass*);

    // The map and the operation that clears its collection bit (null map:
    // none loaded; the operation is forgotten with it).
    void SetMap(IKBaseClass* a_pMap, ClearCollection a_pfnClearCollection);
    IKBaseClass* GetMap() const { return m_pMap; }

    // Adds a listener of the map-ready list and answers its handle (never 0,
    // never given twice, a Clear notwithstanding); removing an unknown handle
    // does nothing.
    int AddReadyListener(Listener a_fnListener);
    void RemoveReadyListener(int a_iHandle);
    std::size_t GetReadyListenerCount() const { return m_vListeners.Size(); }
    // Calls each listener with the value, in the order they were added,
    // through the kernel's re-entrant list: a listener may remove listeners
    // (not called then), add some (called from the next notice on) or clear
    // the link (the notice ends).
    void NotifyReady(int a_iValue);

    void SetMapMenuFlag(std::uint8_t a_u8Flag) { m_u8MapMenu = a_u8Flag; }
    std::uint8_t GetMapMenuFlag() const { return m_u8MapMenu; }
    void SetLeaveMapRequest(std::uint8_t a_u8Request) { m_u8LeaveMap = a_u8Request; }
    std::uint8_t GetLeaveMapRequest() const { return m_u8LeaveMap; }

    // The collection screen opened: the map's collection bit is cleared
    // (nothing without a map).
    void OnCollectionScreenOpened();

    // Back to the state of a new link: no map, no listeners, both bytes 0
    // (also from a listener during a notice).
    void Clear();

private:
    // Told apart by its handle alone.
    struct ListenerEntry
    {
        int m_iHandle = 0;
        Listener m_fnListener;
        bool operator==(const ListenerEntry& a_rOther) const { return m_iHandle == a_rOther.m_iHandle; }
    };
    IKBaseClass* m_pMap = nullptr;
    ClearCollection m_pfnClearCollection = nullptr;
    oCTReentrantList<ListenerEntry> m_vListeners;
    int m_iNextHandle = 1;
    std::uint8_t m_u8MapMenu = 0;
    std::uint8_t m_u8LeaveMap = 0;
};
