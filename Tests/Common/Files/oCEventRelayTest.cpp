/*
 * Checks how a relay passes events from a source on to its own listeners. Connect puts one entry
 * for the relay into an oSCallbackVector; oCallAll on that source then runs the listeners in the
 * order they were added and OnRelayed last. Listeners write a letter and the event's number into a
 * shared journal, so one string shows who ran, in what order and with which argument. The later
 * cases change, rebuild or delete the relay from inside a listener while the event is still
 * running.
 */
#include "Common/Files/oCEventRelay.h"
#include "Kernel/Threads/oSCallbackVector.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct oSRelayJournal
{
    std::string m_sText;
};

// a_pUserData must be an oSRelayJournal and a_pArgument an int, as neither cast is checked. An
// event with 7 appends "A7".
intptr_t RelayListenerA(void* a_pUserData, void* a_pArgument)
{
    static_cast<oSRelayJournal*>(a_pUserData)->m_sText += "A" + std::to_string(*static_cast<int*>(a_pArgument));
    return 0;
}

intptr_t RelayListenerB(void* a_pUserData, void* a_pArgument)
{
    static_cast<oSRelayJournal*>(a_pUserData)->m_sText += "B" + std::to_string(*static_cast<int*>(a_pArgument));
    return 0;
}

// Keeps a reference to the journal, so the journal must outlive the relay. The "!" it writes marks
// the point where the listeners are done.
class oCJournalRelay : public oCEventRelay
{
public:
    explicit oCJournalRelay(oSRelayJournal& a_rJournal) : m_rJournal(a_rJournal) {}

protected:
    void OnRelayed(void* a_pArgument) override { m_rJournal.m_sText += "!" + std::to_string(*static_cast<int*>(a_pArgument)); }

private:
    oSRelayJournal& m_rJournal;
};
} // namespace

TEST(oCEventRelay, SourceEventsReachTheListenersInOrderThenTheRelaysNotification)
{
    oSCallbackVector vSource;
    oSRelayJournal oJournal;
    oSRelayJournal oOther;
    oCJournalRelay oRelay(oJournal);
    // The three listeners share functions and user data crosswise, so a listener is known only by
    // the pair of both.
    oRelay.AddListener(&oJournal, &RelayListenerA);
    oRelay.AddListener(&oOther, &RelayListenerB);
    oRelay.AddListener(&oJournal, &RelayListenerB);
    oRelay.Connect(vSource);
    ASSERT_EQ(1u, vSource.m_aEntries.Count());
    EXPECT_EQ(&oRelay, vSource.m_aEntries[0].m_pObject);
    EXPECT_TRUE(oRelay.IsConnected());

    int iValue = 7;
    EXPECT_TRUE(oCallAll(vSource, &iValue));
    EXPECT_EQ("A7B7!7", oJournal.m_sText);
    EXPECT_EQ("B7", oOther.m_sText);

    EXPECT_TRUE(oRelay.RemoveListener(&oJournal, &RelayListenerA));
    // The pair is gone after the first removal, so the second one must answer false and leave
    // RelayListenerB registered for the same journal.
    EXPECT_FALSE(oRelay.RemoveListener(&oJournal, &RelayListenerA));
    iValue = 8;
    EXPECT_TRUE(oCallAll(vSource, &iValue));
    // The journal was not cleared: "B8!8" is what the second event added, now without A.
    EXPECT_EQ("A7B7!7B8!8", oJournal.m_sText);
}

TEST(oCEventRelay, ReconnectingOrDestroyingLeavesTheSource)
{
    oSCallbackVector vFirst;
    oSCallbackVector vSecond;
    {
        oSRelayJournal oJournal;
        oCJournalRelay oRelay(oJournal);
        oRelay.Connect(vFirst);
        oRelay.Connect(vSecond);
        // Connecting to a second source must take the relay out of the first, or events from both
        // would arrive.
        EXPECT_EQ(0u, vFirst.m_aEntries.Count());
        EXPECT_EQ(1u, vSecond.m_aEntries.Count());
    }
    // The relay died with the block. An entry left behind would make the source call a destroyed
    // object.
    EXPECT_EQ(0u, vSecond.m_aEntries.Count());
}

