/*
 * Exercises a message queue whose entries are calls bound to a receiver, either a relay or a
 * functor. Send appends a node to a list, Dispatch runs the queued calls in posting order, and
 * RemoveReceiver withdraws those of one receiver. The handlers append text to a shared log, which
 * the tests compare with the expected sequence. Other tests count pool nodes to show that none is
 * lost or handed out twice, and the last ones destroy or rebuild receivers and lists while
 * messages are queued or being delivered.
 */
#include "Kernel/Threads/oCMessageFunctor.h"
#include "Kernel/Threads/oCMessageRelay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Log shared by the handlers, which are plain functions. It outlives each test, so a test must
// clear it before counting or comparing.
std::vector<std::string> g_aDelivered;

// User data for Deliver. If m_pRemoveOnDelivery is set, m_pList must be set too, since Deliver
// dereferences it without a check.
struct oSReceiver
{
    const char* m_pName;
    oCMessageRelay* m_pRemoveOnDelivery = nullptr;
    oCMessageRelay::oCMessageList* m_pList = nullptr;
};

// Logs the receiver's name followed by word 0 of the argument block, so name "r" with value 3
// gives "r3". The optional removal comes after logging and runs while Dispatch is still under way.
intptr_t Deliver(void* a_pUserData, void* a_pValue)
{
    oSReceiver* pReceiver = static_cast<oSReceiver*>(a_pUserData);
    g_aDelivered.push_back(std::string(pReceiver->m_pName) + std::to_string(static_cast<uint32_t*>(a_pValue)[0]));
    if (pReceiver->m_pRemoveOnDelivery)
        oCMessageRelay::RemoveReceiver(*pReceiver->m_pList, pReceiver->m_pRemoveOnDelivery);
    return 0;
}

// Binds two relays to receivers in the same object, so a fixture must stay where it was built.
// Members are destroyed in reverse order: the list goes first, then the relays, then the receivers
// they point to.
struct oSRelayFixture
{
    oSRelayFixture()
    {
        g_aDelivered.clear();
        m_oR.SetCallback(&m_oReceiverR, &Deliver);
        m_oS.SetCallback(&m_oReceiverS, &Deliver);
    }
    // Send returns the node already in the queue, so the value can still be written afterwards;
    // the handler reads it only at Dispatch.
    void Send(oCMessageRelay& a_rRelay, uint32_t a_uValue) { a_rRelay.Send(m_oList)->m_oCall.m_auArguments[0] = a_uValue; }

    oSReceiver m_oReceiverR{"r"};
    oSReceiver m_oReceiverS{"s"};
    oCMessageRelay m_oR, m_oS;
    oCMessageRelay::oCMessageList m_oList;
};
} // namespace

TEST(oCMessageRelay, CallbackPairFollowsFirstWord)
{
    oCMessageRelay oRelay;
    // Pins the layout: the callback pair must start exactly one pointer into the relay, so a
    // member added before it fails here.
    EXPECT_EQ(reinterpret_cast<char*>(&oRelay.m_oCallback), reinterpret_cast<char*>(&oRelay) + sizeof(void*));
}

TEST(oCMessageRelay, SentMessageIsForwardToRelayWithDefaultValue)
{
    oSRelayFixture oF;
    oCMessageRelay::oSMessage* pMessage = oF.m_oR.Send(oF.m_oList);
    // The queued call targets the relay itself, not the receiver behind it; the relay passes the
    // call on when it is dispatched.
    EXPECT_EQ(pMessage->m_oCall.m_pTarget, &oF.m_oR);
    EXPECT_EQ(pMessage->m_oCall.m_pfnFunction, &oSCallback::Call);
    EXPECT_EQ(pMessage->m_oCall.m_iAdjustment, 0);
    EXPECT_EQ(pMessage->m_oCall.m_auArguments[2], 13u);
    EXPECT_EQ(oF.m_oList.m_oList.m_pLast, pMessage);
    EXPECT_TRUE(oCMessageRelay::Dispatch(oF.m_oList));
    // No arguments were given, so word 0 keeps its default of 0 and the log shows "r0".
    EXPECT_EQ(g_aDelivered, (std::vector<std::string>{"r0"}));
}

