#include "Legacy/Graphics/Core/GfxArray.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxHeap.h"
#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Core/GfxResArena.h"

#include "GfxTableReadHooks.h"
#include "GfxTestEngine.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

TEST(GfxError, TheFirstErrorWinsUntilRead)
{
    GfxStartedEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    GfxErrorSetCode(E_GFX_READ);
    GfxErrorSetCode(E_GFX_WRITE);
    GfxError oError = GfxTakeError();
    EXPECT_EQ(0u, oError.m_uPluginId);
    EXPECT_EQ(E_GFX_READ, oError.m_uCode);
    oError = GfxTakeError();
    EXPECT_EQ(0u, oError.m_uPluginId);
    EXPECT_EQ(E_GFX_NOERROR, oError.m_uCode);
    // A module-local code keeps the recording module's id; a core code drops it.
    GfxErrorSetCoreLocal(24);
    oError = GfxTakeError();
    EXPECT_EQ(0x1B7u, oError.m_uPluginId);
    EXPECT_EQ(24u, oError.m_uCode);
    const GfxError oCore{0x1B7, E_GFX_NULLP};
    EXPECT_EQ(&oCore, GfxErrorSet(&oCore));
    EXPECT_EQ(0u, GfxTakeError().m_uPluginId);
}

TEST(GfxArray, GrowsByOneThenByAQuarter)
{
    GfxStartedEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    GfxArray* pArray = GfxArrayCreateEmpty(sizeof(int), 0x30000);
    ASSERT_NE(nullptr, pArray);
    EXPECT_EQ(nullptr, GfxArrayGetDataIfAny(pArray));
    const std::uint32_t aCapacities[] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 10, 12, 12, 15};
    for (std::uint32_t i = 0; i < std::size(aCapacities); ++i)
    {
        int* pNew = static_cast<int*>(GfxArrayAppend(pArray, 0x30000));
        ASSERT_NE(nullptr, pNew);
        *pNew = int(i);
        EXPECT_EQ(aCapacities[i], pArray->m_uCapacity) << i;
    }
    // AppendN grows to capacity + capacity / 4 + n when needed.
    ASSERT_NE(nullptr, GfxArrayAppendN(pArray, 5, 0x30000));
    EXPECT_EQ(18u, GfxArrayGetCount(pArray));
    EXPECT_EQ(15u + 3u + 5u, pArray->m_uCapacity);
    GfxArrayRemoveAt(pArray, 0);
    EXPECT_EQ(1, *static_cast<int*>(GfxArrayGetElement(pArray, 0)));
    EXPECT_EQ(12, *static_cast<int*>(GfxArrayGetElement(pArray, 11)));
    GfxArrayShrinkBy(pArray, 100);
    EXPECT_EQ(0u, GfxArrayGetCount(pArray));
    EXPECT_EQ(nullptr, GfxArrayDetachData(pArray)); // count 0: the data is freed

    GfxArray* pKept = GfxArrayCreate(sizeof(int), 2, 0x30000);
    ASSERT_NE(nullptr, pKept);
    *static_cast<int*>(GfxArrayAppend(pKept, 0x30000)) = 7;
    int* pData = static_cast<int*>(GfxArrayDetachData(pKept));
    ASSERT_NE(nullptr, pData);
    EXPECT_EQ(7, pData[0]);
    GfxFree(pData);
}

namespace
{
std::vector<std::uint32_t> s_vGfxEvicted;
void GfxRecordEviction(GfxResEntry* a_pEntry)
{
    s_vGfxEvicted.push_back(a_pEntry->m_uUserValue);
}
} // namespace