namespace
{
enum class eRelayChange
{
    RemoveItself,
    RemoveLater,
    Add,
    RebuildRelay,
    DestroyRelay,
};

// The first listener: changes the relay the event runs on.
struct oSHostileRelayListener
{
    eRelayChange m_eChange;
    oCJournalRelay* m_pRelay;
    oSRelayJournal* m_pJournal;
    oSCallbackVector* m_pvSource;
    bool m_bRelayDestroyed = false;
};

// Uses no member of the old relay after destroying it, and clears m_pRelay on deletion so that the
// test's own delete meets null.
intptr_t HostileRelayListener(void* a_pUserData, void* /*a_pArgument*/)
{
    oSHostileRelayListener& rListener = *static_cast<oSHostileRelayListener*>(a_pUserData);
    rListener.m_pJournal->m_sText += "H";
    oCJournalRelay* pRelay = rListener.m_pRelay;
    switch (rListener.m_eChange)
    {
    case eRelayChange::RemoveItself:
        EXPECT_TRUE(pRelay->RemoveListener(&rListener, &HostileRelayListener));
        break;
    case eRelayChange::RemoveLater:
        EXPECT_TRUE(pRelay->RemoveListener(rListener.m_pJournal, &RelayListenerB));
        break;
    case eRelayChange::Add:
        pRelay->AddListener(rListener.m_pJournal, &RelayListenerA);
        break;
    case eRelayChange::RebuildRelay:
        // Another relay in the same storage, with a listener of its own.
        pRelay->~oCJournalRelay();
        new (pRelay) oCJournalRelay(*rListener.m_pJournal);
        pRelay->AddListener(rListener.m_pJournal, &RelayListenerB);
        // The destructor took the old relay out of the source, so the new one has to connect
        // itself. It has the same address, hence a relay under way cannot tell the two apart by
        // pointer.
        pRelay->Connect(*rListener.m_pvSource);
        break;
    case eRelayChange::DestroyRelay:
        delete pRelay;
        rListener.m_pRelay = nullptr;
        rListener.m_bRelayDestroyed = true;
        break;
    }
    return 0;
}
} // namespace

TEST(oCEventRelay, AListenerThatChangesTheRelayMeetsTheListenersAsTheyStand)
{
    struct oSCase
    {
        eRelayChange m_eChange;
        const char* m_pExpected; // the journal after one event with argument 7
        intptr_t m_iAnswer;
        const char* m_pNext;     // what an event with argument 8 adds
    };
    // In RemoveLater the first event drops B and gives "HA7!7". The next one runs with the change
    // set to Add, so H appends a second A and the journal reads "HA8A8!8". An answer of 1 goes
    // with the two cases in which the relay that was running is gone.
    const oSCase aCases[] = {
        {eRelayChange::RemoveItself, "HA7B7!7", 0, "A8B8!8"},
        {eRelayChange::RemoveLater, "HA7!7", 0, "HA8A8!8"},
        // Added during the event: called in it, after the others.
        {eRelayChange::Add, "HA7B7A7!7", 0, "HA8B8A8A8!8"},
        // The relay built in the old one's storage is another: its listener
        // waits for the next event.
        {eRelayChange::RebuildRelay, "H", 1, "B8!8"},
        {eRelayChange::DestroyRelay, "H", 1, ""},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(static_cast<int>(rCase.m_eChange));
        oSCallbackVector vSource;
        oSRelayJournal oJournal;
        oCJournalRelay* pRelay = new oCJournalRelay(oJournal);
        oSHostileRelayListener oHostile{rCase.m_eChange, pRelay, &oJournal, &vSource};
        pRelay->AddListener(&oHostile, &HostileRelayListener);
        pRelay->AddListener(&oJournal, &RelayListenerA);
        pRelay->AddListener(&oJournal, &RelayListenerB);
        pRelay->Connect(vSource);

        int iValue = 7;
        // Called directly because the answer matters here; the second event goes through the
        // source.
        EXPECT_EQ(rCase.m_iAnswer, oCEventRelay::Relay(pRelay, &iValue));
        EXPECT_EQ(rCase.m_pExpected, oJournal.m_sText);

        // The source reaches what stands now.
        if (rCase.m_eChange != eRelayChange::DestroyRelay)
            oHostile.m_eChange = eRelayChange::Add;
        oJournal.m_sText.clear();
        iValue = 8;
        EXPECT_TRUE(oCallAll(vSource, &iValue));
        EXPECT_EQ(rCase.m_pNext, oJournal.m_sText);
        EXPECT_EQ(rCase.m_eChange == eRelayChange::DestroyRelay ? 0u : 1u, vSource.m_aEntries.Count());
        // Covers the rebuilt relay as well, since it stands in the storage allocated above. After
        // DestroyRelay the pointer is null and nothing happens.
        delete oHostile.m_pRelay;
    }
}