TEST(oCMessageRelay, RemoveReceiverTakesOnlyItsMessages)
{
    oSRelayFixture oF;
    oF.Send(oF.m_oR, 1);
    oF.Send(oF.m_oS, 2);
    oF.Send(oF.m_oR, 3);
    oF.Send(oF.m_oR, 4);
    oF.Send(oF.m_oS, 5);
    const oSNodePool* pPool = oF.m_oList.m_oAllocator.m_pPool;
    // A removed node may end up in the pool or among the list's spares, so only the sum of both is
    // compared.
    const uint32_t uFreeBefore = pPool->m_uFreeCount + oF.m_oList.GetSpareCount();
    oCMessageRelay::RemoveReceiver(oF.m_oList, &oF.m_oR);
    EXPECT_EQ(oF.m_oList.m_oList.m_uCount, 2u);
    // Three nodes come back, those of values 1, 3 and 4.
    EXPECT_EQ(pPool->m_uFreeCount + oF.m_oList.GetSpareCount(), uFreeBefore + 3);
    EXPECT_TRUE(oCMessageRelay::Dispatch(oF.m_oList));
    EXPECT_EQ(g_aDelivered, (std::vector<std::string>{"s2", "s5"}));
}

TEST(oCMessageRelay, AListKeepsAtMostTwoBatchesOfSpareNodesAndGivesThemBackWhenDestroyed)
{
    using oCList = oCMessageRelay::oCMessageList;
    const std::vector<uint32_t> vuBursts = {1, oCList::SpareBatch, 2 * oCList::SpareBatch, 1000};
    for (uint32_t uBurst : vuBursts)
    {
        SCOPED_TRACE(uBurst);
        oSRelayFixture oF;
        const oSNodePool* pPool = nullptr;
        // Nodes out of the pool that are not this list's spares.
        auto Others = [&](const oCList& a_rList) {
            // Total minus free gives the nodes that are out of the pool; taking off this list's
            // spares leaves a figure that must not change between bursts.
            return pPool->m_uTotal - pPool->m_uFreeCount - a_rList.GetSpareCount();
        };
        uint32_t uOthers = 0;
        {
            oCList oList;
            // One message is sent and delivered first, so that the pool pointer can be read and
            // the baseline is taken after the list has been used.
            oF.m_oR.Send(oList);
            pPool = oList.m_oAllocator.m_pPool;
            EXPECT_TRUE(oCMessageRelay::Dispatch(oList));
            uOthers = Others(oList);
            for (uint32_t u = 0; u < uBurst; ++u)
                oF.m_oR.Send(oList);
            EXPECT_EQ(oList.m_oList.m_uCount, uBurst);
            EXPECT_TRUE(oCMessageRelay::Dispatch(oList));
            // The bound is strict: even after the burst of 1000 the list must hold fewer than two
            // full batches.
            EXPECT_LT(oList.GetSpareCount(), 2 * oCList::SpareBatch);
            EXPECT_EQ(Others(oList), uOthers);
        }
        // The list is gone and its spares with it, so nothing is subtracted here; any spare it
        // failed to return would push the figure above the baseline.
        EXPECT_EQ(pPool->m_uTotal - pPool->m_uFreeCount, uOthers);
        // The extra one is the message sent before the burst.
        EXPECT_EQ(g_aDelivered.size(), std::size_t(uBurst) + 1);
    }
}

