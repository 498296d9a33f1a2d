#include "GfxParticleTestEngine.h"

#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/World/GfxAtomic.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

// The emitter walks with callbacks that change the ring they walk: the
// emitters of an atomic (the for-all walk, the passes, the render, the
// stream size and write, the copy) and the batches of an emitter (the
// for-all walk, the render's batch loop).

namespace
{
enum class EGfxHostileAct
{
    Nothing,
    DestroySelf,
    DestroyNext,
    DestroyLast, // the last of the three
    AddOne,
    RebuildNext, // destroy the next one, build another in its storage, add it
    RebuildLast, // the same for the last of the three
    TakeOut,     // the atomic's emitters handed out for a new one
    DestroyOwner,
    RebuildSelf,        // a batch out of its ring for its update built again in its storage
    RebuildSelfAndLink, // the same, linked on the active ring by the callback
};

// Where the act runs: the callback of a walk, or a class slot a walk calls.
enum class EGfxHostileSlot
{
    ForAllEmitters,
    BeforeUpdate,   // GfxAtomicUpdateEmitters
    ParticleUpdate, // GfxAtomicUpdateParticles, the emitter's one batch
    RenderBegin,    // GfxAtomicRenderEmitters
    ForAllBatches,
    BatchRender, // GfxAtomicRenderEmitters, the emitter's batches
    BatchUpdate, // GfxAtomicUpdateParticles, the emitter's batches
    StreamSize,  // GfxAtomicEmittersStreamSize
    StreamWrite, // GfxAtomicEmittersStreamWrite
    Clone,       // GfxAtomicClone, the source's emitters
    StreamRead,  // GfxAtomicEmittersStreamRead, the emitters as they are read
};

struct SGfxHostile
{
    EGfxHostileSlot m_eSlot = EGfxHostileSlot::ForAllEmitters;
    EGfxHostileAct m_eAct = EGfxHostileAct::Nothing;
    bool m_bActed = false;
    GfxEmitterClass* m_pEmitterClass = nullptr;
    GfxParticleClass* m_pParticleClass = nullptr;
    GfxAtomic* m_pAtomic = nullptr;   // null once destroyed
    GfxEmitter* m_pEmitter = nullptr; // the batches' emitter; null once destroyed
    std::vector<void*> m_vpMembers;   // the first three by index, then the ones added; null once destroyed
    std::vector<int> m_viVisited;
    std::size_t m_uRead = 0; // the emitters read so far (the members they become)
};
SGfxHostile* s_pGfxHostile = nullptr;

int GfxHostileIndex(const void* a_p)
{
    for (std::size_t u = 0; u < 3; ++u)
        if (s_pGfxHostile->m_vpMembers[u] == a_p)
            return int(u);
    return -1;
}

GfxEmitter* GfxHostileNewEmitter()
{
    GfxEmitter* pEmitter = GfxEmitterCreate(s_pGfxHostile->m_pEmitterClass, nullptr);
    EXPECT_NE(nullptr, GfxEmitterSetParticleClass(pEmitter, s_pGfxHostile->m_pParticleClass, 4));
    return pEmitter;
}

GfxParticleBatch* GfxHostileNewBatch(GfxEmitter* a_pEmitter)
{
    GfxParticleBatch* pBatch = GfxEmitterNewBatch(a_pEmitter);
    pBatch->m_iCount = 1; // updated, not emptied
    return pBatch;
}

// A batch taken out of its emitter's active ring by hand.
void GfxHostileTakeOutBatch(GfxEmitter* a_pEmitter, GfxParticleBatch* a_pBatch)
{
    GfxParticleBatch*& rLast = a_pEmitter->m_pActive;
    if (a_pBatch->m_pNext == a_pBatch)
    {
        rLast = nullptr;
        return;
    }
    GfxParticleBatch* pBefore = a_pBatch->m_pNext;
    while (pBefore->m_pNext != a_pBatch)
        pBefore = pBefore->m_pNext;
    pBefore->m_pNext = a_pBatch->m_pNext;
    if (rLast == a_pBatch)
        rLast = pBefore;
    a_pBatch->m_pNext = a_pBatch;
}

bool GfxHostileOnBatches()
{
    return s_pGfxHostile->m_eSlot == EGfxHostileSlot::ForAllBatches || s_pGfxHostile->m_eSlot == EGfxHostileSlot::BatchRender ||
           s_pGfxHostile->m_eSlot == EGfxHostileSlot::BatchUpdate;
}

// Records the member reached and acts once, at the first one.
void GfxHostileVisit(void* a_pMember)
{
    SGfxHostile& r = *s_pGfxHostile;
    r.m_viVisited.push_back(GfxHostileIndex(a_pMember));
    if (r.m_bActed)
        return;
    r.m_bActed = true;
    const bool bBatches = GfxHostileOnBatches();
    void* pNext = r.m_vpMembers[1];
    switch (r.m_eAct)
    {
    case EGfxHostileAct::Nothing:
        break;
    case EGfxHostileAct::DestroySelf:
    case EGfxHostileAct::DestroyNext:
    case EGfxHostileAct::DestroyLast:
    {
        void* pGoing = r.m_eAct == EGfxHostileAct::DestroySelf   ? a_pMember
                       : r.m_eAct == EGfxHostileAct::DestroyNext ? pNext
                                                                 : r.m_vpMembers[2];
        r.m_vpMembers[std::size_t(GfxHostileIndex(pGoing))] = nullptr;
        if (bBatches)
        {
            GfxHostileTakeOutBatch(r.m_pEmitter, static_cast<GfxParticleBatch*>(pGoing));
            GfxParticleBatchDestroy(static_cast<GfxParticleBatch*>(pGoing));
        }
        else
            EXPECT_EQ(1, GfxEmitterDestroy(static_cast<GfxEmitter*>(pGoing))); // it leaves the atomic
        break;
    }
    case EGfxHostileAct::AddOne:
        if (bBatches)
            r.m_vpMembers.push_back(GfxHostileNewBatch(r.m_pEmitter));
        else
        {
            r.m_vpMembers.push_back(GfxHostileNewEmitter());
            EXPECT_EQ(r.m_pAtomic, GfxAtomicAddEmitter(r.m_pAtomic, static_cast<GfxEmitter*>(r.m_vpMembers.back())));
        }
        break;
    case EGfxHostileAct::RebuildNext:
    case EGfxHostileAct::RebuildLast:
    {
        const std::size_t uGoing = r.m_eAct == EGfxHostileAct::RebuildNext ? 1 : 2;
        pNext = r.m_vpMembers[uGoing];
        r.m_vpMembers[uGoing] = nullptr;
        r.m_vpMembers.push_back(pNext);
        if (bBatches)
        {
            auto* pBatch = static_cast<GfxParticleBatch*>(pNext);
            GfxHostileTakeOutBatch(r.m_pEmitter, pBatch);
            ASSERT_EQ(pBatch, GfxParticleBatchInit(pBatch));
            pBatch->m_iCount = 1;
            GfxEmitterAddBatch(r.m_pEmitter, pBatch);
        }
        else
        {
            auto* pEmitter = static_cast<GfxEmitter*>(pNext);
            GfxEmitterDestroyContents(pEmitter); // out of the atomic, the storage kept
            ++r.m_pEmitterClass->m_iRefCount;
            pEmitter->m_pClass = r.m_pEmitterClass;
            ASSERT_EQ(pEmitter, GfxEmitterInit(pEmitter, nullptr));
            EXPECT_NE(nullptr, GfxEmitterSetParticleClass(pEmitter, r.m_pParticleClass, 4));
            EXPECT_EQ(r.m_pAtomic, GfxAtomicAddEmitter(r.m_pAtomic, pEmitter));
        }
        break;
    }
    case EGfxHostileAct::RebuildSelf:
    case EGfxHostileAct::RebuildSelfAndLink:
    {
        auto* pBatch = static_cast<GfxParticleBatch*>(a_pMember);
        r.m_vpMembers[std::size_t(GfxHostileIndex(pBatch))] = nullptr;
        r.m_vpMembers.push_back(pBatch);
        ASSERT_EQ(pBatch, GfxParticleBatchInit(pBatch));
        pBatch->m_iCount = 1;
        if (r.m_eAct == EGfxHostileAct::RebuildSelfAndLink)
            GfxEmitterAddBatch(r.m_pEmitter, pBatch);
        break;
    }
    case EGfxHostileAct::TakeOut:
        r.m_vpMembers.push_back(GfxHostileNewEmitter());
        EXPECT_EQ(r.m_pAtomic, GfxAtomicSetEmitter(r.m_pAtomic, static_cast<GfxEmitter*>(r.m_vpMembers.back())));
        break;
    case EGfxHostileAct::DestroyOwner:
        if (bBatches)
        {
            EXPECT_EQ(1, GfxEmitterDestroy(r.m_pEmitter));
            r.m_pEmitter = nullptr;
        }
        else
        {
            GfxAtomicDestroy(r.m_pAtomic); // its emitters with it
            r.m_pAtomic = nullptr;
        }
        for (std::size_t u = 0; u < r.m_vpMembers.size(); ++u)
            r.m_vpMembers[u] = nullptr;
        break;
    }
}

void* GfxHostileEmitterSlot(EGfxHostileSlot a_eSlot, void* a_pEmitter)
{
    if (s_pGfxHostile && s_pGfxHostile->m_eSlot == a_eSlot)
        GfxHostileVisit(a_pEmitter);
    return a_pEmitter;
}
void* GfxHostileBeforeUpdate(void*, void* a_pEmitter, void*)
{
    return GfxHostileEmitterSlot(EGfxHostileSlot::BeforeUpdate, a_pEmitter);
}
void* GfxHostileRenderBegin(void*, void* a_pEmitter, void*)
{
    return GfxHostileEmitterSlot(EGfxHostileSlot::RenderBegin, a_pEmitter);
}
void* GfxHostileSize(void*, void* a_pEmitter, void*)
{
    return GfxHostileEmitterSlot(EGfxHostileSlot::StreamSize, a_pEmitter);
}
void* GfxHostileWrite(void*, void* a_pEmitter, void*)
{
    return GfxHostileEmitterSlot(EGfxHostileSlot::StreamWrite, a_pEmitter);
}
// The emitter read becomes the next member first.
void* GfxHostileRead(void*, void* a_pEmitter, void*)
{
    if (s_pGfxHostile && s_pGfxHostile->m_eSlot == EGfxHostileSlot::StreamRead && s_pGfxHostile->m_uRead < 3)
        s_pGfxHostile->m_vpMembers[s_pGfxHostile->m_uRead++] = a_pEmitter;
    return GfxHostileEmitterSlot(EGfxHostileSlot::StreamRead, a_pEmitter);
}
void* GfxHostileClone(void*, void* a_pSource, void* a_pDest)
{
    GfxHostileEmitterSlot(EGfxHostileSlot::Clone, a_pSource);
    return a_pDest;
}
void* GfxHostileCreate(void*, void* a_pEmitter, void*)
{
    static_cast<GfxEmitter*>(a_pEmitter)->m_uFlags =
        GfxEmitterActive | GfxEmitterUpdates | GfxEmitterUpdatesParticles | GfxEmitterRenderBeginEnd | GfxEmitterRendersBatches;
    return a_pEmitter;
}
// The particle update acts for its emitter (each has one batch there).
void* GfxHostileParticleUpdate(void* a_pEmitter, void* a_pBatch, void*)
{
    if (s_pGfxHostile && s_pGfxHostile->m_eSlot == EGfxHostileSlot::ParticleUpdate)
        GfxHostileVisit(a_pEmitter);
    else if (s_pGfxHostile && s_pGfxHostile->m_eSlot == EGfxHostileSlot::BatchUpdate)
        GfxHostileVisit(a_pBatch);
    return a_pBatch;
}
void* GfxHostileBatchRender(void*, void* a_pBatch, void*)
{
    if (s_pGfxHostile && s_pGfxHostile->m_eSlot == EGfxHostileSlot::BatchRender)
        GfxHostileVisit(a_pBatch);
    return a_pBatch;
}

GfxEmitter* GfxHostileForEmitter(GfxAtomic*, GfxEmitter* a_pEmitter, void*)
{
    GfxHostileVisit(a_pEmitter);
    return a_pEmitter;
}
GfxParticleBatch* GfxHostileForBatch(GfxEmitter*, GfxParticleBatch* a_pBatch, void*)
{
    GfxHostileVisit(a_pBatch);
    return a_pBatch;
}

struct SGfxHostileCase
{
    const char* m_pszName;
    EGfxHostileAct m_eAct;
    std::vector<int> m_viVisited;  // the members the walk reached, -1 for one added or rebuilt
    std::vector<int> m_viNextWalk; // those the next walk reaches
};

const std::vector<SGfxHostileCase>& GfxHostileCases()
{
    static const std::vector<SGfxHostileCase> s_vCases = {
        {"nothing", EGfxHostileAct::Nothing, {0, 1, 2}, {0, 1, 2}},
        {"destroy the one handed", EGfxHostileAct::DestroySelf, {0, 1, 2}, {1, 2}},
        {"destroy the next", EGfxHostileAct::DestroyNext, {0, 2}, {0, 2}},
        {"add one", EGfxHostileAct::AddOne, {0, 1, 2}, {0, 1, 2, -1}},
        {"rebuild the next in its storage", EGfxHostileAct::RebuildNext, {0, 2}, {0, 2, -1}},
        {"hand the emitters out", EGfxHostileAct::TakeOut, {0}, {-1}},
        {"destroy the owner", EGfxHostileAct::DestroyOwner, {0}, {}},
    };
    return s_vCases;
}

// The particle class's init slot, run for a batch the standard emission
// makes: it destroys the batch or builds another in its storage, adds
// another, destroys the emitter or its atomic, or builds another emitter in
// the emitter's storage.
enum class EGfxInitAct
{
    Nothing,
    DestroyBatch,
    RebuildBatch,        // another built in its storage
    RebuildAndLinkBatch, // the same, linked on the emitter's active ring by the slot
    AddBatch,
    DestroyEmitter,
    RebuildEmitter,
    DestroyAtomic,
    ChangeClass, // the emitter's particle class set to m_pTo
};

struct SGfxInitHostile
{
    EGfxInitAct m_eAct = EGfxInitAct::Nothing;
    bool m_bArmed = false;              // acts at the next init, once
    GfxParticleBatch* m_pTarget = nullptr; // the batch acted on instead of the one handed (on the active ring)
    GfxParticleClass* m_pTo = nullptr;
    GfxAtomic* m_pAtomic = nullptr;     // null once destroyed
    GfxEmitter* m_pEmitter = nullptr;   // null once destroyed or rebuilt
    GfxEmitter* m_pRebuilt = nullptr;   // the emitter built in its storage (off the atomic)
};
SGfxInitHostile* s_pGfxInitHostile = nullptr;

void* GfxInitHostileInit(void*, void* a_pBatch, void*)
{
    if (!s_pGfxInitHostile || !s_pGfxInitHostile->m_bArmed)
        return a_pBatch;
    SGfxInitHostile& r = *s_pGfxInitHostile;
    r.m_bArmed = false;
    // The batch handed is out of every ring while it is built; a target is
    // taken out of the active ring first.
    auto* pBatch = static_cast<GfxParticleBatch*>(r.m_pTarget ? r.m_pTarget : a_pBatch);
    if (r.m_pTarget && (r.m_eAct == EGfxInitAct::DestroyBatch || r.m_eAct == EGfxInitAct::RebuildAndLinkBatch))
        GfxHostileTakeOutBatch(r.m_pEmitter, pBatch);
    switch (r.m_eAct)
    {
    case EGfxInitAct::Nothing:
        break;
    case EGfxInitAct::DestroyBatch:
        GfxParticleBatchDestroy(pBatch);
        break;
    case EGfxInitAct::RebuildBatch:
    case EGfxInitAct::RebuildAndLinkBatch:
        EXPECT_EQ(pBatch, GfxParticleBatchInit(pBatch));
        if (r.m_eAct == EGfxInitAct::RebuildAndLinkBatch)
            GfxEmitterAddBatch(r.m_pEmitter, pBatch);
        break;
    case EGfxInitAct::ChangeClass:
        EXPECT_NE(nullptr, GfxEmitterSetParticleClass(r.m_pEmitter, r.m_pTo, 4)); // its batches' slots keep it
        break;
    case EGfxInitAct::AddBatch:
        EXPECT_NE(nullptr, GfxEmitterNewBatch(r.m_pEmitter));
        break;
    case EGfxInitAct::DestroyEmitter:
        EXPECT_EQ(1, GfxEmitterDestroy(r.m_pEmitter)); // it leaves the atomic
        r.m_pEmitter = nullptr;
        break;
    case EGfxInitAct::RebuildEmitter:
    {
        GfxEmitterClass* pClass = r.m_pEmitter->m_pClass;
        ++pClass->m_iRefCount;
        GfxEmitterDestroyContents(r.m_pEmitter); // out of the atomic, the storage kept
        r.m_pEmitter->m_pClass = pClass;
        EXPECT_EQ(r.m_pEmitter, GfxEmitterInit(r.m_pEmitter, nullptr));
        r.m_pRebuilt = r.m_pEmitter;
        r.m_pEmitter = nullptr;
        break;
    }
    case EGfxInitAct::DestroyAtomic:
        GfxAtomicDestroy(r.m_pAtomic); // its emitter with it
        r.m_pAtomic = nullptr;
        r.m_pEmitter = nullptr;
        break;
    }
    return a_pBatch;
}

int GfxTestRingLength(const GfxParticleBatch* a_pLast)
{
    int iLength = 0;
    for (const GfxParticleBatch* p = a_pLast; p && (iLength == 0 || p != a_pLast); p = p->m_pNext)
        ++iLength;
    return iLength;
}

} // namespace