TEST(GfxResArena, EvictsTheOldestEntriesFirst)
{
    GfxEngineInit(nullptr);
    EXPECT_EQ(1, GfxResArenaSetSize(100)); // before the arena opens: kept for its open
    int iWindow = 0;
    ASSERT_EQ(1, GfxEngineOpen(&iWindow));
    ASSERT_EQ(1, GfxEngineStart());
    EXPECT_EQ(100u, GfxResArenaGetSize());
    s_vGfxEvicted.clear();
    const oCLifeAnchor oHolder; // of the slots below
    GfxResEntry* pFirst = nullptr;
    GfxResEntry* pSecond = nullptr;
    GfxResEntry* pThird = nullptr;
    ASSERT_NE(nullptr, GfxResArenaAlloc(&pFirst, &oHolder, 1, 40, &GfxRecordEviction));
    ASSERT_NE(nullptr, GfxResArenaAlloc(&pSecond, &oHolder, 2, 40, &GfxRecordEviction));
    GfxResArenaFlushFrame();
    EXPECT_EQ(0u, GfxResArenaGetWorkingSize());
    ASSERT_NE(nullptr, GfxResArenaAlloc(&pThird, &oHolder, 3, 30, &GfxRecordEviction));
    EXPECT_EQ(std::vector<std::uint32_t>{1}, s_vGfxEvicted);
    EXPECT_EQ(nullptr, pFirst);
    EXPECT_NE(nullptr, pSecond);
    EXPECT_EQ(30u, GfxResArenaGetWorkingSize());
    GfxResEntry* pFourth = nullptr;
    ASSERT_NE(nullptr, GfxResArenaAlloc(&pFourth, &oHolder, 4, 70, &GfxRecordEviction));
    EXPECT_EQ((std::vector<std::uint32_t>{1, 2}), s_vGfxEvicted);
    // Entries of the current frame go once the older ones are gone.
    GfxResEntry* pFifth = nullptr;
    ASSERT_NE(nullptr, GfxResArenaAlloc(&pFifth, &oHolder, 5, 10, &GfxRecordEviction));
    EXPECT_EQ((std::vector<std::uint32_t>{1, 2, 3}), s_vGfxEvicted);
    EXPECT_EQ(nullptr, pThird);
    EXPECT_EQ(110u, GfxResArenaGetWorkingSize()); // 80 in this frame's list + 30 evicted from it
    // Too big for the arena: nothing fits, the owner is cleared.
    GfxResEntry* pHuge = reinterpret_cast<GfxResEntry*>(1);
    EXPECT_EQ(nullptr, GfxResArenaAlloc(&pHuge, &oHolder, 5, 101, &GfxRecordEviction));
    EXPECT_EQ(nullptr, pHuge);
    EXPECT_EQ(12u, GfxTakeError().m_uCode);
    EXPECT_EQ(1, GfxResArenaEmpty());
    GfxEngineStop();
    GfxEngineClose();
    GfxEngineTerm();
}

namespace
{
// What the destroy callback of the first entry does while it is freed or
// evicted.
enum class EArenaCallback
{
    Nothing,
    FreeItAgain,
    DestroyItsOwner,
    FreeAnother,
    AddOne,
    RebuildAnotherInItsSlot,
};

struct SArenaOwner
{
    GfxResEntry* m_pSlot = nullptr;
    oCLifeAnchor m_oLife;
};

struct SArenaCallbackCase
{
    const char* m_pName;
    EArenaCallback m_eCallback;
    std::vector<std::uint32_t> m_vFreed; // user values, in the order the callbacks ran
    // Of those, the entries the callback allocated: when it ran in the
    // emptying they wait for the next one.
    std::vector<std::uint32_t> m_vWaiting;
};

struct SArenaCallbackState
{
    EArenaCallback m_eCallback = EArenaCallback::Nothing;
    bool m_bDone = false;
    SArenaOwner* m_pFirst = nullptr;
    SArenaOwner* m_pSecond = nullptr;
    SArenaOwner m_oAdded;
    std::vector<std::uint32_t> m_vFreed;
};
SArenaCallbackState* s_pArenaState = nullptr;

void GfxArenaCallback(GfxResEntry* a_pEntry)
{
    SArenaCallbackState& rState = *s_pArenaState;
    rState.m_vFreed.push_back(a_pEntry->m_uUserValue);
    if (a_pEntry->m_uUserValue != 1 || rState.m_bDone)
        return;
    rState.m_bDone = true;
    switch (rState.m_eCallback)
    {
    case EArenaCallback::Nothing:
        break;
    case EArenaCallback::FreeItAgain:
        EXPECT_EQ(1, GfxResArenaFree(a_pEntry));
        break;
    case EArenaCallback::DestroyItsOwner:
        delete rState.m_pFirst;
        rState.m_pFirst = nullptr;
        break;
    case EArenaCallback::FreeAnother:
        EXPECT_EQ(1, GfxResArenaFree(rState.m_pSecond->m_pSlot));
        break;
    case EArenaCallback::AddOne:
        EXPECT_NE(nullptr, GfxResArenaAlloc(&rState.m_oAdded.m_pSlot, &rState.m_oAdded.m_oLife, 4, 16,
                                            &GfxArenaCallback));
        break;
    case EArenaCallback::RebuildAnotherInItsSlot:
        EXPECT_EQ(1, GfxResArenaFree(rState.m_pSecond->m_pSlot));
        EXPECT_NE(nullptr, GfxResArenaAlloc(&rState.m_pSecond->m_pSlot, &rState.m_pSecond->m_oLife, 3, 16,
                                            &GfxArenaCallback));
        break;
    }
}
} // namespace