TEST(oCMessageRelay, BurstsAcrossTheBatchEdgesReuseDistinctNodesAndLoseNone)
{
    // Each row is a run of bursts (send that many, then deliver them all)
    // on one list: single messages over a full chain of spares, bursts one
    // under, at and over a batch and over two, in both directions.
    using oCList = oCMessageRelay::oCMessageList;
    constexpr uint32_t B = oCList::SpareBatch;
    const std::vector<std::vector<uint32_t>> vvuRows = {
        {1, 1, 1, 1},
        {B - 1, 1, 1, B - 1, 1},
        {B, 1, B, 1, 1},
        {B + 1, 1, B + 1, 1},
        {2 * B - 1, 1, B, 2 * B + 1, 1, 1},
        {2 * B + 1, B + 1, B, B - 1, 1},
        {300, 1, 65, 1, 300, 2},
    };
    for (std::size_t uRow = 0; uRow < vvuRows.size(); ++uRow)
    {
        SCOPED_TRACE(uRow);
        oSRelayFixture oF;
        const oSNodePool* pPool = nullptr;
        uint32_t uOthers = 0;
        {
            // The list lives in an inner block so that its destructor has run before the final
            // pool count.
            oCList oList;
            oF.m_oR.Send(oList);
            pPool = oList.m_oAllocator.m_pPool;
            EXPECT_TRUE(oCMessageRelay::Dispatch(oList));
            // Baseline of nodes out of the pool that are not spares of this list; it is checked
            // again after each burst and once the list is gone.
            uOthers = pPool->m_uTotal - pPool->m_uFreeCount - oList.GetSpareCount();
            for (uint32_t uBurst : vvuRows[uRow])
            {
                SCOPED_TRACE(uBurst);
                std::vector<const void*> vpNodes;
                for (uint32_t u = 0; u < uBurst; ++u)
                {
                    // Only addresses are collected. No node of the burst is released before
                    // Dispatch, so they must all differ.
                    vpNodes.push_back(oF.m_oR.Send(oList));
                    // Send appends, so m_pLast is the node just queued. It gets its index within
                    // the burst as its value.
                    oList.m_oList.m_pLast->m_oCall.m_auArguments[0] = u;
                }
                // A node handed out twice would show as a repeated address.
                std::sort(vpNodes.begin(), vpNodes.end());
                EXPECT_EQ(std::adjacent_find(vpNodes.begin(), vpNodes.end()), vpNodes.end());
                // Cleared for each burst, so the size below equals this burst alone.
                g_aDelivered.clear();
                EXPECT_TRUE(oCMessageRelay::Dispatch(oList));
                // Must be ASSERT: calling back() on an empty vector in the next check would be
                // undefined.
                ASSERT_EQ(g_aDelivered.size(), std::size_t(uBurst));
                // Values start at 0, so a burst of 300 ends with "r299".
                EXPECT_EQ(g_aDelivered.back(), "r" + std::to_string(uBurst - 1));
                EXPECT_LT(oList.GetSpareCount(), 2 * B);
                EXPECT_EQ(pPool->m_uTotal - pPool->m_uFreeCount - oList.GetSpareCount(), uOthers);
            }
        }
        EXPECT_EQ(pPool->m_uTotal - pPool->m_uFreeCount, uOthers);
    }
}

TEST(oCMessageRelay, RemovingEveryMessageEmptiesList)
{
    oSRelayFixture oF;
    oF.Send(oF.m_oR, 1);
    oF.Send(oF.m_oR, 2);
    oCMessageRelay::RemoveReceiver(oF.m_oList, &oF.m_oR);
    EXPECT_EQ(oF.m_oList.m_oList.m_uCount, 0u);
    // An empty list is asymmetric: m_pFirst holds the end marker and not null, while m_pLast is
    // null. Code that walks the list must compare with oListEnd.
    EXPECT_EQ(oF.m_oList.m_oList.m_pFirst, oListEnd<oCMessageRelay::oSMessage>());
    EXPECT_EQ(oF.m_oList.m_oList.m_pLast, nullptr);
    // Withdrawing from an empty list, for a receiver that has nothing queued, must be accepted.
    oCMessageRelay::RemoveReceiver(oF.m_oList, &oF.m_oS);
}

// A receiver that removes another's messages while one of its own is being
// delivered must neither lose a message nor deliver a removed one.
TEST(oCMessageRelay, RemovalDuringDeliveryLosesNothing)
{
    oSRelayFixture oF;
    // On its first delivery R withdraws its own remaining messages. Value 1 is already running and
    // gets logged, 2 belongs to S and stays, and 3 is taken out before its turn, which leaves "r1"
    // and "s2".
    oF.m_oReceiverR.m_pRemoveOnDelivery = &oF.m_oR;
    oF.m_oReceiverR.m_pList = &oF.m_oList;
    oF.Send(oF.m_oR, 1);
    oF.Send(oF.m_oS, 2);
    oF.Send(oF.m_oR, 3);
    EXPECT_TRUE(oCMessageRelay::Dispatch(oF.m_oList));
    EXPECT_EQ(g_aDelivered, (std::vector<std::string>{"r1", "s2"}));
    EXPECT_EQ(oF.m_oList.m_oList.m_uCount, 0u);
}

