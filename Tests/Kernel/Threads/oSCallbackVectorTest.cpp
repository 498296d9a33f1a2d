#include "Kernel/Threads/oSCallbackVector.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace
{
// A listener that records its calls and may act on the vector while called.
struct oSListener
{
    char m_cName = '?';
    oSCallbackVector* m_pVector = nullptr;
    std::vector<std::string>* m_pCalls = nullptr;
    oSListener* m_pRemove = nullptr; // removed during this listener's call
    oSListener* m_pAdd = nullptr;    // subscribed during this listener's call
    int m_iCalls = 0;

    intptr_t OnEvent(void* a_pArgument)
    {
        ++m_iCalls;
        m_pCalls->push_back(std::string(1, m_cName) + *static_cast<const char*>(a_pArgument));
        if (m_pRemove)
            oRemoveCallback(*m_pVector, oSCallback::Bind<&oSListener::OnEvent>(m_pRemove));
        if (m_pAdd)
        {
            oSListener* pAdd = m_pAdd;
            m_pAdd = nullptr;
            oSCallback oEntry = oSCallback::Bind<&oSListener::OnEvent>(pAdd);
            oSubscribeCallback(*m_pVector, oEntry.m_pObject, oEntry.m_pfnFunction);
        }
        return m_iCalls;
    }
};

struct oSFixture
{
    oSFixture()
    {
        for (int i = 0; i < 4; ++i)
        {
            m_aListeners[i].m_cName = static_cast<char>('A' + i);
            m_aListeners[i].m_pVector = &m_oVector;
            m_aListeners[i].m_pCalls = &m_aCalls;
        }
    }
    void Subscribe(int a_iIndex)
    {
        oSCallback oEntry = oSCallback::Bind<&oSListener::OnEvent>(&m_aListeners[a_iIndex]);
        oSubscribeCallback(m_oVector, oEntry.m_pObject, oEntry.m_pfnFunction);
    }
    void CallAll()
    {
        char cArgument = '1';
        EXPECT_TRUE(oCallAllReentrant(m_oVector, &cArgument));
    }

    oSCallbackVector m_oVector;
    oSListener m_aListeners[4];
    std::vector<std::string> m_aCalls;
};

using oStrings = std::vector<std::string>;
} // namespace

TEST(oSCallbackVector, EmptyPassCallsNothingAndStaysIdle)
{
    oSFixture oF;
    oF.CallAll();
    EXPECT_TRUE(oF.m_aCalls.empty());
    EXPECT_EQ(oF.m_oVector.m_iCursor, -1);
}

TEST(oSCallbackVector, RemovalsDuringPassKeepItOnTrack)
{
    struct oSCase
    {
        const char* m_pName;
        int m_iActor;   // the listener that removes
        int m_iRemoved; // the listener it removes
        oStrings m_aExpected;
    };
    const oSCase aCases[] = {
        {"B removes itself", 1, 1, {"A1", "B1", "C1"}},
        {"B removes A", 1, 0, {"A1", "B1", "C1"}},
        {"A removes C", 0, 2, {"A1", "B1"}},
        {"C removes itself (last)", 2, 2, {"A1", "B1", "C1"}},
    };
    for (const oSCase& rCase : aCases)
    {
        oSFixture oF;
        for (int i = 0; i < 3; ++i)
            oF.Subscribe(i);
        oF.m_aListeners[rCase.m_iActor].m_pRemove = &oF.m_aListeners[rCase.m_iRemoved];
        oF.CallAll();
        EXPECT_EQ(oF.m_aCalls, rCase.m_aExpected) << rCase.m_pName;
        EXPECT_EQ(oF.m_oVector.m_aEntries.Count(), 2u) << rCase.m_pName;
        EXPECT_EQ(oF.m_oVector.m_iCursor, -1) << rCase.m_pName;
    }
}

// Entries appended during a pass are called in that pass, after the others;
// a removal before the pass ends keeps it on track.
TEST(oSCallbackVector, EntryAddedDuringReentrantPassIsCalledInTheSamePass)
{
    oSFixture oF;
    oF.Subscribe(0);
    oF.Subscribe(1);
    oF.m_aListeners[0].m_pAdd = &oF.m_aListeners[3];
    oF.m_aListeners[0].m_pRemove = &oF.m_aListeners[0];
    oF.CallAll();
    EXPECT_EQ(oF.m_aCalls, (oStrings{"A1", "B1", "D1"}));
    char cArgument = '2';
    EXPECT_TRUE(oCallAllReentrant(oF.m_oVector, &cArgument));
    EXPECT_EQ(oF.m_aCalls, (oStrings{"A1", "B1", "D1", "B2", "D2"}));
}