TEST(GfxResArena, ADestroyCallbackThatChangesTheArenaOrDestroysTheOwnerIsMet)
{
    const SArenaCallbackCase aCases[] = {
        {"does nothing", EArenaCallback::Nothing, {1, 2}, {}},
        {"frees the same entry again", EArenaCallback::FreeItAgain, {1, 2}, {}},
        {"destroys the entry's owner", EArenaCallback::DestroyItsOwner, {1, 2}, {}},
        {"frees another entry", EArenaCallback::FreeAnother, {1, 2}, {}},
        {"adds an entry", EArenaCallback::AddOne, {1, 2, 4}, {4}},
        {"frees another entry and allocates one in its slot", EArenaCallback::RebuildAnotherInItsSlot, {1, 2, 3}, {3}},
    };
    GfxStartedEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    ASSERT_EQ(1, GfxResArenaSetSize(1 << 12));
    for (const bool bEvicted : {false, true})
        for (const SArenaCallbackCase& rCase : aCases)
        {
            SCOPED_TRACE(std::string(rCase.m_pName) + (bEvicted ? ", evicted" : ", freed"));
            SArenaCallbackState oState;
            oState.m_eCallback = rCase.m_eCallback;
            s_pArenaState = &oState;
            oState.m_pFirst = new SArenaOwner;
            oState.m_pSecond = new SArenaOwner;
            ASSERT_NE(nullptr, GfxResArenaAlloc(&oState.m_pFirst->m_pSlot, &oState.m_pFirst->m_oLife, 1, 16,
                                                &GfxArenaCallback));
            ASSERT_NE(nullptr, GfxResArenaAlloc(&oState.m_pSecond->m_pSlot, &oState.m_pSecond->m_oLife, 2, 16,
                                                &GfxArenaCallback));
            if (!bEvicted)
            {
                SArenaOwner* const pFirst = oState.m_pFirst;
                EXPECT_EQ(1, GfxResArenaFree(pFirst->m_pSlot));
                if (oState.m_pFirst)
                    EXPECT_EQ(nullptr, oState.m_pFirst->m_pSlot);
            }
            EXPECT_EQ(1, GfxResArenaEmpty()); // the oldest, the first entry, goes first
            if (bEvicted && !rCase.m_vWaiting.empty())
            {
                const std::vector<std::uint32_t> vFirst(rCase.m_vFreed.begin(),
                                                        rCase.m_vFreed.end() - std::ptrdiff_t(rCase.m_vWaiting.size()));
                EXPECT_EQ(vFirst, oState.m_vFreed);
                EXPECT_EQ(16u * rCase.m_vWaiting.size(), GfxResArenaGetWorkingSize());
                EXPECT_EQ(1, GfxResArenaEmpty()); // now the entries the callback allocated go
            }
            EXPECT_EQ(rCase.m_vFreed, oState.m_vFreed);
            EXPECT_EQ(0u, GfxResArenaGetWorkingSize());
            if (oState.m_pFirst)
                EXPECT_EQ(nullptr, oState.m_pFirst->m_pSlot);
            EXPECT_EQ(nullptr, oState.m_pSecond->m_pSlot);
            EXPECT_EQ(nullptr, oState.m_oAdded.m_pSlot);
            // The arena is whole: an entry allocated now is freed alone.
            SArenaOwner oAfter;
            ASSERT_NE(nullptr, GfxResArenaAlloc(&oAfter.m_pSlot, &oAfter.m_oLife, 5, 16, &GfxArenaCallback));
            EXPECT_EQ(16u, GfxResArenaGetWorkingSize());
            EXPECT_EQ(1, GfxResArenaFree(oAfter.m_pSlot));
            EXPECT_EQ(rCase.m_vFreed.size() + 1, oState.m_vFreed.size());
            EXPECT_EQ(0u, GfxResArenaGetWorkingSize());
            delete oState.m_pFirst;
            delete oState.m_pSecond;
            s_pArenaState = nullptr;
        }
}

namespace
{
// What the destroy callbacks do while the arena is emptied: entries 1 and 2
// are older, 3 and 4 of the current frame, so 1, 2, 3, 4 is the order.
enum class EEmptyingCallback
{
    AllocateEachTime,     // every callback allocates an entry
    FreeOneNotReached,    // entry 1's frees entry 3
    RebuildOneNotReached, // entry 1's frees entry 3 and allocates entry 5 in its storage
    CloseTheArena,        // entry 1's stops the engine, which closes the arena
};

struct SEmptyingState
{
    EEmptyingCallback m_eCallback = EEmptyingCallback::AllocateEachTime;
    SArenaOwner m_aOwners[4];
    SArenaOwner m_aAdded[64]; // a bound for an emptying that would never end
    std::uint32_t m_uAdded = 0;
    void* m_pThirdStorage = nullptr;
    void* m_pRebuiltStorage = nullptr;
    std::vector<std::uint32_t> m_vFreed;
};
SEmptyingState* s_pEmptying = nullptr;

void GfxEmptyingCallback(GfxResEntry* a_pEntry)
{
    SEmptyingState& rState = *s_pEmptying;
    rState.m_vFreed.push_back(a_pEntry->m_uUserValue);
    switch (rState.m_eCallback)
    {
    case EEmptyingCallback::AllocateEachTime:
        if (rState.m_uAdded < std::size(rState.m_aAdded))
        {
            SArenaOwner& rAdded = rState.m_aAdded[rState.m_uAdded];
            EXPECT_NE(nullptr, GfxResArenaAlloc(&rAdded.m_pSlot, &rAdded.m_oLife, 100 + rState.m_uAdded, 16,
                                                &GfxEmptyingCallback));
            ++rState.m_uAdded;
        }
        break;
    case EEmptyingCallback::FreeOneNotReached:
        if (a_pEntry->m_uUserValue == 1)
            EXPECT_EQ(1, GfxResArenaFree(rState.m_aOwners[2].m_pSlot));
        break;
    case EEmptyingCallback::RebuildOneNotReached:
        if (a_pEntry->m_uUserValue == 1)
        {
            rState.m_pThirdStorage = rState.m_aOwners[2].m_pSlot;
            SGfxReusedMemory::s_bKeepFreed = true;
            EXPECT_EQ(1, GfxResArenaFree(rState.m_aOwners[2].m_pSlot));
            SGfxReusedMemory::s_bKeepFreed = false;
            rState.m_pRebuiltStorage = GfxResArenaAlloc(
                &rState.m_aOwners[2].m_pSlot, &rState.m_aOwners[2].m_oLife, 5, 16, &GfxEmptyingCallback);
        }
        break;
    case EEmptyingCallback::CloseTheArena:
        if (a_pEntry->m_uUserValue == 1)
            EXPECT_EQ(1, GfxEngineStop());
        break;
    }
}
} // namespace