TEST(oCMessageRelay, ANewNodeHoldsNoLinksNoCallAndTheDefaultValueBlock)
{
    // Built in place over storage that held something else.
    alignas(oCMessageRelay::oSMessage) unsigned char acStorage[sizeof(oCMessageRelay::oSMessage)];
    // A non-zero fill makes any member the constructor leaves unset show up in the checks below.
    std::fill(std::begin(acStorage), std::end(acStorage), static_cast<unsigned char>(0xCD));
    oCMessageRelay::oSMessage* pNode = ::new (acStorage) oCMessageRelay::oSMessage();
    EXPECT_EQ(pNode->m_pNext, nullptr);
    EXPECT_EQ(pNode->m_pPrevious, nullptr);
    EXPECT_EQ(pNode->m_pList, nullptr);
    EXPECT_EQ(pNode->m_oCall.m_pfnFunction, nullptr);
    EXPECT_EQ(pNode->m_oCall.m_iAdjustment, 0);
    EXPECT_EQ(pNode->m_oCall.m_pTarget, nullptr);
    EXPECT_EQ(pNode->m_oCall.m_uReserved, 0u);
    EXPECT_EQ(pNode->m_oCall.m_auArguments[0], 0u);
    EXPECT_EQ(pNode->m_oCall.m_auArguments[1], 0u);
    EXPECT_EQ(pNode->m_oCall.m_auArguments[2], 13u);
    EXPECT_EQ(pNode->m_oCall.m_auArguments[3], 0u);
    // Placement new has no matching delete here; the destructor is called by hand and the array
    // itself goes with the scope.
    pNode->~oSMessage();
}

TEST(oCMessageRelay, UnboundReceiversIgnoreInvokeAndBoundOnesCallWithTheBlock)
{
    // No fixture is used here, so the log of earlier tests has to be cleared by hand.
    g_aDelivered.clear();
    oSReceiver oReceiver{"x"};
    uint32_t auBlock[3] = {7, 0, 13};
    // A receiver lacking its function, its user data or both must do nothing when invoked.
    oCMessageRelay().Invoke(auBlock);
    oCMessageFunctor().Invoke(auBlock);
    oCMessageFunctor(&Deliver).Invoke(auBlock);     // no user data
    oCMessageFunctor(&oReceiver).Invoke(auBlock);   // no function
    EXPECT_TRUE(g_aDelivered.empty());
    // Invoke calls the handler directly without any list, once for the relay and once for the
    // functor, each logging "x7" from word 0 of the block.
    oCMessageRelay(&oReceiver, &Deliver).Invoke(auBlock);
    oCMessageFunctor(&oReceiver, &Deliver).Invoke(auBlock);
    EXPECT_EQ(g_aDelivered, (std::vector<std::string>{"x7", "x7"}));
    // A copy keeps target and handler.
    oCMessageRelay oBound(&oReceiver, &Deliver);
    oCMessageRelay oCopy(oBound);
    EXPECT_TRUE(oCopy.IsBound());
    EXPECT_EQ(oCopy.m_oCallback, oBound.m_oCallback);
}

