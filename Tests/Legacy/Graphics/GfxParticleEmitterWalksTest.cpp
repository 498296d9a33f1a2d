#include "GfxParticleTestEngine.h"

#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/World/GfxAtomic.h"

#include <gtest/gtest.h>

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
    AddOne,
    RebuildNext, // destroy the next one, build another in its storage, add it
    TakeOut,     // the atomic's emitters handed out for a new one
    DestroyOwner,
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
    StreamSize,  // GfxAtomicEmittersStreamSize
    StreamWrite, // GfxAtomicEmittersStreamWrite
    Clone,       // GfxAtomicClone, the source's emitters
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
    GfxEmitterSetParticleClass(pEmitter, s_pGfxHostile->m_pParticleClass, 4);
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
    return s_pGfxHostile->m_eSlot == EGfxHostileSlot::ForAllBatches || s_pGfxHostile->m_eSlot == EGfxHostileSlot::BatchRender;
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
    {
        void* pGoing = r.m_eAct == EGfxHostileAct::DestroySelf ? a_pMember : pNext;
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
        r.m_vpMembers[1] = nullptr;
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
            GfxEmitterSetParticleClass(pEmitter, r.m_pParticleClass, 4);
            EXPECT_EQ(r.m_pAtomic, GfxAtomicAddEmitter(r.m_pAtomic, pEmitter));
        }
        break;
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
        }
        return false;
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