TEST(GfxResArena, AnEmptyingGoesOverTheEntriesPresentAtItsStart)
{
    struct SCase
    {
        const char* m_pName;
        EEmptyingCallback m_eCallback;
        bool m_bSetSize; // GfxResArenaSetSize(0) empties instead of GfxResArenaEmpty
        int m_iAnswer;
        std::vector<std::uint32_t> m_vFreed;   // by the emptying
        std::vector<std::uint32_t> m_vWaiting; // left for the next one
        std::uint32_t m_uWorking;              // the working size then (SetSize counts this frame's evictions)
    };
    const SCase aCases[] = {
        {"allocates each time, emptied", EEmptyingCallback::AllocateEachTime, false, 1, {1, 2, 3, 4}, {100, 101, 102, 103}, 64},
        {"frees one not reached, emptied", EEmptyingCallback::FreeOneNotReached, false, 1, {1, 3, 2, 4}, {}, 0},
        {"frees one not reached, set to 0", EEmptyingCallback::FreeOneNotReached, true, 1, {1, 3, 2, 4}, {}, 16},
        {"rebuilds one not reached, emptied", EEmptyingCallback::RebuildOneNotReached, false, 1, {1, 3, 2, 4}, {5}, 16},
        {"rebuilds one not reached, set to 16", EEmptyingCallback::RebuildOneNotReached, true, 1, {1, 3, 2, 4}, {5}, 32},
        {"closes the arena, emptied", EEmptyingCallback::CloseTheArena, false, 1, {1, 2, 3, 4}, {}, 0},
        {"closes the arena, set to 0", EEmptyingCallback::CloseTheArena, true, 0, {1, 2, 3, 4}, {}, 0},
    };
    GfxStartedEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    SGfxReusedMemory oMemory;
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        ASSERT_EQ(GfxEngineStateStarted, GfxEngineGetState());
        ASSERT_EQ(1, GfxResArenaSetSize(1 << 12));
        SEmptyingState oState;
        oState.m_eCallback = rCase.m_eCallback;
        s_pEmptying = &oState;
        for (std::uint32_t u = 0; u < 4; ++u)
        {
            if (u == 2)
                GfxResArenaFlushFrame();
            ASSERT_NE(nullptr, GfxResArenaAlloc(&oState.m_aOwners[u].m_pSlot, &oState.m_aOwners[u].m_oLife,
                                                u + 1, 16, &GfxEmptyingCallback));
        }
        const std::uint32_t uLeft = rCase.m_eCallback == EEmptyingCallback::RebuildOneNotReached && rCase.m_bSetSize ? 16 : 0;
        EXPECT_EQ(rCase.m_iAnswer, rCase.m_bSetSize ? GfxResArenaSetSize(uLeft) : GfxResArenaEmpty());
        EXPECT_EQ(rCase.m_vFreed, oState.m_vFreed);
        if (rCase.m_eCallback == EEmptyingCallback::RebuildOneNotReached)
        {
            EXPECT_EQ(oState.m_pThirdStorage, oState.m_pRebuiltStorage); // built in the freed one's storage
            EXPECT_EQ(oState.m_pRebuiltStorage, oState.m_aOwners[2].m_pSlot);
        }
        if (rCase.m_eCallback == EEmptyingCallback::CloseTheArena)
        {
            ASSERT_EQ(1, GfxEngineStart()); // the engine (and an empty arena) again
            EXPECT_EQ(0u, GfxResArenaGetWorkingSize());
            s_pEmptying = nullptr;
            continue;
        }
        EXPECT_EQ(rCase.m_uWorking, GfxResArenaGetWorkingSize());
        // The next emptying takes the entries left, the callbacks' own among them.
        oState.m_eCallback = EEmptyingCallback::FreeOneNotReached;
        oState.m_vFreed.clear();
        EXPECT_EQ(1, GfxResArenaEmpty());
        EXPECT_EQ(rCase.m_vWaiting, oState.m_vFreed);
        EXPECT_EQ(0u, GfxResArenaGetWorkingSize());
        s_pEmptying = nullptr;
    }
}