TEST(oCMessageRelay, RelaysAndFunctorsShareTheQueueInPostingOrderAndWithdrawAlone)
{
    oSRelayFixture oF;
    oSReceiver oReceiverF{"f"};
    oCMessageFunctor oFunctor(&oReceiverF, &Deliver);
    const uint32_t au1[3] = {1, 0, 13};
    const uint32_t au2[3] = {2, 0, 13};
    const uint32_t au3[3] = {3, 0, 13};
    // These calls pass a whole block of three words; word 0 is the number that shows in the log.
    oF.m_oR.Send(oF.m_oList, au1);
    oFunctor.Send(oF.m_oList, au2);
    oF.m_oS.Send(oF.m_oList, au3);
    oFunctor.Send(oF.m_oList, au3); // posted twice: runs twice
    oF.m_oR.Send(oF.m_oList, au2);
    // Takes out "s3" only. The functor's message with the same value 3 survives, because removal
    // goes by receiver and not by content.
    oCMessageRelay::RemoveReceiver(oF.m_oList, &oF.m_oS);
    EXPECT_TRUE(oCMessageRelay::Dispatch(oF.m_oList));
    EXPECT_EQ(g_aDelivered, (std::vector<std::string>{"r1", "f2", "f3", "r2"}));
    // Withdrawing the functor's calls keeps the others in order.
    g_aDelivered.clear();
    oF.m_oR.Send(oF.m_oList, au1);
    // Sent without a block and withdrawn before Dispatch, so it never reaches the log.
    oFunctor.Send(oF.m_oList);
    oF.m_oS.Send(oF.m_oList, au2);
    oCMessageRelay::RemoveReceiver(oF.m_oList, &oFunctor);
    EXPECT_TRUE(oCMessageRelay::Dispatch(oF.m_oList));
    EXPECT_EQ(g_aDelivered, (std::vector<std::string>{"r1", "s2"}));
}

namespace
{
// What the hostile receiver does during its first delivery. The acts before the Queued ones
// withdraw the messages by RemoveReceiver before they destroy or rebuild anything.
enum class eDeliveryAct
{
    Nothing,
    RemoveOwn,
    RemoveOther,
    Post,
    DestroyOwn,
    DestroyOther,
    RebuildOther,
    DestroyList,
    RebuildList,
    // The same without RemoveReceiver: the relay or functor that goes takes
    // its messages with it.
    DestroyOwnQueued,
    DestroyOtherQueued,
    PostThenDestroyOther,
    RebuildOtherQueued,
};

// A receiver in storage of its own on the heap, a relay or a functor:
// destroyed with its storage, or rebuilt in it.
struct oSHeldReceiver
{
    // Selects which of the two optionals is used. It must be set before Build and left alone
    // afterwards, since Address and Send choose by it as well.
    bool m_bFunctor = false;
    // Two levels with different uses: resetting the outer pointer frees the storage, while
    // resetting the inner optional ends the receiver but keeps its address for the next one.
    std::unique_ptr<std::optional<oCMessageRelay>> m_pRelay = std::make_unique<std::optional<oCMessageRelay>>();
    std::unique_ptr<std::optional<oCMessageFunctor>> m_pFunctor = std::make_unique<std::optional<oCMessageFunctor>>();

    void Build(void* a_pUserData, oFnCallback a_pfnFunction)
    {
        if (m_bFunctor)
            m_pFunctor->emplace(a_pUserData, a_pfnFunction);
        else
            m_pRelay->emplace(a_pUserData, a_pfnFunction);
    }
    // Frees the storage of both kinds. The pointers are null afterwards, so no other method may be
    // called on this object.
    void Destroy()
    {
        m_pRelay.reset();
        m_pFunctor.reset();
    }
    // The new receiver is built at the address of the old one. A message left over from the old
    // one would therefore reach the new one.
    void Rebuild(void* a_pUserData, oFnCallback a_pfnFunction)
    {
        m_pRelay->reset();
        m_pFunctor->reset();
        Build(a_pUserData, a_pfnFunction);
    }
    // Address of the receiver itself, which RemoveReceiver takes to pick out its messages. A
    // receiver must have been built.
    const void* Address() const
    {
        return m_bFunctor ? static_cast<const void*>(&**m_pFunctor) : static_cast<const void*>(&**m_pRelay);
    }
    void Send(oCMessageRelay::oCMessageList& a_rList, const uint32_t a_auArguments[3])
    {
        if (m_bFunctor)
            (*m_pFunctor)->Send(a_rList, a_auArguments);
        else
            (*m_pRelay)->Send(a_rList, a_auArguments);
    }
    // Needs a receiver that still exists, so it has to come before Destroy.
    void Remove(oCMessageRelay::oCMessageList& a_rList) const { oCMessageRelay::RemoveReceiver(a_rList, Address()); }
};

// The list and the receivers H (hostile, "h") and S ("s"), each in storage
// of its own on the heap; H acts once, on its first delivery.
struct oSHostileDelivery
{
    eDeliveryAct m_eAct = eDeliveryAct::Nothing;
    // Declared before the receivers and so destroyed after them: at the end of a scene they go
    // while the list, if any, still stands.
    std::unique_ptr<std::optional<oCMessageRelay::oCMessageList>> m_pList;
    oSHeldReceiver m_oH;
    oSHeldReceiver m_oS;
    oSReceiver m_oReceiverS{"s"};
    oSReceiver m_oReceiverT{"t"};

