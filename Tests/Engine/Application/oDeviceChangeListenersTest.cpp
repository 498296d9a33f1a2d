/*
 * Checks a global list of device change listeners through a shared log string: each listener
 * appends its own mark when a broadcast reaches it, and the tests compare the whole log with the
 * text expected. The first test covers order, duplicates and removal, the second a listener that
 * alters the list while it is being told. List and log outlive a test, and the entries hold
 * pointers to objects on a test's stack, so both are emptied before use and the list again at the
 * end.
 */
#include "Engine/Application/oDeviceChangeListeners.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

namespace
{
std::string g_sDeviceChangeLog;

struct oSDeviceChangeRecorder
{
    char m_cName;
    void OnChange(void* a_pChange)
    {
        // The cast relies on the broadcast passing the address of an oSDeviceChange as the untyped
        // argument.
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
    // Four entries: a, b, the function, and the second entry the function added for itself while
    // it was told. The list accepts duplicates.
    EXPECT_EQ(oGetDeviceChangeListenerCount(), 4u);

    // Removing the first keeps the second first.
    EXPECT_TRUE(oUnregisterDeviceChangeListener(oEntryA));
    EXPECT_FALSE(oUnregisterDeviceChangeListener(oEntryA));
    // One call removes one entry, so the function registered twice has to be unregistered twice,
    // and both calls succeed.
    EXPECT_TRUE(oUnregisterDeviceChangeFunction(&DeviceChangeTestFunction));
    EXPECT_TRUE(oUnregisterDeviceChangeFunction(&DeviceChangeTestFunction));
    g_sDeviceChangeLog.clear();
    oBroadcastDeviceChange(1, -1);
    EXPECT_EQ(g_sDeviceChangeLog, "b1:-1 ");
    oClearDeviceChangeListeners();
    EXPECT_EQ(oGetDeviceChangeListenerCount(), 0u);
}

// Three listeners; the first one told acts on the list: a listener
// unregistered before its turn is not told, none other misses its turn, and
// one registered meanwhile (also one unregistered and registered again, a
// new entry) waits for the next broadcast; a Clear ends the broadcast.
TEST(oDeviceChangeListeners, ListenersChangingTheListWhileTold)
{
    struct oSListener
    {
        char m_cName;
        std::function<void()> m_fnAct;
        void OnChange(void*)
        {
            g_sDeviceChangeLog += m_cName;
            // The action is moved out before it runs, so a listener acts in the first broadcast
            // and merely logs in the second. The second log then shows the lasting effect of a
            // single change.
            if (const std::function<void()> fn = std::exchange(m_fnAct, nullptr))
                fn();
        }
        oSCallback Entry() { return oSCallback::Bind<&oSListener::OnChange>(this); }
    };
    enum class oEAct
    {
        Nothing,
        RemoveSelf,
        RemoveNext,
        RemoveEarlier,
        Add,
        RebuildNext, // the next one unregistered and registered again
        Clear,       // the list emptied (its owner never goes)
    };
    struct oSCase
    {
        oEAct m_eAct;
        int m_iActor; // the listener that acts
        const char* m_pFirst;
        const char* m_pSecond;
    };
    // In the RebuildNext row, a takes b out and puts it back at the end: the first broadcast logs
    // "ac", the second "acb". In the RemoveEarlier row, b removes a, which was already told, so
    // the first log is still "abc" and c is not skipped.
    const oSCase aCases[] = {
        {oEAct::Nothing, 0, "abc", "abc"},       {oEAct::RemoveSelf, 0, "abc", "bc"},
        {oEAct::RemoveSelf, 1, "abc", "ac"},     {oEAct::RemoveNext, 0, "ac", "ac"},
        {oEAct::RemoveEarlier, 1, "abc", "bc"},  {oEAct::Add, 0, "abc", "abcd"},
        {oEAct::RebuildNext, 0, "ac", "acb"},    {oEAct::Clear, 0, "a", ""},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(std::to_string(int(r.m_eAct)) + " by " + std::to_string(r.m_iActor));
        // Drops the entries of the round before, whose listeners no longer exist, before anything
        // is broadcast again.
        oClearDeviceChangeListeners();
        g_sDeviceChangeLog.clear();
        // The entries keep the addresses of these elements, so the array must not move while they
        // are registered. The fourth one, d, joins through the Add action alone.
        oSListener aListeners[4] = {{'a', {}}, {'b', {}}, {'c', {}}, {'d', {}}};
        auto Register = [&](int i) {
            const oSCallback o = aListeners[i].Entry();
            oRegisterDeviceChangeListener(o.m_pObject, o.m_pfnFunction);
        };
        auto Unregister = [&](int i) { EXPECT_TRUE(oUnregisterDeviceChangeListener(aListeners[i].Entry())); };
        for (int i = 0; i < 3; ++i)
            Register(i);
        const int iActor = r.m_iActor;
        aListeners[iActor].m_fnAct = [&, iActor] {
            switch (r.m_eAct)
            {
            case oEAct::Nothing: break;
            case oEAct::RemoveSelf: Unregister(iActor); break;
            case oEAct::RemoveNext: Unregister(iActor + 1); break;
            case oEAct::RemoveEarlier: Unregister(iActor - 1); break;
            case oEAct::Add: Register(3); break;
            case oEAct::RebuildNext:
                Unregister(iActor + 1);
                Register(iActor + 1);
                break;
            case oEAct::Clear: oClearDeviceChangeListeners(); break;
            }
        };
        oBroadcastDeviceChange(1, 2);
        EXPECT_EQ(g_sDeviceChangeLog, r.m_pFirst);
        g_sDeviceChangeLog.clear();
        oBroadcastDeviceChange(1, 2);
        EXPECT_EQ(g_sDeviceChangeLog, r.m_pSecond);
    }
    oClearDeviceChangeListeners();
}

} // namespace