TEST(GfxResArena, AnAllocationMakesRoomFromTheEntriesPresentAtItsStart)
{
    // Four entries of 16 fill an arena of 64 (1 and 2 older, 3 and 4 of the
    // current frame); the allocation makes room oldest first and fails, the
    // owner cleared, when the entries its callbacks allocated keep it full.
    struct SCase
    {
        const char* m_pName;
        EEmptyingCallback m_eCallback;
        std::uint32_t m_uSize;
        bool m_bMade;                          // the allocation got its room
        std::vector<std::uint32_t> m_vFreed;   // by the allocation
        std::vector<std::uint32_t> m_vWaiting; // freed by the emptying after it (6 is the new entry)
        std::uint32_t m_uWorking;              // this frame's bytes then, evictions of it counted
    };
    const SCase aCases[] = {
        {"allocates each time", EEmptyingCallback::AllocateEachTime, 16, false, {1, 2, 3, 4}, {100, 101, 102, 103}, 96},
        {"frees one not reached", EEmptyingCallback::FreeOneNotReached, 16, true, {1, 3}, {2, 4, 6}, 32},
        {"frees one not reached, all of it", EEmptyingCallback::FreeOneNotReached, 64, true, {1, 3, 2, 4}, {6}, 80},
        {"rebuilds one not reached", EEmptyingCallback::RebuildOneNotReached, 64, false, {1, 3, 2, 4}, {5}, 32},
        {"closes the arena", EEmptyingCallback::CloseTheArena, 16, false, {1, 2, 3, 4}, {}, 0},
    };
    GfxStartedEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    SGfxReusedMemory oMemory;
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        ASSERT_EQ(GfxEngineStateStarted, GfxEngineGetState());
        ASSERT_EQ(1, GfxResArenaSetSize(64));
        SEmptyingState oState;
        oState.m_eCallback = rCase.m_eCallback;
        s_pEmptying = &oState;
        for (std::uint32_t u = 0; u < 4; ++u)
        {
            if (u == 2)
                GfxResArenaFlushFrame();
            ASSERT_NE(nullptr, GfxResArenaAlloc(&oState.m_aOwners[u].m_pSlot, &oState.m_aOwners[u].m_oLife,
                                                u + 1, 16, &GfxEmptyingCallback));
        }
        (void)GfxTakeError();
        SArenaOwner oNew;
        oNew.m_pSlot = reinterpret_cast<GfxResEntry*>(1);
        GfxResEntry* const pNew =
            GfxResArenaAlloc(&oNew.m_pSlot, &oNew.m_oLife, 6, rCase.m_uSize, &GfxEmptyingCallback);
        EXPECT_EQ(rCase.m_bMade, pNew != nullptr);
        EXPECT_EQ(rCase.m_vFreed, oState.m_vFreed);
        if (rCase.m_eCallback == EEmptyingCallback::RebuildOneNotReached)
        {
            EXPECT_EQ(oState.m_pThirdStorage, oState.m_pRebuiltStorage); // built in the freed one's storage
            EXPECT_EQ(oState.m_pRebuiltStorage, oState.m_aOwners[2].m_pSlot);
        }
        if (rCase.m_eCallback == EEmptyingCallback::CloseTheArena)
        {
            // No arena any more: nothing was allocated, the owner cleared
            // before the first callback ran.
            EXPECT_EQ(nullptr, oNew.m_pSlot);
            ASSERT_EQ(1, GfxEngineStart());
            EXPECT_EQ(0u, GfxResArenaGetWorkingSize());
            s_pEmptying = nullptr;
            continue;
        }
        EXPECT_EQ(pNew, oNew.m_pSlot);
        if (!rCase.m_bMade)
            EXPECT_EQ(std::uint32_t(GfxErrArenaFull), GfxTakeError().m_uCode);
        EXPECT_EQ(rCase.m_uWorking, GfxResArenaGetWorkingSize());
        // The emptying takes the entries left, the callbacks' own among them.
        oState.m_eCallback = EEmptyingCallback::FreeOneNotReached;
        oState.m_vFreed.clear();
        EXPECT_EQ(1, GfxResArenaEmpty());
        EXPECT_EQ(rCase.m_vWaiting, oState.m_vFreed);
        EXPECT_EQ(0u, GfxResArenaGetWorkingSize());
        s_pEmptying = nullptr;
    }
}

