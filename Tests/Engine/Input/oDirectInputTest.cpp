/*
 * Checks that the DirectInput hook is registered with its priority, makes a single object when
 * started and drops it when stopped.
 */
#include "Engine/Input/oDirectInput.h"

#include "Kernel/Threads/oSInitHook.h"

#include <gtest/gtest.h>

TEST(oDirectInput, TheHookMakesTheObjectRightAfterComAndReleasesIt)
{
    EXPECT_EQ(oDirectInputHookPriority, 29999u);
    bool bRegistered = false;
    for (const oSInitHook* pHook = oGetInitHookList().GetHooks().m_pFirst; pHook != oListEnd<oSInitHook>();
         pHook = pHook->m_pNext)
        bRegistered = bRegistered || (pHook->m_pfnHook == &oDirectInputHook && pHook->m_uPriority == 29999u);
    EXPECT_TRUE(bRegistered);

    // Nothing may have made the object yet, or the check after the start would prove nothing about
    // the hook.
    ASSERT_EQ(oGetDirectInput(), nullptr);
    oDirectInputHook(true);
    oSDirectInput* pObject = oGetDirectInput();
    ASSERT_NE(pObject, nullptr);
    EXPECT_EQ(pObject->m_uVersion, 0x0800u);
    EXPECT_EQ(pObject->m_uDeviceCount, 0u);
    oDirectInputHook(true); // started twice: still the one object
    EXPECT_EQ(oGetDirectInput(), pObject);
    oDirectInputHook(false);
    EXPECT_EQ(oGetDirectInput(), nullptr);
}