    // Valid only while m_pList holds a list, so not after DestroyList.
    oCMessageRelay::oCMessageList& List() { return **m_pList; }
    void RemoveAll()
    {
        m_oH.Remove(List());
        m_oS.Remove(List());
    }
};

// Handler of H. Its user data is the whole scene, which lets it reach the list that is being
// dispatched and both receivers.
intptr_t HostileDeliver(void* a_pUserData, void* a_pValue)
{
    oSHostileDelivery& rScene = *static_cast<oSHostileDelivery*>(a_pUserData);
    // Logged before acting, because the act may destroy H or the list.
    g_aDelivered.push_back("h" + std::to_string(static_cast<uint32_t*>(a_pValue)[0]));
    const uint32_t au5[3] = {5, 0, 13};
    const uint32_t au6[3] = {6, 0, 13};
    const uint32_t au7[3] = {7, 0, 13};
    // The act is cleared before it runs, so a later delivery to H, such as value 3, is only
    // logged.
    switch (std::exchange(rScene.m_eAct, eDeliveryAct::Nothing))
    {
    case eDeliveryAct::Nothing: break;
    case eDeliveryAct::RemoveOwn: rScene.m_oH.Remove(rScene.List()); break;
    case eDeliveryAct::RemoveOther: rScene.m_oS.Remove(rScene.List()); break;
    case eDeliveryAct::Post: rScene.m_oS.Send(rScene.List(), au5); break;
    case eDeliveryAct::DestroyOwn:
        // Removal comes first because it needs the address of a receiver that Destroy would free.
        rScene.m_oH.Remove(rScene.List());
        rScene.m_oH.Destroy();
        break;
    case eDeliveryAct::DestroyOther:
        rScene.m_oS.Remove(rScene.List());
        rScene.m_oS.Destroy();
        break;
    case eDeliveryAct::RebuildOther:
        rScene.m_oS.Remove(rScene.List());
        rScene.m_oS.Rebuild(&rScene.m_oReceiverT, &Deliver);
        // The rebuilt receiver logs as "t" at the old address, so an old message that had survived
        // would show up as "t2" or "t4"; only "t6" is expected.
        rScene.m_oS.Send(rScene.List(), au6);
        break;
    case eDeliveryAct::DestroyList:
        rScene.RemoveAll();
        // Frees the list and its storage while Dispatch on that list is still running, so Dispatch
        // may not read it again and has to answer false.
        rScene.m_pList.reset();
        break;
    case eDeliveryAct::RebuildList:
        rScene.RemoveAll();
        // Resets only the inner optional, so the new list occupies the same address. The running
        // Dispatch must see that its own list is gone and leave 7 to the next dispatch.
        rScene.m_pList->reset();
        rScene.m_pList->emplace();
        rScene.m_oH.Send(rScene.List(), au7);
        break;
    // No removal first: H goes while its own call is running and its value 3 is still queued.
    case eDeliveryAct::DestroyOwnQueued: rScene.m_oH.Destroy(); break;
    case eDeliveryAct::DestroyOtherQueued: rScene.m_oS.Destroy(); break;
    case eDeliveryAct::PostThenDestroyOther:
        // The message posted during the dispatch must go with S just as its earlier 2 and 4 do.
        rScene.m_oS.Send(rScene.List(), au5);
        rScene.m_oS.Destroy();
        break;
    case eDeliveryAct::RebuildOtherQueued:
        rScene.m_oS.Rebuild(&rScene.m_oReceiverT, &Deliver);
        rScene.m_oS.Send(rScene.List(), au6);
        break;
    }
    return 0;
}
} // namespace