// Two handles hold equal entries (one listener subscribed twice): a handle
// reset during the pass removes its own entry, not its twin, so the twin
// already called is not called again in the removed one's place.
TEST(oSCallbackVector, HandleRemovesItsOwnEntryNotAnEqualTwin)
{
    oSFixture oF;
    const oSCallback oEntry = oSCallback::Bind<&oSListener::OnEvent>(&oF.m_aListeners[0]);
    oSCallbackHandle oFirst, oSecond;
    oFirst.Subscribe(oF.m_oVector, oEntry.m_pObject, oEntry.m_pfnFunction);
    static oSCallbackHandle* s_pReset = nullptr;
    s_pReset = &oSecond;
    oSubscribeCallback(oF.m_oVector, nullptr, [](void*, void*) -> intptr_t {
        s_pReset->Reset();
        return 0;
    });
    oSecond.Subscribe(oF.m_oVector, oEntry.m_pObject, oEntry.m_pfnFunction);
    oF.CallAll();
    EXPECT_EQ(oF.m_aCalls, (oStrings{"A1"}));
    EXPECT_FALSE(oSecond.IsSubscribed());
    EXPECT_EQ(oF.m_oVector.m_aEntries.Count(), 2u);
    oFirst.Reset();
    ASSERT_EQ(oF.m_oVector.m_aEntries.Count(), 1u);
    EXPECT_EQ(oF.m_oVector.m_aEntries[0].m_pObject, nullptr);
    // A handle whose entry someone else removed removes nothing more.
    oFirst.Subscribe(oF.m_oVector, oEntry.m_pObject, oEntry.m_pfnFunction);
    oRemoveCallback(oF.m_oVector, oEntry);
    oFirst.Reset();
    EXPECT_EQ(oF.m_oVector.m_aEntries.Count(), 1u);
}

// A callback that destroys the vector ends the pass without touching it.
TEST(oSCallbackVector, CallbackDestroyingTheVectorEndsThePass)
{
    struct oSSource
    {
        oSCallbackVector m_oEvent;
    };
    static std::unique_ptr<oSSource> s_pSource;
    static int s_iCalls = 0;
    s_pSource = std::make_unique<oSSource>();
    s_iCalls = 0;
    auto pfnDestroy = [](void*, void*) -> intptr_t {
        ++s_iCalls;
        s_pSource.reset();
        return 0;
    };
    oSubscribeCallback(s_pSource->m_oEvent, nullptr, pfnDestroy);
    oSubscribeCallback(s_pSource->m_oEvent, nullptr, pfnDestroy);
    EXPECT_FALSE(oCallAllReentrant(s_pSource->m_oEvent, nullptr));
    EXPECT_EQ(s_iCalls, 1);
    EXPECT_EQ(s_pSource, nullptr);
}

TEST(oSCallbackVector, EntryAddedDuringCallAllWaitsForNextPass)
{
    oSFixture oF;
    oF.Subscribe(0);
    oF.Subscribe(1);
    oF.m_aListeners[0].m_pAdd = &oF.m_aListeners[3];
    char cArgument = '1';
    EXPECT_TRUE(oCallAll(oF.m_oVector, &cArgument));
    EXPECT_EQ(oF.m_aCalls, (oStrings{"A1", "B1"}));
    cArgument = '2';
    EXPECT_TRUE(oCallAll(oF.m_oVector, &cArgument));
    EXPECT_EQ(oF.m_aCalls, (oStrings{"A1", "B1", "A2", "B2", "D2"}));
}

namespace
{
oSFixture* g_pNested = nullptr;
intptr_t NestedPass(void*, void* a_pArgument)
{
    // Runs a pass inside the running one, once, and removes the first entry
    // from inside it.
    static bool s_bDone = false;
    if (s_bDone || *static_cast<const char*>(a_pArgument) != '1')
        return 0;
    s_bDone = true;
    char cInner = '2';
    g_pNested->m_aListeners[2].m_pRemove = &g_pNested->m_aListeners[0];
    EXPECT_TRUE(oCallAllReentrant(g_pNested->m_oVector, &cInner));
    g_pNested->m_aListeners[2].m_pRemove = nullptr;
    return 0;
}
} // namespace