class GfxParticleEmitterWalksTest : public ::testing::Test
{
protected:
    GfxParticleEngine m_oEngine;
    SGfxHostile m_oHostile;

    void SetUp() override
    {
        ASSERT_TRUE(m_oEngine.Started());
        const std::int32_t aiIds[1] = {0}, aiEmitterSizes[1] = {40}, aiParticleSizes[1] = {16};
        GfxParticlePropertyTable* pEmitterTable = GfxPropertyTableCreate(1, aiIds, aiEmitterSizes);
        GfxParticlePropertyTable* pParticleTable = GfxPropertyTableCreate(1, aiIds, aiParticleSizes);
        m_oHostile.m_pEmitterClass = GfxEmitterClassCreate();
        GfxEmitterClassSetTable(m_oHostile.m_pEmitterClass, pEmitterTable);
        m_oHostile.m_pEmitterClass->m_iFlags = 0x1000;
        GfxEmitterCallbacks oEmitter{};
        oEmitter.m_apfnSlots[GfxEmitterSlotBeforeUpdate] = &GfxHostileBeforeUpdate;
        oEmitter.m_apfnSlots[GfxEmitterSlotRenderBegin] = &GfxHostileRenderBegin;
        oEmitter.m_apfnSlots[GfxEmitterSlotCreate] = &GfxHostileCreate;
        oEmitter.m_apfnSlots[GfxEmitterSlotSize] = &GfxHostileSize;
        oEmitter.m_apfnSlots[GfxEmitterSlotWrite] = &GfxHostileWrite;
        oEmitter.m_apfnSlots[GfxEmitterSlotRead] = &GfxHostileRead;
        oEmitter.m_apfnSlots[GfxEmitterSlotClone] = &GfxHostileClone;
        GfxEmitterClassSetCallbacks(m_oHostile.m_pEmitterClass, 1, &oEmitter);
        m_oHostile.m_pParticleClass = GfxParticleClassCreate();
        GfxParticleClassSetTable(m_oHostile.m_pParticleClass, pParticleTable);
        m_oHostile.m_pParticleClass->m_iFlags = 0x1000;
        GfxParticleCallbacks oParticle{};
        oParticle.m_apfnSlots[GfxParticleSlotUpdate] = &GfxHostileParticleUpdate;
        oParticle.m_apfnSlots[GfxParticleSlotRender] = &GfxHostileBatchRender;
        GfxParticleClassSetCallbacks(m_oHostile.m_pParticleClass, 1, &oParticle);
        GfxPropertyTableRelease(pEmitterTable);
        GfxPropertyTableRelease(pParticleTable);
        s_pGfxHostile = &m_oHostile;
    }