// A delivery that changes the queue, its receivers or the list itself: the
// dispatch delivers what stands, in order, and touches nothing of a list
// that went (false).
TEST(oCMessageRelay, ACallChangingTheQueueOrDestroyingTheListKeepsTheDispatchOnTrack)
{
    using oStrings = std::vector<std::string>;
    struct oSCase
    {
        const char* m_pName;
        eDeliveryAct m_eAct;
        // Expected return of Dispatch: false when the list it was called on did not survive the
        // delivery, even if another now stands in its storage.
        bool m_bAnswer;
        oStrings m_asDelivered;
        oStrings m_asNext; // by a dispatch after it, on the list that stands
    };
    const oSCase aCases[] = {
        {"nothing", eDeliveryAct::Nothing, true, {"h1", "s2", "h3", "s4"}, {}},
        {"remove its own", eDeliveryAct::RemoveOwn, true, {"h1", "s2", "s4"}, {}},
        {"remove another's", eDeliveryAct::RemoveOther, true, {"h1", "h3"}, {}},
        {"post one", eDeliveryAct::Post, true, {"h1", "s2", "h3", "s4", "s5"}, {}},
        {"destroy its own receiver", eDeliveryAct::DestroyOwn, true, {"h1", "s2", "s4"}, {}},
        {"destroy another receiver", eDeliveryAct::DestroyOther, true, {"h1", "h3"}, {}},
        {"rebuild another receiver in place", eDeliveryAct::RebuildOther, true, {"h1", "h3", "t6"}, {}},
        {"destroy the list", eDeliveryAct::DestroyList, false, {"h1"}, {}},
        {"rebuild the list in place", eDeliveryAct::RebuildList, false, {"h1"}, {"h7"}},
        {"destroy its own receiver, its messages queued", eDeliveryAct::DestroyOwnQueued, true, {"h1", "s2", "s4"}, {}},
        {"destroy another receiver, its messages queued", eDeliveryAct::DestroyOtherQueued, true, {"h1", "h3"}, {}},
        {"post for another receiver, then destroy it", eDeliveryAct::PostThenDestroyOther, true, {"h1", "h3"}, {}},
        {"rebuild another receiver in place, its messages queued", eDeliveryAct::RebuildOtherQueued, true,
         {"h1", "h3", "t6"}, {}},
    };
    // The receivers are both relays or both functors.
    for (const bool bFunctors : {false, true})
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(std::string(bFunctors ? "functors, " : "relays, ") + rCase.m_pName);
        g_aDelivered.clear();
        oSHostileDelivery oScene;
        oScene.m_eAct = rCase.m_eAct;
        oScene.m_pList = std::make_unique<std::optional<oCMessageRelay::oCMessageList>>();
        oScene.m_pList->emplace();
        // Set before the Build calls below, which choose the kind of receiver by it.
        oScene.m_oH.m_bFunctor = oScene.m_oS.m_bFunctor = bFunctors;
        oScene.m_oH.Build(&oScene, &HostileDeliver);
        oScene.m_oS.Build(&oScene.m_oReceiverS, &Deliver);
        const uint32_t au1[3] = {1, 0, 13};
        const uint32_t au2[3] = {2, 0, 13};
        const uint32_t au3[3] = {3, 0, 13};
        const uint32_t au4[3] = {4, 0, 13};
        // Queues h1, s2, h3, s4 in turn, so H acts on the very first delivery while messages of
        // both receivers are still waiting.
        oScene.m_oH.Send(oScene.List(), au1);
        oScene.m_oS.Send(oScene.List(), au2);
        oScene.m_oH.Send(oScene.List(), au3);
        oScene.m_oS.Send(oScene.List(), au4);

        // For RemoveOther, h1 runs and takes out 2 and 4, so h3 follows directly and the answer is
        // true.
        EXPECT_EQ(oCMessageRelay::Dispatch(oScene.List()), rCase.m_bAnswer);
        EXPECT_EQ(g_aDelivered, rCase.m_asDelivered);
        g_aDelivered.clear();
        // The pointer is null only after DestroyList; in the other cases a list stands and a
        // second dispatch must leave it empty.
        if (oScene.m_pList)
        {
            EXPECT_TRUE(oCMessageRelay::Dispatch(oScene.List()));
            EXPECT_EQ(oScene.List().m_oList.m_uCount, 0u);
        }
        EXPECT_EQ(g_aDelivered, rCase.m_asNext);
    }
}