// A pass inside a pass on the same vector must leave the outer pass able to
// go on (the inner pass ending must not reset the outer cursor).
TEST(oSCallbackVector, NestedPassLeavesOuterPassOnTrack)
{
    oSFixture oF;
    g_pNested = &oF;
    oF.Subscribe(0);
    oSubscribeCallback(oF.m_oVector, nullptr, &NestedPass);
    oF.Subscribe(2);
    oF.CallAll();
    // Outer: A1, nested pass (A2, C2 which removes A), then C1.
    EXPECT_EQ(oF.m_aCalls, (oStrings{"A1", "A2", "C2", "C1"}));
    EXPECT_EQ(oF.m_oVector.m_iCursor, -1);
    EXPECT_EQ(oF.m_oVector.m_aEntries.Count(), 2u);
}

TEST(oSCallbackVector, ThrowingCallbackEndsPass)
{
    oSCallbackVector oVector;
    oSubscribeCallback(oVector, nullptr, [](void*, void*) -> intptr_t { throw 5; });
    EXPECT_THROW((void)oCallAllReentrant(oVector, nullptr), int);
    EXPECT_EQ(oVector.m_iCursor, -1);
    EXPECT_EQ(oVector.m_pPass, nullptr);
}

TEST(oSCallbackVector, DuplicateSubscriptionsRemoveOneAtATime)
{
    oSFixture oF;
    oF.Subscribe(0);
    oF.Subscribe(0);
    oRemoveCallback(oF.m_oVector, oSCallback::Bind<&oSListener::OnEvent>(&oF.m_aListeners[0]));
    EXPECT_EQ(oF.m_oVector.m_aEntries.Count(), 1u);
    oUnsubscribeCallback(oF.m_oVector, &oF.m_aListeners[0], &oSCallback::CallMethod<&oSListener::OnEvent, oSListener>);
    EXPECT_TRUE(oF.m_oVector.m_aEntries.IsEmpty());
    // Removing the last entry frees the storage.
    EXPECT_EQ(oF.m_oVector.m_aEntries.Data(), nullptr);
    oUnsubscribeCallback(oF.m_oVector, &oF.m_aListeners[0], &oSCallback::CallMethod<&oSListener::OnEvent, oSListener>);
}

TEST(oSCallbackVector, RemovePairReportsWhetherFound)
{
    oCTVector<oSCallback> aPlain;
    oSCallback oEntry;
    oEntry.Set(&aPlain, [](void*, void*) -> intptr_t { return 0; });
    EXPECT_FALSE(oRemoveCallbackPair(aPlain, oEntry));
    oSubscribeCallback(aPlain, oEntry.m_pObject, oEntry.m_pfnFunction);
    oSCallback oOther = oEntry;
    oOther.m_pObject = nullptr;
    EXPECT_FALSE(oRemoveCallbackPair(aPlain, oOther));
    EXPECT_TRUE(oRemoveCallbackPair(aPlain, oEntry));
    EXPECT_TRUE(aPlain.IsEmpty());
}

TEST(oSCallbackVector, HandleResetUnsubscribes)
{
    oSFixture oF;
    oF.Subscribe(1);
    {
        oSCallbackHandle oHandle;
        oSCallback oEntry = oSCallback::Bind<&oSListener::OnEvent>(&oF.m_aListeners[0]);
        oHandle.Subscribe(oF.m_oVector, oEntry.m_pObject, oEntry.m_pfnFunction);
        EXPECT_TRUE(oHandle.IsSubscribed());
        EXPECT_EQ(oF.m_oVector.m_aEntries.Count(), 2u);
    }
    EXPECT_EQ(oF.m_oVector.m_aEntries.Count(), 1u);
    oF.CallAll();
    EXPECT_EQ(oF.m_aCalls, (oStrings{"B1"}));
}

TEST(oSCallbackVector, CopyTakesEntriesAndCursor)
{
    oSFixture oF;
    oF.Subscribe(0);
    oF.Subscribe(1);
    oSCallbackVector oCopy(oF.m_oVector);
    EXPECT_EQ(oCopy.m_aEntries.Count(), 2u);
    EXPECT_EQ(oCopy.m_iCursor, -1);
    EXPECT_EQ(oCopy.m_aEntries[1], oF.m_oVector.m_aEntries[1]);
}

namespace
{
enum class eEntryAct
{
    Nothing,
    RemoveSelf,
    RemoveEarlier,
    RemoveNext,
    Add,
    DestroyVector,
    RebuildVector,
};

// Entries A, B, C of a vector in storage of its own on the heap; B acts
// once, on its first call.
struct oSHostileEntries
{
    eEntryAct m_eAct = eEntryAct::Nothing;
    std::unique_ptr<std::optional<oSCallbackVector>> m_pVector;
    std::string m_sCalls;