namespace
{
// The allocation's owner slot sits in a holder that entry 1's destroy
// callback deletes; the callback then allocates an entry of its own (7) that
// keeps the arena full, or stops the engine.
struct SFreedHolderState
{
    bool m_bClose = false;
    SArenaOwner* m_pHolder = nullptr;
    SArenaOwner m_aOwners[4];
    SArenaOwner m_oAdded;
    std::vector<std::uint32_t> m_vFreed;
};
SFreedHolderState* s_pFreedHolder = nullptr;

void GfxFreedHolderCallback(GfxResEntry* a_pEntry)
{
    SFreedHolderState& rState = *s_pFreedHolder;
    rState.m_vFreed.push_back(a_pEntry->m_uUserValue);
    if (a_pEntry->m_uUserValue != 1)
        return;
    delete rState.m_pHolder;
    rState.m_pHolder = nullptr;
    if (rState.m_bClose)
        EXPECT_EQ(1, GfxEngineStop());
    else
        EXPECT_NE(nullptr, GfxResArenaAlloc(&rState.m_oAdded.m_pSlot, &rState.m_oAdded.m_oLife, 7, 16,
                                            &GfxFreedHolderCallback));
}
} // namespace

TEST(GfxResArena, AnAllocationWhoseOwnerACallbackDeletesFailsWithoutWritingIt)
{
    struct SCase
    {
        const char* m_pName;
        bool m_bClose;
        std::vector<std::uint32_t> m_vFreed;   // by the allocation
        std::vector<std::uint32_t> m_vWaiting; // freed by the emptying after it
    };
    const SCase aCases[] = {
        {"allocates, keeping the arena full", false, {1, 2, 3, 4}, {7}},
        {"closes the arena", true, {1, 2, 3, 4}, {}},
    };
    GfxStartedEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        ASSERT_EQ(GfxEngineStateStarted, GfxEngineGetState());
        ASSERT_EQ(1, GfxResArenaSetSize(64));
        SFreedHolderState oState;
        oState.m_bClose = rCase.m_bClose;
        s_pFreedHolder = &oState;
        for (std::uint32_t u = 0; u < 4; ++u)
            ASSERT_NE(nullptr, GfxResArenaAlloc(&oState.m_aOwners[u].m_pSlot, &oState.m_aOwners[u].m_oLife,
                                                u + 1, 16, &GfxFreedHolderCallback));
        (void)GfxTakeError();
        oState.m_pHolder = new SArenaOwner;
        EXPECT_EQ(nullptr, GfxResArenaAlloc(&oState.m_pHolder->m_pSlot, &oState.m_pHolder->m_oLife, 6, 64,
                                            &GfxFreedHolderCallback));
        EXPECT_EQ(nullptr, oState.m_pHolder);
        EXPECT_EQ(rCase.m_vFreed, oState.m_vFreed);
        oState.m_vFreed.clear();
        if (rCase.m_bClose)
        {
            EXPECT_EQ(std::uint32_t(E_GFX_NOERROR), GfxTakeError().m_uCode);
            ASSERT_EQ(1, GfxEngineStart());
        }
        else
            EXPECT_EQ(std::uint32_t(GfxErrArenaFull), GfxTakeError().m_uCode);
        EXPECT_EQ(1, GfxResArenaEmpty());
        EXPECT_EQ(rCase.m_vWaiting, oState.m_vFreed);
        s_pFreedHolder = nullptr;
    }
}

namespace
{
// What entry 1's destroy callback does while an allocation into the
// holder's slot evicts it.
enum class EHolderCallback
{
    FreeAnother, // frees entry 2, not reached yet
    AddOne,      // allocates entry 7 for another owner
    DeleteTheHolder,
    RebuildTheHolder, // deletes it and builds another in its storage
    FillTheSlot,      // allocates entry 7 into the same slot
};

struct SHolderState
{
    EHolderCallback m_eCallback = EHolderCallback::FreeAnother;
    SArenaOwner* m_pHolder = nullptr;
    SArenaOwner m_aOwners[4];
    SArenaOwner m_oAdded;
    GfxResEntry* m_pFilled = nullptr;
    std::vector<std::uint32_t> m_vFreed;
};
SHolderState* s_pHolderState = nullptr;

void GfxHolderCallback(GfxResEntry* a_pEntry)
{
    SHolderState& rState = *s_pHolderState;
    rState.m_vFreed.push_back(a_pEntry->m_uUserValue);
    if (a_pEntry->m_uUserValue != 1)
        return;
    switch (rState.m_eCallback)
    {
    case EHolderCallback::FreeAnother:
        EXPECT_EQ(1, GfxResArenaFree(rState.m_aOwners[1].m_pSlot));
        break;
    case EHolderCallback::AddOne:
        EXPECT_NE(nullptr, GfxResArenaAlloc(&rState.m_oAdded.m_pSlot, &rState.m_oAdded.m_oLife, 7, 16,
                                            &GfxHolderCallback));
        break;
    case EHolderCallback::DeleteTheHolder:
        delete rState.m_pHolder;
        rState.m_pHolder = nullptr;
        break;
    case EHolderCallback::RebuildTheHolder:
        rState.m_pHolder->~SArenaOwner();
        new (rState.m_pHolder) SArenaOwner;
        break;
    case EHolderCallback::FillTheSlot:
        rState.m_pFilled = GfxResArenaAlloc(&rState.m_pHolder->m_pSlot, &rState.m_pHolder->m_oLife, 7, 16,
                                            &GfxHolderCallback);
        EXPECT_NE(nullptr, rState.m_pFilled);
        break;
    }
}
} // namespace