    void TearDown() override
    {
        s_pGfxHostile = nullptr;
        GfxEmitterClassRelease(m_oHostile.m_pEmitterClass);
        GfxParticleClassRelease(m_oHostile.m_pParticleClass);
    }

    // An atomic of three emitters (first to last 0, 1, 2), each with one
    // batch; on batches, its one emitter has three (0, 1, 2).
    void Build()
    {
        SGfxHostile& r = m_oHostile;
        r.m_bActed = false;
        r.m_viVisited.clear();
        r.m_vpMembers.clear();
        r.m_pAtomic = GfxAtomicCreate();
        r.m_pAtomic->m_pfnRender = &GfxAtomicRenderEmitters;
        const int iEmitters = GfxHostileOnBatches() ? 1 : 3;
        for (int i = 0; i < iEmitters; ++i)
        {
            GfxEmitter* pEmitter = GfxHostileNewEmitter();
            ASSERT_EQ(r.m_pAtomic, GfxAtomicAddEmitter(r.m_pAtomic, pEmitter));
            if (iEmitters == 3)
            {
                GfxHostileNewBatch(pEmitter);
                r.m_vpMembers.push_back(pEmitter);
            }
            else
            {
                r.m_pEmitter = pEmitter;
                for (int b = 0; b < 3; ++b)
                    r.m_vpMembers.push_back(GfxHostileNewBatch(pEmitter));
            }
        }
    }

    // The walk the slot names; true when it answered its owner.
    bool Walk()
    {
        SGfxHostile& r = m_oHostile;
        float fStep = 0.1f;
        switch (r.m_eSlot)
        {
        case EGfxHostileSlot::ForAllEmitters:
            return GfxAtomicForAllEmitters(r.m_pAtomic, &GfxHostileForEmitter, nullptr) != nullptr;
        case EGfxHostileSlot::BeforeUpdate:
            return GfxAtomicUpdateEmitters(r.m_pAtomic, &fStep) != nullptr;
        case EGfxHostileSlot::ParticleUpdate:
        case EGfxHostileSlot::BatchUpdate:
            return GfxAtomicUpdateParticles(r.m_pAtomic, &fStep) != nullptr;
        case EGfxHostileSlot::RenderBegin:
        case EGfxHostileSlot::BatchRender:
            return GfxAtomicRenderEmitters(r.m_pAtomic) != nullptr;
        case EGfxHostileSlot::ForAllBatches:
            return GfxEmitterForAllBatches(r.m_pEmitter, &GfxHostileForBatch, nullptr) != nullptr;
        case EGfxHostileSlot::StreamSize:
            return GfxAtomicEmittersStreamSize(r.m_pAtomic, 0, 0) > 0;
        case EGfxHostileSlot::StreamWrite:
        {
            GfxStream* pWrite = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessWrite, nullptr);
            const bool bWritten = GfxAtomicEmittersStreamWrite(pWrite, 0, r.m_pAtomic, 0, 0) != nullptr;
            GfxStreamMemory oOut{nullptr, 0};
            GfxStreamClose(pWrite, &oOut);
            GfxFree(oOut.m_pBuffer);
            return bWritten;
        }
        case EGfxHostileSlot::Clone:
        {
            GfxAtomic* pCopy = GfxAtomicClone(r.m_pAtomic);
            GfxAtomicDestroy(pCopy);
            return pCopy != nullptr;
        }
        case EGfxHostileSlot::StreamRead:
            return ReadBack();
        }
        return false;
    }

    // The atomic built is written and destroyed; a new one reads its
    // emitters back, each becoming a member as its read callback runs.
    bool ReadBack()
    {
        SGfxHostile& r = m_oHostile;
        GfxStream* pWrite = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessWrite, nullptr);
        const std::int32_t iSize = GfxAtomicEmittersStreamSize(r.m_pAtomic, 0, 0);
        EXPECT_EQ(pWrite, GfxAtomicEmittersStreamWrite(pWrite, iSize, r.m_pAtomic, 0, 0));
        GfxStreamMemory oOut{nullptr, 0};
        GfxStreamClose(pWrite, &oOut);
        GfxAtomicDestroy(r.m_pAtomic);
        r.m_vpMembers.assign(3, nullptr);
        r.m_uRead = 0;
        r.m_pAtomic = GfxAtomicCreate();
        GfxStream* pRead = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, &oOut);
        const bool bRead = GfxAtomicEmittersStreamRead(pRead, iSize, r.m_pAtomic, 0, 0) != nullptr;
        GfxStreamClose(pRead, nullptr);
        GfxFree(oOut.m_pBuffer);
        return bRead;
    }

    void Run(EGfxHostileSlot a_eSlot, const SGfxHostileCase& a_rCase) { Run(a_eSlot, a_rCase, a_rCase.m_viVisited, -1); }

    // a_iAnswered: 1 or 0 where the walk answers other than the shared cases
    // say (-1: as they say).
    void Run(EGfxHostileSlot a_eSlot, const SGfxHostileCase& a_rCase, const std::vector<int>& a_rviVisited, int a_iAnswered)
    {
        SGfxHostile& r = m_oHostile;
        r.m_eSlot = a_eSlot;
        r.m_eAct = a_rCase.m_eAct;
        Build();
        const bool bAnswered = Walk();
        // The emitters' walks answer null once the atomic went or handed
        // its emitters out; the render passes over an emitter that went.
        const bool bGoneOwner = a_rCase.m_eAct == EGfxHostileAct::DestroyOwner || a_rCase.m_eAct == EGfxHostileAct::TakeOut;
        if (a_iAnswered < 0)
            EXPECT_EQ(!bGoneOwner || a_eSlot == EGfxHostileSlot::BatchRender, bAnswered);
        else
            EXPECT_EQ(a_iAnswered == 1, bAnswered);
        EXPECT_EQ(a_rviVisited, r.m_viVisited);
        // The next walk sees the ring as the callback left it.
        std::vector<void*> vpHandedOut;
        if (a_rCase.m_eAct == EGfxHostileAct::TakeOut)
            vpHandedOut.assign(r.m_vpMembers.begin(), r.m_vpMembers.begin() + 3);
        r.m_viVisited.clear();
        if (r.m_pAtomic && (!GfxHostileOnBatches() || r.m_pEmitter))
        {
            if (GfxHostileOnBatches())
                EXPECT_EQ(r.m_pEmitter, GfxEmitterForAllBatches(r.m_pEmitter, &GfxHostileForBatch, nullptr));
            else
                EXPECT_EQ(r.m_pAtomic, GfxAtomicForAllEmitters(r.m_pAtomic, &GfxHostileForEmitter, nullptr));
        }
        if (a_rCase.m_eAct == EGfxHostileAct::TakeOut)
            for (std::size_t u = 0; u < 3; ++u)
                r.m_vpMembers[u] = nullptr;
        EXPECT_EQ(a_rCase.m_viNextWalk, r.m_viVisited);
        for (void* p : vpHandedOut)
            EXPECT_EQ(1, GfxEmitterDestroy(static_cast<GfxEmitter*>(p)));
        if (r.m_pAtomic)
            GfxAtomicDestroy(r.m_pAtomic);
    }
};

