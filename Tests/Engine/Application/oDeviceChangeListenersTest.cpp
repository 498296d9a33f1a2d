#include "Engine/Application/oDeviceChangeListeners.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string g_sDeviceChangeLog;

struct oSDeviceChangeRecorder
{
    char m_cName;
    void OnChange(void* a_pChange)
    {
        const oSDeviceChange& rChange = *static_cast<oSDeviceChange*>(a_pChange);
        g_sDeviceChangeLog += m_cName;
        g_sDeviceChangeLog += std::to_string(rChange.m_uEvent) + ":" + std::to_string(rChange.m_iData) + " ";
    }
};

void DeviceChangeTestFunction(uintptr_t a_uEvent, intptr_t a_iData)
{
    g_sDeviceChangeLog += "f" + std::to_string(a_uEvent) + ":" + std::to_string(a_iData) + " ";
    // Registered during a broadcast: not called in it.
    oRegisterDeviceChangeFunction(&DeviceChangeTestFunction);
}

TEST(oDeviceChangeListeners, CalledInRegistrationOrder)
{
    oClearDeviceChangeListeners();
    g_sDeviceChangeLog.clear();
    oBroadcastDeviceChange(7, 1); // nobody listens: nothing happens
    EXPECT_EQ(g_sDeviceChangeLog, "");

    oSDeviceChangeRecorder oA{'a'}, oB{'b'};
    const oSCallback oEntryA = oSCallback::Bind<&oSDeviceChangeRecorder::OnChange>(&oA);
    const oSCallback oEntryB = oSCallback::Bind<&oSDeviceChangeRecorder::OnChange>(&oB);
    oRegisterDeviceChangeListener(oEntryA.m_pObject, oEntryA.m_pfnFunction);
    oRegisterDeviceChangeListener(oEntryB.m_pObject, oEntryB.m_pfnFunction);
    oRegisterDeviceChangeFunction(&DeviceChangeTestFunction);
    oBroadcastDeviceChange(0x8000, 3);
    EXPECT_EQ(g_sDeviceChangeLog, "a32768:3 b32768:3 f32768:3 ");
    EXPECT_EQ(oGetDeviceChangeListenerCount(), 4u);

    // Removing the first keeps the second first.
    EXPECT_TRUE(oUnregisterDeviceChangeListener(oEntryA));
    EXPECT_FALSE(oUnregisterDeviceChangeListener(oEntryA));
    EXPECT_TRUE(oUnregisterDeviceChangeFunction(&DeviceChangeTestFunction));
    EXPECT_TRUE(oUnregisterDeviceChangeFunction(&DeviceChangeTestFunction));
    g_sDeviceChangeLog.clear();
    oBroadcastDeviceChange(1, -1);
    EXPECT_EQ(g_sDeviceChangeLog, "b1:-1 ");
    oClearDeviceChangeListeners();
    EXPECT_EQ(oGetDeviceChangeListenerCount(), 0u);
}

} // namespace