// Four entries of 16 fill an arena of 64; an allocation of 32 (entry 6) into
// a holder's slot evicts from entry 1 on. The holder's life is guarded across
// the callbacks: the entry is made and written only while the holder stands
// and its slot was left empty, and an emptying afterwards finds every slot
// naming what it holds.
TEST(GfxResArena, AnAllocationWritesItsSlotOnlyWhileTheHolderStandsAndTheSlotIsLeftEmpty)
{
    struct SCase
    {
        const char* m_pName;
        EHolderCallback m_eCallback;
        bool m_bHolderLife;  // the allocation is given the holder's life
        bool m_bHeldEntry2;  // entry 2 was allocated into the holder's slot
        bool m_bMade;        // the allocation answers its entry
        std::vector<std::uint32_t> m_vFreed;   // by the allocation
        std::vector<std::uint32_t> m_vWaiting; // freed by the emptying after it
    };
    // clang-format off
    const SCase aCases[] = {
        {"frees another entry", EHolderCallback::FreeAnother, true, false, true, {1, 2}, {3, 4, 6}},
        {"adds an entry", EHolderCallback::AddOne, true, false, true, {1, 2, 3}, {4, 7, 6}},
        {"deletes the holder", EHolderCallback::DeleteTheHolder, true, false, false, {1, 2}, {3, 4}},
        {"rebuilds the holder in its storage", EHolderCallback::RebuildTheHolder, true, false, false, {1, 2}, {3, 4}},
        {"fills the same slot", EHolderCallback::FillTheSlot, true, false, false, {1, 2, 3}, {4, 7}},
        {"fills the same slot, whose old entry goes after", EHolderCallback::FillTheSlot, true, true, false,
         {1, 2, 3}, {4, 7}},
        {"(a slot without its holder's life)", EHolderCallback::DeleteTheHolder, false, false, false, {},
         {1, 2, 3, 4}},
    };
    // clang-format on
    GfxStartedEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        ASSERT_EQ(1, GfxResArenaSetSize(64));
        SHolderState oState;
        oState.m_eCallback = rCase.m_eCallback;
        s_pHolderState = &oState;
        oState.m_pHolder = new SArenaOwner;
        SArenaOwner* const pStorage = oState.m_pHolder;
        for (std::uint32_t u = 0; u < 4; ++u)
        {
            SArenaOwner& rOwner = u == 1 && rCase.m_bHeldEntry2 ? *pStorage : oState.m_aOwners[u];
            ASSERT_NE(nullptr, GfxResArenaAlloc(&rOwner.m_pSlot, &rOwner.m_oLife, u + 1, 16, &GfxHolderCallback));
        }
        (void)GfxTakeError();
        GfxResEntry* const pMade =
            GfxResArenaAlloc(&pStorage->m_pSlot, rCase.m_bHolderLife ? &pStorage->m_oLife : nullptr, 6, 32,
                             &GfxHolderCallback);
        EXPECT_EQ(rCase.m_bMade, pMade != nullptr);
        EXPECT_EQ(rCase.m_vFreed, oState.m_vFreed);
        EXPECT_EQ(rCase.m_bHolderLife ? std::uint32_t(E_GFX_NOERROR) : std::uint32_t(GfxErrArenaFull),
                  GfxTakeError().m_uCode);
        if (oState.m_pHolder)
            EXPECT_EQ(rCase.m_eCallback == EHolderCallback::FillTheSlot ? oState.m_pFilled : pMade,
                      oState.m_pHolder->m_pSlot);
        oState.m_vFreed.clear();
        EXPECT_EQ(1, GfxResArenaEmpty());
        EXPECT_EQ(rCase.m_vWaiting, oState.m_vFreed);
        if (oState.m_pHolder)
            EXPECT_EQ(nullptr, oState.m_pHolder->m_pSlot);
        for (const SArenaOwner& rOwner : oState.m_aOwners)
            EXPECT_EQ(nullptr, rOwner.m_pSlot);
        EXPECT_EQ(nullptr, oState.m_oAdded.m_pSlot);
        delete oState.m_pHolder;
        s_pHolderState = nullptr;
    }
}