TEST_F(GfxParticleEmitterWalksTest, TheEmitterWalksSurviveCallbacksThatChangeTheEmitters)
{
    const EGfxHostileSlot aeSlots[] = {EGfxHostileSlot::ForAllEmitters, EGfxHostileSlot::BeforeUpdate, EGfxHostileSlot::ParticleUpdate,
                                       EGfxHostileSlot::RenderBegin};
    const char* const apszSlots[] = {"for all emitters", "update pass", "particle update", "render"};
    for (std::size_t s = 0; s < 4; ++s)
    {
        SCOPED_TRACE(apszSlots[s]);
        for (const SGfxHostileCase& rCase : GfxHostileCases())
        {
            SCOPED_TRACE(rCase.m_pszName);
            Run(aeSlots[s], rCase);
        }
    }
}

TEST_F(GfxParticleEmitterWalksTest, TheBatchWalksSurviveCallbacksThatChangeTheBatches)
{
    const EGfxHostileSlot aeSlots[] = {EGfxHostileSlot::ForAllBatches, EGfxHostileSlot::BatchRender};
    const char* const apszSlots[] = {"for all batches", "render"};
    for (std::size_t s = 0; s < 2; ++s)
    {
        SCOPED_TRACE(apszSlots[s]);
        for (const SGfxHostileCase& rCase : GfxHostileCases())
        {
            if (rCase.m_eAct == EGfxHostileAct::TakeOut)
                continue; // emitters only
            SCOPED_TRACE(rCase.m_pszName);
            Run(aeSlots[s], rCase);
        }
    }
}

// The walks that answer for the whole ring: the size and the write fail
// once an emitter they would reach went (the count word would be wrong);
// the copy stops at a source emitter that went while it was cloned, and
// the atomic's copy with it.
TEST_F(GfxParticleEmitterWalksTest, TheStreamAndCopyWalksSurviveCallbacksThatChangeTheEmitters)
{
    struct SWalkAnswers
    {
        EGfxHostileSlot m_eSlot;
        const char* m_pszName;
        std::vector<int> m_viDestroySelfVisited;
        int m_aiAnswered[7]; // by case: nothing, destroy self, destroy next, add, rebuild, hand out, destroy the owner
    };
    const SWalkAnswers aWalks[] = {
        {EGfxHostileSlot::StreamSize, "stream size", {0}, {1, 0, 1, 1, 1, 0, 0}},
        {EGfxHostileSlot::StreamWrite, "stream write", {0}, {1, 0, 0, 1, 0, 0, 0}},
        // The atomic's copy fails when the emitters' copy fails (a source
        // emitter went while it was cloned, the ring was handed out) and when
        // the source atomic went: the registry reads it no further.
        {EGfxHostileSlot::Clone, "copy", {0}, {1, 0, 1, 1, 1, 0, 0}},
    };
    for (const SWalkAnswers& rWalk : aWalks)
    {
        SCOPED_TRACE(rWalk.m_pszName);
        for (std::size_t c = 0; c < GfxHostileCases().size(); ++c)
        {
            const SGfxHostileCase& rCase = GfxHostileCases()[c];
            SCOPED_TRACE(rCase.m_pszName);
            const std::vector<int>& rviVisited =
                rCase.m_eAct == EGfxHostileAct::DestroySelf ? rWalk.m_viDestroySelfVisited : rCase.m_viVisited;
            Run(rWalk.m_eSlot, rCase, rviVisited, rWalk.m_aiAnswered[c]);
        }
    }
}

// The particle update pass walks an emitter's active ring, taking each batch
// off it for its callback and putting it back at the ring's end as the
// callback returns: a callback may destroy the batch it is handed, build
// another in its storage (a new batch: it waits on the active ring for the
// next pass, whether or not the callback linked it), take off, rebuild or
// destroy a batch not reached yet (the next, the last), add one (it waits)
// or destroy the emitter (the batch out goes with it). Nothing leaks.
TEST_F(GfxParticleEmitterWalksTest, TheParticleUpdateSurvivesCallbacksThatChangeTheBatches)
{
    const SGfxHostileCase aCases[] = {
        {"nothing", EGfxHostileAct::Nothing, {0, 1, 2}, {0, 1, 2}},
        {"destroy the one handed", EGfxHostileAct::DestroySelf, {0, 1, 2}, {1, 2}},
        {"destroy the next", EGfxHostileAct::DestroyNext, {0, 2}, {0, 2}},
        {"add one", EGfxHostileAct::AddOne, {0, 1, 2}, {-1, 0, 1, 2}},
        {"rebuild the next in its storage", EGfxHostileAct::RebuildNext, {0, 2}, {-1, 0, 2}},
        {"destroy the last", EGfxHostileAct::DestroyLast, {0, 1}, {0, 1}},
        {"rebuild the last in its storage", EGfxHostileAct::RebuildLast, {0, 1}, {-1, 0, 1}},
        {"rebuild the one handed in its storage", EGfxHostileAct::RebuildSelf, {0, 1, 2}, {-1, 1, 2}},
        {"rebuild the one handed and link it", EGfxHostileAct::RebuildSelfAndLink, {0, 1, 2}, {-1, 1, 2}},
        {"destroy the owner", EGfxHostileAct::DestroyOwner, {0}, {}},
    };
    for (const SGfxHostileCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pszName);
        Run(EGfxHostileSlot::BatchUpdate, rCase, rCase.m_viVisited, 1); // an emitter that went is passed over
    }
}

