#include "Engine/Application/oDeviceChangeListeners.h"

#include "Kernel/Containers/oCTVector.h"

namespace
{
oCTVector<oSCallback>& DeviceChangeList()
{
    // Built on first use and never destroyed: registrations may come from
    // static objects in any order.
    static oCTVector<oSCallback>* s_pList = new oCTVector<oSCallback>();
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
    oCTVector<oSCallback>& rList = DeviceChangeList();
    const uint32_t uCount = rList.Count();
    // The count is read once; a listener that unregisters itself or another
    // shortens the list, so the index is checked again before each call.
    for (uint32_t i = 0; i < uCount && i < rList.Count(); ++i)
    {
        const oSCallback oEntry = rList[i];
        oEntry.Invoke(&oChange);
    }
}

void oClearDeviceChangeListeners()
{
    DeviceChangeList().Clear();
}

uint32_t oGetDeviceChangeListenerCount()
{
    return DeviceChangeList().Count();
}