TEST(GfxFreeList, PooledEntriesAreReusedAndForeignAddressesRefused)
{
    GfxStartedEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    GfxFreeList* pList = GfxFreeListCreate(24, 16, 0, 0, nullptr, 0x40000);
    ASSERT_NE(nullptr, pList);
    std::vector<void*> vEntries;
    for (int i = 0; i < 16; ++i)
        vEntries.push_back(GfxFreeListAllocPooled(pList, 0x30000));
    EXPECT_EQ(pList, GfxFreeListFreePooled(pList, vEntries[3]));
    EXPECT_EQ(vEntries[3], GfxFreeListAllocPooled(pList, 0x30000));
    int iForeign = 0;
    EXPECT_EQ(nullptr, GfxFreeListFreePooled(pList, &iForeign));
    void* pSeventeenth = GfxFreeListAllocPooled(pList, 0x30000); // a second block
    int iUsed = 0;
    GfxFreeListForAllUsed(pList, [](void*, void* a_pCount) { ++*static_cast<int*>(a_pCount); }, &iUsed);
    EXPECT_EQ(17, iUsed);
    // Freeing the only entry of the second block releases that block at once.
    EXPECT_EQ(pList, GfxFreeListFreePooled(pList, pSeventeenth));
    for (void* pEntry : vEntries)
        GfxFreeListFreePooled(pList, pEntry);
    EXPECT_EQ(0u, GfxFreeListPurge(pList)); // the last block went with its last entry
    GfxFreeListDestroy(pList);
}

TEST(GfxFreeList, EveryEntryPointTakesItsSizesInItsOwnOrder)
{
    GfxStartedEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    struct Case { GfxFreeList* m_pList; std::uint32_t m_uAlignment; };
    const Case aCases[] = {
        {GfxFreeListCreate(24, 16, 8, 0, nullptr, 0x40000), 8},
        {GfxFreeListCreateByCount(16, 24, 8, 0, nullptr, 0x40000), 8},
        {GfxFreeListCreateSimple(24, 16, 0x40000), 4},
    };
    for (const Case& oCase : aCases)
    {
        ASSERT_NE(nullptr, oCase.m_pList);
        EXPECT_EQ(16u, oCase.m_pList->m_uEntriesPerBlock);
        EXPECT_GE(oCase.m_pList->m_uEntrySize, 24u);
        EXPECT_EQ(0u, oCase.m_pList->m_uEntrySize % oCase.m_uAlignment);
        GfxFreeListDestroy(oCase.m_pList);
    }
}

TEST(GfxHeap, FirstFitSplitsMergesAndResizesInPlace)
{
    alignas(32) static unsigned char s_aArea[1024];
    EXPECT_EQ(0, GfxHeapCreate(s_aArea, 64));
    ASSERT_EQ(1, GfxHeapCreate(s_aArea, sizeof(s_aArea)));
    auto* pHeap = reinterpret_cast<GfxHeap*>(s_aArea);
    std::uint32_t uUsed = 0, uFree = 0, uLargestUsed = 0, uLargestFree = 0, uSmallestUsed = 0, uSmallestFree = 0;
    GfxHeapGetStats(pHeap, &uUsed, &uFree, &uLargestUsed, &uLargestFree, &uSmallestUsed, &uSmallestFree);
    const std::uint32_t uAll = uFree;
    EXPECT_EQ(1024u - 32u - 32u, uAll); // header block at 32, one block header
    void* pA = GfxHeapAlloc(pHeap, 40);   // 64 bytes
    void* pB = GfxHeapAlloc(pHeap, 100);  // 128 bytes
    ASSERT_NE(nullptr, pA);
    ASSERT_NE(nullptr, pB);
    EXPECT_EQ(static_cast<unsigned char*>(pA) + 64 + 32, pB);
    GfxHeapGetStats(pHeap, &uUsed, &uFree, &uLargestUsed, &uLargestFree, &uSmallestUsed, &uSmallestFree);
    EXPECT_EQ(192u, uUsed);
    EXPECT_EQ(128u, uLargestUsed);
    EXPECT_EQ(64u, uSmallestUsed);
    // Growing A moves it (B follows); growing B absorbs the free rest in place.
    EXPECT_EQ(pB, GfxHeapResize(pB, 300));
    void* pMoved = GfxHeapResize(pA, 200);
    ASSERT_NE(nullptr, pMoved);
    EXPECT_NE(pA, pMoved);
    GfxHeapFree(pB);
    GfxHeapFree(pMoved);
    GfxHeapGetStats(pHeap, &uUsed, &uFree, nullptr, &uLargestFree, nullptr, nullptr);
    EXPECT_EQ(0u, uUsed);
    EXPECT_EQ(uAll, uLargestFree); // everything merged back into one block
    EXPECT_EQ(nullptr, GfxHeapAlloc(pHeap, uAll + 1));
    EXPECT_NE(nullptr, GfxHeapZeroAlloc(pHeap, 4, 8));
}