// The read builds the atomic's emitters one by one, each becoming a member
// as its read callback runs: a callback that destroys its emitter fails the
// read there; one that adds an emitter or hands the emitters out leaves the
// later ones to be read onto the atomic as it then is; one that destroys
// the atomic fails the read, and the atomic is not touched again.
TEST_F(GfxParticleEmitterWalksTest, TheStreamReadSurvivesReadCallbacksThatChangeTheEmitters)
{
    struct SReadCase
    {
        const char* m_pszName;
        EGfxHostileAct m_eAct;
        bool m_bRead;
        std::vector<int> m_viVisited;
        std::vector<int> m_viNextWalk;
    };
    const SReadCase aCases[] = {
        {"nothing", EGfxHostileAct::Nothing, true, {0, 1, 2}, {0, 1, 2}},
        {"destroy the one read", EGfxHostileAct::DestroySelf, false, {0}, {}},
        {"add one", EGfxHostileAct::AddOne, true, {0, 1, 2}, {0, -1, 1, 2}},
        {"hand the emitters out", EGfxHostileAct::TakeOut, true, {0, 1, 2}, {-1, 1, 2}},
        {"destroy the owner", EGfxHostileAct::DestroyOwner, false, {0}, {}},
    };
    SGfxHostile& r = m_oHostile;
    for (const SReadCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pszName);
        r.m_eSlot = EGfxHostileSlot::StreamRead;
        r.m_eAct = rCase.m_eAct;
        Build();
        EXPECT_EQ(rCase.m_bRead, Walk());
        EXPECT_EQ(rCase.m_viVisited, r.m_viVisited);
        auto* pHandedOut = rCase.m_eAct == EGfxHostileAct::TakeOut ? static_cast<GfxEmitter*>(r.m_vpMembers[0]) : nullptr;
        r.m_viVisited.clear();
        if (r.m_pAtomic)
            EXPECT_EQ(r.m_pAtomic, GfxAtomicForAllEmitters(r.m_pAtomic, &GfxHostileForEmitter, nullptr));
        EXPECT_EQ(rCase.m_viNextWalk, r.m_viVisited);
        if (pHandedOut)
            EXPECT_EQ(1, GfxEmitterDestroy(pHandedOut)); // it names no atomic
        if (r.m_pAtomic)
            GfxAtomicDestroy(r.m_pAtomic);
    }
}

// The standard emission makes its batches with GfxEmitterNewBatch, whose
// init slot (acting at the first batch: new storage, or one set aside on
// the free ring) may end what the batch is made for. A batch whose emitter
// went goes too; the emission stops at once.
TEST_F(GfxParticleEmitterWalksTest, TheStandardEmissionSurvivesAnInitSlotThatEndsWhatItIsMadeFor)
{
    struct SInitCase
    {
        const char* m_pszName;
        EGfxInitAct m_eAct;
        bool m_bAnswered;
        int m_iBatches; // the emitter's active batches after; -1: the emitter went
        int m_iLive;
    };
    const SInitCase aCases[] = {
        {"nothing", EGfxInitAct::Nothing, true, 1, 1},
        {"destroy the batch", EGfxInitAct::DestroyBatch, false, 0, 0},
        {"rebuild the batch in its storage", EGfxInitAct::RebuildBatch, true, 1, 1}, // that one is made
        {"rebuild the batch and link it", EGfxInitAct::RebuildAndLinkBatch, false, 1, 0}, // where the slot put it, once
        {"add a batch", EGfxInitAct::AddBatch, true, 2, 1},
        {"destroy the emitter", EGfxInitAct::DestroyEmitter, true, -1, 0}, // passed over
        {"rebuild the emitter in its storage", EGfxInitAct::RebuildEmitter, true, -1, 0},
        {"destroy the atomic", EGfxInitAct::DestroyAtomic, false, -1, 0},
        // The batches of the old class go, as the change lets go of those on the rings.
        {"change the particle class", EGfxInitAct::ChangeClass, false, 0, 0},
    };
    GfxEmitterClass* pClass = GfxEmitterClassGetByFlags(0x01);
    GfxParticleClass* pParticles = GfxParticleClassGetByFlags(0x42);
    ASSERT_NE(nullptr, pClass);
    ASSERT_NE(nullptr, pParticles);
    // The standard records, then one with the init slot.
    std::int32_t iRecords = 0;
    GfxParticleCallbacks* pRecords = nullptr;
    GfxParticleClassGetCallbacks(pParticles, &iRecords, &pRecords);
    std::vector<GfxParticleCallbacks> vRecords(pRecords, pRecords + iRecords);
    GfxParticleCallbacks oInit{};
    oInit.m_apfnSlots[GfxParticleSlotInit] = &GfxInitHostileInit;
    vRecords.push_back(oInit);
    ASSERT_EQ(pParticles, GfxParticleClassSetCallbacks(pParticles, std::int32_t(vRecords.size()), vRecords.data()));
    SGfxInitHostile oHostile;
    s_pGfxInitHostile = &oHostile;
    for (const bool bFromFree : {false, true})
    {
        SCOPED_TRACE(bFromFree ? "a batch from the free ring" : "new storage");
        for (const SInitCase& rCase : aCases)
        {
            SCOPED_TRACE(rCase.m_pszName);
            oHostile = SGfxInitHostile{};
            oHostile.m_eAct = rCase.m_eAct;
            oHostile.m_pTo = m_oHostile.m_pParticleClass;
            oHostile.m_pAtomic = GfxParticleAtomicCreate(pClass, nullptr);
            ASSERT_NE(nullptr, oHostile.m_pAtomic);
            GfxEmitter* pEmitter = oHostile.m_pEmitter = GfxAtomicGetEmitters(oHostile.m_pAtomic);
            EXPECT_NE(nullptr, GfxEmitterSetParticleClass(pEmitter, pParticles, 4));
            pEmitter->m_uFlags = GfxEmitterActive | GfxEmitterEmits | GfxEmitterUpdatesParticles;
            float fStep = 0.1f;
            if (bFromFree)
            {
                // A batch made and left empty: the update sets it aside.
                ASSERT_NE(nullptr, GfxEmitterNewBatch(pEmitter));
                ASSERT_EQ(oHostile.m_pAtomic, GfxAtomicUpdateParticles(oHostile.m_pAtomic, &fStep));
                ASSERT_EQ(nullptr, pEmitter->m_pActive);
                ASSERT_EQ(1, GfxTestRingLength(pEmitter->m_pFree));
            }
            GfxEmitterPrepareOffsets(pEmitter);
            GfxStdEmitter* pStd = GfxEmitterProperty<GfxStdEmitter>(pEmitter, 1);
            ASSERT_NE(nullptr, pStd);
            pStd->m_iPerEmission = 1;
            pStd->m_fLifetime = 1.0f;
            pStd->m_fGap = 1.0f;
            pStd->m_fClock = 0.5f; // one emission due
            pStd->m_fLastEmission = 0.0f;
            pStd->m_fNextEmission = 0.0f;
            oHostile.m_bArmed = true;
            EXPECT_EQ(rCase.m_bAnswered, GfxAtomicEmitParticles(oHostile.m_pAtomic, &fStep) != nullptr);
            EXPECT_FALSE(oHostile.m_bArmed); // the init slot ran
            if (rCase.m_iBatches >= 0)
            {
                ASSERT_EQ(pEmitter, oHostile.m_pEmitter);
                EXPECT_EQ(rCase.m_iBatches, GfxTestRingLength(pEmitter->m_pActive));
                EXPECT_EQ(rCase.m_iLive, pEmitter->m_iLive);
            }
            else if (oHostile.m_pAtomic)
                EXPECT_EQ(nullptr, GfxAtomicGetEmitters(oHostile.m_pAtomic)); // it left the atomic
            if (oHostile.m_pRebuilt)
            {
                // The batch made for the emitter that ended went with it.
                EXPECT_EQ(nullptr, oHostile.m_pRebuilt->m_pActive);
                EXPECT_EQ(nullptr, oHostile.m_pRebuilt->m_pFree);
                EXPECT_EQ(1, GfxEmitterDestroy(oHostile.m_pRebuilt));
            }
            if (oHostile.m_pAtomic)
                GfxAtomicDestroy(oHostile.m_pAtomic);
        }
    }
    s_pGfxInitHostile = nullptr;
    GfxEmitterClassRelease(pClass);
    GfxParticleClassRelease(pParticles);
}