    oSCallbackVector& Vector() { return **m_pVector; }
};
oSHostileEntries* g_pHostile = nullptr;

intptr_t EntryA(void*, void*) { return g_pHostile->m_sCalls += 'A', 0; }
intptr_t EntryC(void*, void*) { return g_pHostile->m_sCalls += 'C', 0; }
intptr_t EntryD(void*, void*) { return g_pHostile->m_sCalls += 'D', 0; }
intptr_t EntryB(void*, void*)
{
    oSHostileEntries& rHostile = *g_pHostile;
    rHostile.m_sCalls += 'B';
    switch (std::exchange(rHostile.m_eAct, eEntryAct::Nothing))
    {
    case eEntryAct::Nothing: break;
    case eEntryAct::RemoveSelf: oUnsubscribeCallback(rHostile.Vector(), nullptr, &EntryB); break;
    case eEntryAct::RemoveEarlier: oUnsubscribeCallback(rHostile.Vector(), nullptr, &EntryA); break;
    case eEntryAct::RemoveNext: oUnsubscribeCallback(rHostile.Vector(), nullptr, &EntryC); break;
    case eEntryAct::Add: oSubscribeCallback(rHostile.Vector(), nullptr, &EntryD); break;
    case eEntryAct::DestroyVector: rHostile.m_pVector.reset(); break;
    case eEntryAct::RebuildVector:
        rHostile.m_pVector->reset();
        rHostile.m_pVector->emplace();
        oSubscribeCallback(rHostile.Vector(), nullptr, &EntryD);
        break;
    }
    return 0;
}
} // namespace

// Both passes while an entry changes the vector: removals keep them on
// track, an entry appended is called by oCallAllReentrant in the same pass
// and by oCallAll in the next one, and a vector destroyed (also with another
// built in its storage) ends the pass untouched, answering false.
TEST(oSCallbackVector, BothPassesMeetTheEntriesAsTheyStandWhileAnEntryChangesThem)
{
    struct oSCase
    {
        const char* m_pName;
        eEntryAct m_eAct;
        bool m_bAnswer;
        const char* m_pReentrant; // the first pass, then the second
        const char* m_pAll;
    };
    const oSCase aCases[] = {
        {"nothing", eEntryAct::Nothing, true, "ABC|ABC", "ABC|ABC"},
        {"remove self", eEntryAct::RemoveSelf, true, "ABC|AC", "ABC|AC"},
        {"remove an earlier one", eEntryAct::RemoveEarlier, true, "ABC|BC", "ABC|BC"},
        {"remove the next", eEntryAct::RemoveNext, true, "AB|AB", "AB|AB"},
        {"add one", eEntryAct::Add, true, "ABCD|ABCD", "ABC|ABCD"},
        {"destroy the vector", eEntryAct::DestroyVector, false, "AB|", "AB|"},
        {"rebuild the vector in place", eEntryAct::RebuildVector, false, "AB|D", "AB|D"},
    };
    for (const oSCase& rCase : aCases)
        for (const bool bAll : {false, true})
        {
            SCOPED_TRACE(std::string(rCase.m_pName) + (bAll ? ", oCallAll" : ", oCallAllReentrant"));
            oSHostileEntries oHostile;
            g_pHostile = &oHostile;
            oHostile.m_eAct = rCase.m_eAct;
            oHostile.m_pVector = std::make_unique<std::optional<oSCallbackVector>>();
            oHostile.m_pVector->emplace();
            oSubscribeCallback(oHostile.Vector(), nullptr, &EntryA);
            oSubscribeCallback(oHostile.Vector(), nullptr, &EntryB);
            oSubscribeCallback(oHostile.Vector(), nullptr, &EntryC);
            auto Pass = [&] {
                return bAll ? oCallAll(oHostile.Vector(), nullptr) : oCallAllReentrant(oHostile.Vector(), nullptr);
            };
            EXPECT_EQ(Pass(), rCase.m_bAnswer);
            oHostile.m_sCalls += '|';
            if (oHostile.m_pVector)
            {
                EXPECT_EQ(oHostile.Vector().m_iCursor, -1);
                EXPECT_EQ(oHostile.Vector().m_pPass, nullptr);
                EXPECT_TRUE(Pass());
            }
            EXPECT_EQ(oHostile.m_sCalls, bAll ? rCase.m_pAll : rCase.m_pReentrant);
            g_pHostile = nullptr;
        }
}
