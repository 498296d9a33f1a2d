#include "Engine/Application/oDeviceChangeListeners.h"

#include "Kernel/Containers/oCTReentrantList.h"

namespace
{
// Walked while the listeners unregister or register listeners.
oCTReentrantList<oSCallback>& DeviceChangeList()
{
    // Built on first use and never destroyed: registrations may come from
    // static objects in any order.
    static oCTReentrantList<oSCallback>* s_pList = new oCTReentrantList<oSCallback>();
    return *s_pList;
}

intptr_t DeviceChangeForward(void* a_pFunction, void* a_pArgument)
{
    const oSDeviceChange& rChange = *static_cast<const oSDeviceChange*>(a_pArgument);
    reinterpret_cast<oFnDeviceChange>(a_pFunction)(rChange.m_uEvent, rChange.m_iData);
    return 0;
}

oSCallback DeviceChangeFunctionEntry(oFnDeviceChange a_pfnFunction)
{
    oSCallback oEntry;
    oEntry.Set(reinterpret_cast<void*>(a_pfnFunction), &DeviceChangeForward);
    return oEntry;
}
} // namespace

void oRegisterDeviceChangeListener(void* a_pObject, oFnCallback a_pfnFunction, intptr_t a_iOffset)
{
    oSCallback oEntry;
    oEntry.Set(a_pObject, a_pfnFunction, a_iOffset);
    DeviceChangeList().Add(oEntry);
}

void oRegisterDeviceChangeFunction(oFnDeviceChange a_pfnFunction)
{
    DeviceChangeList().Add(DeviceChangeFunctionEntry(a_pfnFunction));
}

bool oUnregisterDeviceChangeListener(const oSCallback& a_rEntry)
{
    return DeviceChangeList().Remove(a_rEntry);
}

bool oUnregisterDeviceChangeFunction(oFnDeviceChange a_pfnFunction)
{
    return oUnregisterDeviceChangeListener(DeviceChangeFunctionEntry(a_pfnFunction));
}

void oBroadcastDeviceChange(uintptr_t a_uEvent, intptr_t a_iData)
{
    oSDeviceChange oChange{a_uEvent, a_iData};
    // The list is never destroyed (a Clear during the walk ends it), so the
    // walk's answer says nothing here.
    (void)DeviceChangeList().ForEach([&oChange](const oSCallback& a_rEntry) {
        // A copy: the entry is the listener's own, which it may unregister.
        const oSCallback oEntry = a_rEntry;
        oEntry.Invoke(&oChange);
    });
}

void oClearDeviceChangeListeners()
{
    oCTReentrantList<oSCallback>& rList = DeviceChangeList();
    // The storage goes too, unless a broadcast is walking the list.
    if (rList.IsWalking())
        rList.Clear();
    else
        rList = oCTReentrantList<oSCallback>();
}

uint32_t oGetDeviceChangeListenerCount()
{
    return DeviceChangeList().Size();
}