// A later round of the standard emission needs a new batch, of no room: the
// emission ends there, after its init slot acted on the batch written in the
// round before. One destroyed or built again in its storage is not written
// to again.
TEST_F(GfxParticleEmitterWalksTest, TheStandardEmissionWritesNoBatchAnInitSlotEnded)
{
    struct SWrittenCase
    {
        const char* m_pszName;
        EGfxInitAct m_eAct;
        bool m_bAnswered;
        int m_iBatches;       // the emitter's active batches after; -1: the emitter went
        int m_iWrittenFirstNew; // the written batch's first new particle after; -1: it went
    };
    const SWrittenCase aCases[] = {
        {"nothing", EGfxInitAct::Nothing, true, 2, 1},
        {"destroy the batch written", EGfxInitAct::DestroyBatch, true, 1, -1},
        {"rebuild the batch written and link it", EGfxInitAct::RebuildAndLinkBatch, true, 2, 0}, // another batch
        {"add a batch", EGfxInitAct::AddBatch, true, 3, 1},
        {"destroy the emitter", EGfxInitAct::DestroyEmitter, true, -1, -1},
        {"destroy the atomic", EGfxInitAct::DestroyAtomic, false, -1, -1},
    };
    GfxEmitterClass* pClass = GfxEmitterClassGetByFlags(0x01);
    GfxParticleClass* pParticles = GfxParticleClassGetByFlags(0x42);
    ASSERT_NE(nullptr, pClass);
    ASSERT_NE(nullptr, pParticles);
    std::int32_t iRecords = 0;
    GfxParticleCallbacks* pRecords = nullptr;
    GfxParticleClassGetCallbacks(pParticles, &iRecords, &pRecords);
    std::vector<GfxParticleCallbacks> vRecords(pRecords, pRecords + iRecords);
    GfxParticleCallbacks oInit{};
    oInit.m_apfnSlots[GfxParticleSlotInit] = &GfxInitHostileInit;
    vRecords.push_back(oInit);
    ASSERT_EQ(pParticles, GfxParticleClassSetCallbacks(pParticles, std::int32_t(vRecords.size()), vRecords.data()));
    SGfxInitHostile oHostile;
    s_pGfxInitHostile = &oHostile;
    for (const SWrittenCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pszName);
        oHostile = SGfxInitHostile{};
        oHostile.m_eAct = rCase.m_eAct;
        oHostile.m_pAtomic = GfxParticleAtomicCreate(pClass, nullptr);
        ASSERT_NE(nullptr, oHostile.m_pAtomic);
        GfxEmitter* pEmitter = oHostile.m_pEmitter = GfxAtomicGetEmitters(oHostile.m_pAtomic);
        EXPECT_NE(nullptr, GfxEmitterSetParticleClass(pEmitter, pParticles, 2));
        pEmitter->m_uFlags = GfxEmitterActive | GfxEmitterEmits;
        // One batch with room for one particle; the batches made after it have none.
        GfxParticleBatch* pWritten = GfxEmitterNewBatch(pEmitter);
        ASSERT_NE(nullptr, pWritten);
        pWritten->m_iCount = 1;
        pEmitter->m_iLive = 1;
        pEmitter->m_iBatchCapacity = 0;
        oHostile.m_pTarget = pWritten;
        const oCLifeGuard oStorage(pWritten->m_oStorage);
        GfxEmitterPrepareOffsets(pEmitter);
        GfxStdEmitter* pStd = GfxEmitterProperty<GfxStdEmitter>(pEmitter, 1);
        ASSERT_NE(nullptr, pStd);
        pStd->m_iPerEmission = 1;
        pStd->m_fLifetime = 1.0f;
        pStd->m_fGap = 1.0f;
        pStd->m_fClock = 1.5f; // two rounds due
        pStd->m_fLastEmission = 0.0f;
        pStd->m_fNextEmission = 0.0f;
        oHostile.m_bArmed = true;
        float fStep = 0.1f;
        EXPECT_EQ(rCase.m_bAnswered, GfxAtomicEmitParticles(oHostile.m_pAtomic, &fStep) != nullptr);
        EXPECT_FALSE(oHostile.m_bArmed); // the init slot ran
        if (rCase.m_iBatches >= 0)
        {
            ASSERT_EQ(pEmitter, oHostile.m_pEmitter);
            EXPECT_EQ(rCase.m_iBatches, GfxTestRingLength(pEmitter->m_pActive));
        }
        if (rCase.m_iWrittenFirstNew >= 0)
        {
            ASSERT_TRUE(oStorage.IsAlive());
            EXPECT_EQ(rCase.m_iWrittenFirstNew, pWritten->m_iFirstNew);
        }
        if (oHostile.m_pAtomic)
            GfxAtomicDestroy(oHostile.m_pAtomic);
    }
    s_pGfxInitHostile = nullptr;
    GfxEmitterClassRelease(pClass);
    GfxParticleClassRelease(pParticles);
}

namespace
{
// An init slot that prepares another emitter (of another particle class),
// directly or by running that emitter's emission.
struct SGfxOtherPrepared
{
    GfxEmitter* m_pOther = nullptr;
    GfxAtomic* m_pOtherAtomic = nullptr;
    bool m_bByEmission = false;
    int m_iInits = 0;
};
SGfxOtherPrepared* s_pGfxOtherPrepared = nullptr;

void* GfxPrepareOtherInit(void*, void* a_pBatch, void*)
{
    if (SGfxOtherPrepared* pState = s_pGfxOtherPrepared; pState && pState->m_pOther)
    {
        ++pState->m_iInits;
        if (pState->m_bByEmission)
        {
            float fStep = 0.1f;
            EXPECT_NE(nullptr, GfxAtomicEmitParticles(pState->m_pOtherAtomic, &fStep));
        }
        else
            GfxEmitterPrepareOffsets(pState->m_pOther);
    }
    return a_pBatch;
}
} // namespace

// The particle offsets are the library's, of the classes prepared last. The
// standard emission's init slot (for a batch it makes) prepares another
// emitter with particles of a wider layout: the particles are written by the
// emitter's own layout all the same, inside its batch.
TEST_F(GfxParticleEmitterWalksTest, TheStandardEmissionWritesByItsOwnLayoutAfterAnInitSlotPreparedAnother)
{
    GfxEmitterClass* pClass = GfxEmitterClassGetByFlags(0x01);
    GfxParticleClass* pNarrow = GfxParticleClassGetByFlags(0x02); // position
    GfxParticleClass* pWide = GfxParticleClassGetByFlags(0x7E);   // and more before it
    ASSERT_NE(nullptr, pClass);
    ASSERT_NE(nullptr, pNarrow);
    ASSERT_NE(nullptr, pWide);
    std::int32_t iRecords = 0;
    GfxParticleCallbacks* pRecords = nullptr;
    GfxParticleClassGetCallbacks(pNarrow, &iRecords, &pRecords);
    std::vector<GfxParticleCallbacks> vRecords(pRecords, pRecords + iRecords);
    GfxParticleCallbacks oInit{};
    oInit.m_apfnSlots[GfxParticleSlotInit] = &GfxPrepareOtherInit;
    vRecords.push_back(oInit);
    ASSERT_EQ(pNarrow, GfxParticleClassSetCallbacks(pNarrow, std::int32_t(vRecords.size()), vRecords.data()));
    for (const bool bByEmission : {false, true})
    {
        SCOPED_TRACE(bByEmission ? "by the other's emission" : "prepared directly");
        SGfxOtherPrepared oState;
        oState.m_bByEmission = bByEmission;
        oState.m_pOtherAtomic = GfxParticleAtomicCreate(pClass, nullptr);
        ASSERT_NE(nullptr, oState.m_pOtherAtomic);
        oState.m_pOther = GfxAtomicGetEmitters(oState.m_pOtherAtomic);
        EXPECT_NE(nullptr, GfxEmitterSetParticleClass(oState.m_pOther, pWide, 4));
        oState.m_pOther->m_uFlags = GfxEmitterActive | GfxEmitterEmits;
        GfxAtomic* pAtomic = GfxParticleAtomicCreate(pClass, nullptr);
        ASSERT_NE(nullptr, pAtomic);
        GfxEmitter* pEmitter = GfxAtomicGetEmitters(pAtomic);
        EXPECT_NE(nullptr, GfxEmitterSetParticleClass(pEmitter, pNarrow, 1)); // batches of one particle: it ends the block
        pEmitter->m_uFlags = GfxEmitterActive | GfxEmitterEmits;
        GfxEmitterPrepareOffsets(pEmitter);
        GfxStdEmitter* pStd = GfxEmitterProperty<GfxStdEmitter>(pEmitter, 1);
        ASSERT_NE(nullptr, pStd);
        pStd->m_iPerEmission = 1;
        pStd->m_fLifetime = 2.0f;
        pStd->m_fGap = 1.0f;
        pStd->m_fClock = 1.5f; // two rounds due
        pStd->m_fLastEmission = 0.0f;
        pStd->m_fNextEmission = 0.0f;
        s_pGfxOtherPrepared = &oState;
        float fStep = 0.1f;
        EXPECT_NE(nullptr, GfxAtomicEmitParticles(pAtomic, &fStep));
        s_pGfxOtherPrepared = nullptr;
        EXPECT_EQ(2, oState.m_iInits);
        ASSERT_EQ(2, GfxTestRingLength(pEmitter->m_pActive));
        EXPECT_EQ(2, pEmitter->m_iLive);
        // Each particle's header and position where the emitter's layout has them.
        GfxEmitterPrepareOffsets(pEmitter);
        const GfxParticleOffsets& rOffsets = *GfxParticleOffsetsGet();
        ASSERT_EQ(pNarrow->m_pTable, rOffsets.m_pParticleTable);
        ASSERT_GE(rOffsets.m_aiParticle[1], 0);
        GfxParticleBatch* pBatch = pEmitter->m_pActive;
        for (int b = 0; b < 2; ++b, pBatch = pBatch->m_pNext)
        {
            ASSERT_EQ(1, pBatch->m_iCount);
            const auto* pHeader = reinterpret_cast<const GfxStdParticleHeader*>(GfxBatchParticle(pBatch, 0) + rOffsets.m_aiParticle[0]);
            EXPECT_EQ(2.0f, pHeader->m_fLifetime);
            EXPECT_EQ(0.5f, pHeader->m_fInverseLifetime);
        }
        GfxAtomicDestroy(pAtomic);
        GfxAtomicDestroy(oState.m_pOtherAtomic);
    }
    GfxEmitterClassRelease(pClass);
    GfxParticleClassRelease(pNarrow);
    GfxParticleClassRelease(pWide);
}