// A relay destroyed with messages still queued, outside any dispatch: it
// takes them out of every list it sent to that stands, the others' messages
// keep their order, and a list destroyed (or rebuilt in its storage) before
// the relay is not touched.
TEST(oCMessageRelay, ARelayOrFunctorThatGoesTakesItsQueuedMessagesOutOfTheListsThatStand)
{
    enum class eListFate
    {
        Stands,
        Destroyed,
        RebuiltInPlace,
    };
    struct oSCase
    {
        const char* m_pName;
        // The second list's fate is settled before the receiver goes, so the receiver may still
        // remember a list that no longer exists.
        eListFate m_eSecond; // what became of the second list before the relay went
        std::vector<std::string> m_asFirst, m_asSecond;
    };
    const oSCase aCases[] = {
        {"both lists stand", eListFate::Stands, {"s2"}, {"s4"}},
        {"the second list destroyed", eListFate::Destroyed, {"s2"}, {}},
        {"the second list rebuilt in place", eListFate::RebuiltInPlace, {"s2"}, {"s5"}},
    };
    // The receiver that goes is a relay or a functor; its messages are told
    // apart from the relay's that stays.
    for (const bool bFunctor : {false, true})
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(std::string(bFunctor ? "functor, " : "relay, ") + rCase.m_pName);
        g_aDelivered.clear();
        oSReceiver oR{"r"}, oS{"s"};
        oCMessageRelay::oCMessageList oFirst;
        // On the heap inside an optional, so the list can be ended and built again at the same
        // address.
        auto pSecond = std::make_unique<std::optional<oCMessageRelay::oCMessageList>>();
        pSecond->emplace();
        std::unique_ptr<oCMessageRelay> pRelay;
        std::unique_ptr<oCMessageFunctor> pFunctor;
        if (bFunctor)
            pFunctor = std::make_unique<oCMessageFunctor>(&oR, &Deliver);
        else
            pRelay = std::make_unique<oCMessageRelay>(&oR, &Deliver);
        // Sends through whichever of the two pointers was filled; the other stays null.
        const auto SendR = [&](oCMessageRelay::oCMessageList& a_rList, const uint32_t a_auArguments[3]) {
            if (pFunctor)
                pFunctor->Send(a_rList, a_auArguments);
            else
                pRelay->Send(a_rList, a_auArguments);
        };
        oCMessageRelay oS1(&oS, &Deliver);
        const uint32_t au[5][3] = {{1, 0, 13}, {2, 0, 13}, {3, 0, 13}, {4, 0, 13}, {5, 0, 13}};
        SendR(oFirst, au[0]);
        oS1.Send(oFirst, au[1]);
        SendR(**pSecond, au[2]);
        oS1.Send(**pSecond, au[3]);
        // A second message of the same receiver, after "s2", so the first list has one to lose on
        // either side of the message that stays.
        SendR(oFirst, au[0]);
        if (rCase.m_eSecond != eListFate::Stands)
        {
            // Only the staying relay's message is withdrawn. The other receiver's 3 is still
            // queued when the list ends.
            oCMessageRelay::RemoveReceiver(**pSecond, &oS1);
            pSecond->reset();
        }
        if (rCase.m_eSecond == eListFate::RebuiltInPlace)
        {
            pSecond->emplace();
            // The new list holds only "s5". The receiver about to go never sent to it, so this
            // message must survive.
            oS1.Send(**pSecond, au[4]);
        }
        // One of the two pointers is already null and its reset does nothing; the other destroys
        // the receiver with messages still queued.
        pRelay.reset();
        pFunctor.reset();
        EXPECT_TRUE(oCMessageRelay::Dispatch(oFirst));
        EXPECT_EQ(g_aDelivered, rCase.m_asFirst);
        g_aDelivered.clear();
        // No list is left to dispatch when the second one was destroyed; the log then stays empty,
        // as that row expects.
        if (pSecond->has_value())
            EXPECT_TRUE(oCMessageRelay::Dispatch(**pSecond));
        EXPECT_EQ(g_aDelivered, rCase.m_asSecond);
    }
}