namespace
{
// A particle slot that sets its emitter's particle class to another, which
// lets go of the batches of the class it had on the emitter's rings; it may
// then make a batch of the new class.
struct SGfxClassChange
{
    int m_iSlot = -1; // the slot that acts, once, after passing m_iSkip calls
    int m_iSkip = 0;
    bool m_bMakeOne = false;
    bool m_bBack = false; // then sets the class it had again
    GfxEmitter* m_pEmitter = nullptr;
    GfxParticleClass* m_pTo = nullptr;
    GfxParticleClass* m_pFrom = nullptr;
};
SGfxClassChange* s_pGfxClassChange = nullptr;

void* GfxClassChangeSlot(int a_iSlot, void* a_pBatch)
{
    SGfxClassChange* p = s_pGfxClassChange;
    if (!p || p->m_iSlot != a_iSlot || p->m_iSkip-- > 0)
        return a_pBatch;
    p->m_iSlot = -1;
    const bool bKept = GfxEmitterSetParticleClass(p->m_pEmitter, p->m_pTo, 4) != nullptr;
    EXPECT_TRUE(bKept); // its batches' slots keep it
    if (bKept && p->m_bMakeOne)
        EXPECT_NE(nullptr, GfxEmitterNewBatch(p->m_pEmitter));
    if (bKept && p->m_bBack)
        EXPECT_NE(nullptr, GfxEmitterSetParticleClass(p->m_pEmitter, p->m_pFrom, 4));
    return a_pBatch;
}
void* GfxClassChangeInit(void*, void* a_pBatch, void*)
{
    return GfxClassChangeSlot(GfxParticleSlotInit, a_pBatch);
}
void* GfxClassChangeUpdate(void*, void* a_pBatch, void*)
{
    return GfxClassChangeSlot(GfxParticleSlotUpdate, a_pBatch);
}
void* GfxClassChangeEmpty(void*, void* a_pBatch, void*)
{
    return GfxClassChangeSlot(GfxParticleSlotEmpty, a_pBatch);
}
} // namespace

// An emitter's particle class changed by a slot of a batch out of every
// ring (the one being made, or the one the update pass took out for its
// call): that batch names a class the emitter no longer holds, freed once
// the pass or the making lets go of it. It is destroyed, as the change
// destroys the batches on the rings (those the pass has not reached yet
// too); a batch of the new class made by the slot stays. A slot that changes
// the class and back keeps the batch out (of the class again) and the live
// count is that of the batches left.
TEST_F(GfxParticleEmitterWalksTest, AParticleClassChangedByABatchSlotLeavesNoBatchOfTheOldClass)
{
    struct SChangeCase
    {
        const char* m_pszName;
        int m_iSlot;
        int m_iSkip;
        bool m_bMakeOne;
        bool m_bFromFree; // the batch made comes from the free ring
        int m_iBatches;   // the emitter's active batches after
        bool m_bBack;     // the slot sets the class it had again
    };
    const SChangeCase aCases[] = {
        {"the init slot of a new batch", GfxParticleSlotInit, 0, false, false, 0, false},
        {"the init slot of a batch from the free ring", GfxParticleSlotInit, 0, false, true, 0, false},
        {"the init slot, making a batch of the new class", GfxParticleSlotInit, 0, true, false, 1, false},
        {"the update slot of the first batch", GfxParticleSlotUpdate, 0, false, false, 0, false},
        {"the update slot of the last batch", GfxParticleSlotUpdate, 2, false, false, 0, false},
        {"the update slot, making a batch of the new class", GfxParticleSlotUpdate, 1, true, false, 1, false},
        {"the empty slot", GfxParticleSlotEmpty, 0, false, false, 0, false},
        {"the update slot of the second batch, and back", GfxParticleSlotUpdate, 1, false, false, 1, true},
        {"the update slot of the last batch, and back", GfxParticleSlotUpdate, 2, false, false, 1, true},
    };
    SGfxClassChange oChange;
    s_pGfxClassChange = &oChange;
    for (const SChangeCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pszName);
        // A class only the emitter holds, on the hostile class's table.
        GfxParticleClass* pFrom = GfxParticleClassCreate();
        GfxParticleClassSetTable(pFrom, m_oHostile.m_pParticleClass->m_pTable);
        GfxParticleCallbacks oSlots{};
        oSlots.m_apfnSlots[GfxParticleSlotInit] = &GfxClassChangeInit;
        oSlots.m_apfnSlots[GfxParticleSlotUpdate] = &GfxClassChangeUpdate;
        oSlots.m_apfnSlots[GfxParticleSlotEmpty] = &GfxClassChangeEmpty;
        GfxParticleClassSetCallbacks(pFrom, 1, &oSlots);
        oChange = SGfxClassChange{};
        oChange.m_pTo = m_oHostile.m_pParticleClass;
        oChange.m_pFrom = pFrom;
        GfxAtomic* pAtomic = GfxAtomicCreate();
        GfxEmitter* pEmitter = oChange.m_pEmitter = GfxEmitterCreate(m_oHostile.m_pEmitterClass, nullptr);
        ASSERT_EQ(pAtomic, GfxAtomicAddEmitter(pAtomic, pEmitter));
        EXPECT_NE(nullptr, GfxEmitterSetParticleClass(pEmitter, pFrom, 4));
        GfxParticleClassRelease(pFrom);
        // Three batches of one particle, then an empty one.
        for (int b = 0; b < 4; ++b)
        {
            GfxParticleBatch* pBatch = GfxEmitterNewBatch(pEmitter);
            ASSERT_NE(nullptr, pBatch);
            pBatch->m_iCount = b < 3 ? 1 : 0;
        }
        float fStep = 0.1f;
        if (rCase.m_bFromFree)
        {
            ASSERT_EQ(pAtomic, GfxAtomicUpdateParticles(pAtomic, &fStep)); // the empty one is set aside
            ASSERT_EQ(1, GfxTestRingLength(pEmitter->m_pFree));
        }
        oChange.m_iSlot = rCase.m_iSlot;
        oChange.m_iSkip = rCase.m_iSkip;
        oChange.m_bMakeOne = rCase.m_bMakeOne;
        oChange.m_bBack = rCase.m_bBack;
        GfxParticleClass* const pNow = rCase.m_bBack ? pFrom : m_oHostile.m_pParticleClass;
        if (rCase.m_iSlot == GfxParticleSlotInit)
            EXPECT_EQ(nullptr, GfxEmitterNewBatch(pEmitter)); // it went
        else
            EXPECT_EQ(pAtomic, GfxAtomicUpdateParticles(pAtomic, &fStep));
        EXPECT_EQ(-1, oChange.m_iSlot); // the slot acted
        ASSERT_EQ(pNow, pEmitter->m_pParticleClass);
        EXPECT_EQ(rCase.m_iBatches, GfxTestRingLength(pEmitter->m_pActive));
        std::int32_t iCount = 0;
        for (GfxParticleBatch* pLast : {pEmitter->m_pActive, pEmitter->m_pFree})
            for (GfxParticleBatch* p = pLast ? pLast->m_pNext : nullptr; p; p = p == pLast ? nullptr : p->m_pNext)
            {
                EXPECT_EQ(pNow, p->m_pClass);
                iCount += pLast == pEmitter->m_pActive ? p->m_iCount : 0;
            }
        EXPECT_EQ(iCount, pEmitter->m_iLive);
        // The emitter goes on with the new class.
        EXPECT_EQ(pAtomic, GfxAtomicUpdateParticles(pAtomic, &fStep));
        GfxParticleBatch* pNew = GfxEmitterNewBatch(pEmitter);
        ASSERT_NE(nullptr, pNew);
        EXPECT_EQ(pNow, pNew->m_pClass);
        GfxAtomicDestroy(pAtomic);
    }
    s_pGfxClassChange = nullptr;
}

namespace
{
// A particle update slot that, at the last of three batches, changes the
// counts of the batches the pass put back already: through a nested pass
// whose own calls of the slot set each batch's count, or directly.
enum class EGfxCountChange
{
    NestedPassGrows,   // the nested pass's slot gives each batch 3 particles
    NestedPassEmpties, // ... none
    Directly,          // the slot gives the first batch 5 particles
};
struct SGfxCountChange
{
    EGfxCountChange m_eChange = EGfxCountChange::NestedPassGrows;
    GfxAtomic* m_pAtomic = nullptr;
    GfxParticleBatch* m_apBatches[3] = {};
    int m_iDepth = 0;
    bool m_bActed = false;
};
SGfxCountChange* s_pGfxCountChange = nullptr;

void* GfxCountChangeUpdate(void*, void* a_pBatch, void*)
{
    SGfxCountChange* p = s_pGfxCountChange;
    if (!p)
        return a_pBatch;
    auto* pBatch = static_cast<GfxParticleBatch*>(a_pBatch);
    if (p->m_iDepth > 0)
    {
        pBatch->m_iCount = p->m_eChange == EGfxCountChange::NestedPassGrows ? 3 : 0;
        return a_pBatch;
    }
    if (pBatch != p->m_apBatches[2] || std::exchange(p->m_bActed, true))
        return a_pBatch;
    if (p->m_eChange == EGfxCountChange::Directly)
    {
        p->m_apBatches[0]->m_iCount = 5;
        return a_pBatch;
    }
    ++p->m_iDepth;
    float fStep = 0.1f;
    EXPECT_EQ(p->m_pAtomic, GfxAtomicUpdateParticles(p->m_pAtomic, &fStep));
    --p->m_iDepth;
    return a_pBatch;
}
} // namespace

// A particle update slot that changes the counts of the batches its pass put
// back already (a nested pass over them, or by hand) leaves the emitter's
// live count that of the batches on its active ring at the pass's end.
TEST_F(GfxParticleEmitterWalksTest, ALiveCountChangedByABatchSlotIsTakenAgainAtThePassEnd)
{
    struct SCase
    {
        const char* m_pszName;
        EGfxCountChange m_eChange;
        std::int32_t m_iLive;
    };
    const SCase aCases[] = {
        {"a nested pass grows them", EGfxCountChange::NestedPassGrows, 3 + 3 + 1},
        {"a nested pass empties them", EGfxCountChange::NestedPassEmpties, 0 + 0 + 1},
        {"the slot writes a count", EGfxCountChange::Directly, 5 + 1 + 1},
    };
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pszName);
        GfxParticleClass* pClass = GfxParticleClassCreate();
        GfxParticleClassSetTable(pClass, m_oHostile.m_pParticleClass->m_pTable);
        GfxParticleCallbacks oSlots{};
        oSlots.m_apfnSlots[GfxParticleSlotUpdate] = &GfxCountChangeUpdate;
        GfxParticleClassSetCallbacks(pClass, 1, &oSlots);
        SGfxCountChange oChange;
        oChange.m_eChange = rCase.m_eChange;
        GfxAtomic* pAtomic = oChange.m_pAtomic = GfxAtomicCreate();
        GfxEmitter* pEmitter = GfxEmitterCreate(m_oHostile.m_pEmitterClass, nullptr);
        ASSERT_EQ(pAtomic, GfxAtomicAddEmitter(pAtomic, pEmitter));
        EXPECT_NE(nullptr, GfxEmitterSetParticleClass(pEmitter, pClass, 4));
        GfxParticleClassRelease(pClass);
        for (int b = 0; b < 3; ++b)
        {
            GfxParticleBatch* pBatch = GfxEmitterNewBatch(pEmitter);
            ASSERT_NE(nullptr, pBatch);
            pBatch->m_iCount = 1;
            oChange.m_apBatches[b] = pBatch;
        }
        s_pGfxCountChange = &oChange;
        float fStep = 0.1f;
        EXPECT_EQ(pAtomic, GfxAtomicUpdateParticles(pAtomic, &fStep));
        s_pGfxCountChange = nullptr;
        EXPECT_TRUE(oChange.m_bActed);
        std::int32_t iCount = 0;
        for (GfxParticleBatch* pLast = pEmitter->m_pActive, *p = pLast ? pLast->m_pNext : nullptr; p;
             p = p == pLast ? nullptr : p->m_pNext)
            iCount += p->m_iCount;
        EXPECT_EQ(rCase.m_iLive, iCount);
        EXPECT_EQ(iCount, pEmitter->m_iLive);
        GfxAtomicDestroy(pAtomic);
    }
}

// Building a batch again in its storage is for a batch out of every ring:
// one still linked to others is refused, and nothing of it or its ring
// changes.
TEST_F(GfxParticleEmitterWalksTest, ABatchStillLinkedIsNotBuiltAgain)
{
    m_oHostile.m_eSlot = EGfxHostileSlot::ForAllBatches;
    m_oHostile.m_eAct = EGfxHostileAct::Nothing;
    for (std::size_t u = 0; u < 3; ++u)
    {
        SCOPED_TRACE(u == 0 ? "the first" : u == 1 ? "the middle one" : "the last");
        Build();
        SGfxHostile& r = m_oHostile;
        auto* pBatch = static_cast<GfxParticleBatch*>(r.m_vpMembers[u]);
        GfxParticleBatch* pNext = pBatch->m_pNext;
        const oCLifeGuard oLife(pBatch->m_oLife);
        EXPECT_EQ(nullptr, GfxParticleBatchInit(pBatch));
        EXPECT_TRUE(oLife.IsAlive());
        EXPECT_EQ(1, pBatch->m_iCount);
        EXPECT_EQ(pNext, pBatch->m_pNext);
        EXPECT_EQ(r.m_vpMembers[2], r.m_pEmitter->m_pActive);
        r.m_bActed = true;
        EXPECT_EQ(r.m_pEmitter, GfxEmitterForAllBatches(r.m_pEmitter, &GfxHostileForBatch, nullptr));
        EXPECT_EQ((std::vector<int>{0, 1, 2}), r.m_viVisited);
        // Taken out, it is built again.
        GfxHostileTakeOutBatch(r.m_pEmitter, pBatch);
        EXPECT_EQ(pBatch, GfxParticleBatchInit(pBatch));
        EXPECT_FALSE(oLife.IsAlive());
        EXPECT_EQ(0, pBatch->m_iCount);
        GfxEmitterAddBatch(r.m_pEmitter, pBatch);
        GfxAtomicDestroy(r.m_pAtomic);
    }
}
