#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/Vfx/Effects/oCScheduledVfx.h"
#include "Engine/Vfx/Effects/oCScheduledVfxPool.h"
#include "Engine/Vfx/Effects/oCScheduledVfxSettings.h"
#include "Engine/Vfx/Effects/oCVisualEffectKinds.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Engine/Vfx/Trails/oI3dTrailEmitter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

// End callbacks that change the pool while it stops its instances: they
// spawn (the pool's storage grows), clear it, destroy it, or delete the node
// the instances hang below. Under ASan each case once read freed memory.
namespace
{
struct oSPoolRig
{
    oSPoolRig()
    {
        m_oGraph.SetStepHost(&m_oHost);
        m_pParent = new oCBasic3dGraphNode();
        EXPECT_TRUE(m_oGraph.AddNode(m_pParent));
        auto* pSetting = static_cast<oCVisualEffectTrailSetting*>(
            oCreateSerializable(oCVisualEffectTrailSetting::GetStaticMetaClass()));
        pSetting->m_sName = "T";
        m_oSettings.m_oSetting.AddSettings(pSetting);
        m_oSettings.m_oCine.SetDuration(0.5f);
        m_pPool = std::make_unique<oCScheduledVfxPool>();
        m_pPool->Bind(nullptr, m_pParent, &m_oGraph);
        m_pPool->SetSchedule(&m_oSettings);
    }
    ~oSPoolRig()
    {
        m_pPool.reset();
        delete m_pParent;
    }
    oCScheduledVfx* Spawn()
    {
        oCScheduledVfxParam oSpawn;
        oSpawn.m_iStartMode = 0;
        return m_pPool->Spawn(oSpawn);
    }
    void Frame()
    {
        m_oTime.m_fDelta = 0.1f;
        m_oTime.m_fTotal += 0.1f;
        EXPECT_TRUE(m_oHost.Run(m_oTime));
    }

    oSScheduler m_oHost;
    oCSceneGraph m_oGraph;
    oCBasic3dGraphNode* m_pParent = nullptr;
    oCScheduledVfxSettings m_oSettings;
    std::unique_ptr<oCScheduledVfxPool> m_pPool;
    oSTime m_oTime;
};

// The handler of one end callback, with the rig it acts on.
struct oSHandler
{
    std::function<void(oSPoolRig&, oCScheduledVfx&)> m_fnAct;
    oSPoolRig* m_pRig = nullptr;
    static void OnEnded(void* a_pThis, oCScheduledVfx& a_rInstance)
    {
        auto* pThis = static_cast<oSHandler*>(a_pThis);
        pThis->m_fnAct(*pThis->m_pRig, a_rInstance);
    }
};

struct oSClearCase
{
    const char* m_szName;
    std::function<void(oSPoolRig&, oCScheduledVfx&)> m_fnAct;
    // After the Clear: the pool's instances (-1: the pool is gone) and the
    // parent's children (-1: the parent is gone).
    int m_iInstancesAfter;
    int m_iChildrenAfter;
};
} // namespace

TEST(oCScheduledVfxPool, EndCallbacksThatSpawnClearOrDestroyWhileItClearsTouchNothingFreed)
{
    const oSClearCase aCases[] = {
        {"nothing", [](oSPoolRig&, oCScheduledVfx&) {}, 0, 0},
        // Each of the four spawns two: the storage moves under the walk.
        {"spawn",
         [](oSPoolRig& a_rRig, oCScheduledVfx&) {
             EXPECT_NE(a_rRig.Spawn(), nullptr);
             EXPECT_NE(a_rRig.Spawn(), nullptr);
         },
         8, 8},
        {"clear", [](oSPoolRig& a_rRig, oCScheduledVfx&) { a_rRig.m_pPool->Clear(); }, 0, 0},
        {"spawn then clear",
         [](oSPoolRig& a_rRig, oCScheduledVfx&) {
             EXPECT_NE(a_rRig.Spawn(), nullptr);
             a_rRig.m_pPool->Clear();
         },
         0, 0},
        {"stop itself again", [](oSPoolRig&, oCScheduledVfx& a_rInstance) { EXPECT_TRUE(a_rInstance.Stop(true)); }, 0, 0},
        {"destroy the pool", [](oSPoolRig& a_rRig, oCScheduledVfx&) { a_rRig.m_pPool.reset(); }, -1, 0},
        {"delete the parent node",
         [](oSPoolRig& a_rRig, oCScheduledVfx&) {
             delete a_rRig.m_pParent;
             a_rRig.m_pParent = nullptr;
         },
         0, -1},
    };
    for (const oSClearCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_szName);
        oSPoolRig oRig;
        oSHandler aHandlers[4];
        for (oSHandler& rHandler : aHandlers)
        {
            rHandler.m_fnAct = rCase.m_fnAct;
            rHandler.m_pRig = &oRig;
            oCScheduledVfx* pInstance = oRig.Spawn();
            ASSERT_NE(pInstance, nullptr);
            ASSERT_TRUE(pInstance->IsPlaying());
            pInstance->AddEndCallback(&rHandler, &oSHandler::OnEnded);
        }
        ASSERT_EQ(oRig.m_pPool->GetInstanceCount(), 4u);
        oRig.m_pPool->Clear();
        if (rCase.m_iInstancesAfter < 0)
            EXPECT_EQ(oRig.m_pPool, nullptr);
        else
            EXPECT_EQ(int(oRig.m_pPool->GetInstanceCount()), rCase.m_iInstancesAfter);
        if (rCase.m_iChildrenAfter < 0)
            EXPECT_EQ(oRig.m_pParent, nullptr);
        else
            EXPECT_EQ(int(oRig.m_pParent->GetChildren().GetCount()), rCase.m_iChildrenAfter);
        oRig.Frame();
        if (oRig.m_pPool && rCase.m_iChildrenAfter < 0)
        {
            // Its nodes went with the parent: a spawn makes a node again.
            EXPECT_NE(oRig.Spawn(), nullptr);
            EXPECT_EQ(oRig.m_pPool->GetInstanceCount(), 1u);
        }
    }
}

TEST(oCScheduledVfxPool, AnEndCallbackAtTheTimelinesEndMayClearThePoolThatHoldsItsInstance)
{
    oSPoolRig oRig;
    oSHandler aHandlers[2];
    for (oSHandler& rHandler : aHandlers)
    {
        rHandler.m_pRig = &oRig;
        rHandler.m_fnAct = [](oSPoolRig& a_rRig, oCScheduledVfx&) {
            if (a_rRig.m_pPool->GetInstanceCount() != 0)
                a_rRig.m_pPool->Clear();
        };
        oRig.Spawn()->AddEndCallback(&rHandler, &oSHandler::OnEnded);
    }
    for (int i = 0; i < 8; ++i)
        oRig.Frame();
    EXPECT_EQ(oRig.m_pPool->GetInstanceCount(), 0u);
    EXPECT_EQ(oRig.m_pParent->GetChildren().GetCount(), 0u);
}

// StopAll stops every copy and keeps it for later spawns; StopAllWithTag
// only the copies that carry the tag (a spawn clears the tag). Their end
// callbacks may spawn (the new copy is not stopped by this call), clear
// (done once the call ends) or destroy the pool (the walk ends). Reset
// clears and forgets what the pool spawns from.
TEST(oCScheduledVfxPool, StopAllStopsEveryCopyOrThoseOfATagAndSurvivesItsHandlers)
{
    struct oSCase
    {
        const char* m_szName;
        bool m_bTagged;
        std::function<void(oSPoolRig&, oCScheduledVfx&)> m_fnAct;
        int m_iPlayingAfter; // -1: the pool is gone
        int m_iInstancesAfter;
    };
    const oSCase aCases[] = {
        {"all", false, [](oSPoolRig&, oCScheduledVfx&) {}, 0, 4},
        {"tag 7 only", true, [](oSPoolRig&, oCScheduledVfx&) {}, 2, 4},
        // The first callback runs before its copy's timeline stops, so its
        // spawn makes a fifth copy; each later one takes the copy stopped
        // before it. The four spawned play; none is stopped by this call.
        {"spawn from a callback", false,
         [](oSPoolRig& a_rRig, oCScheduledVfx&) { EXPECT_NE(a_rRig.Spawn(), nullptr); }, 4, 5},
        {"clear from a callback", false, [](oSPoolRig& a_rRig, oCScheduledVfx&) { a_rRig.m_pPool->Clear(); }, 0, 0},
        {"the copy stops itself again", false, [](oSPoolRig&, oCScheduledVfx& a_rCopy) { EXPECT_TRUE(a_rCopy.Stop(true)); }, 0, 4},
        {"stop every other copy", false,
         [](oSPoolRig& a_rRig, oCScheduledVfx&) {
             for (std::uint32_t i = 0; i < a_rRig.m_pPool->GetInstanceCount(); ++i)
                 EXPECT_TRUE(a_rRig.m_pPool->GetInstance(i)->Stop(true));
         },
         0, 4},
        // The first copy's callback stops the second and spawns it again (the
        // pool reuses its storage): a new play, which this walk leaves be.
        {"the next copy spawned again in its place", false,
         [](oSPoolRig& a_rRig, oCScheduledVfx& a_rCopy) {
             if (&a_rCopy != a_rRig.m_pPool->GetInstance(0))
                 return;
             oCScheduledVfx* pNext = a_rRig.m_pPool->GetInstance(1);
             EXPECT_TRUE(pNext->Stop(true));
             EXPECT_EQ(a_rRig.Spawn(), pNext);
         },
         1, 4},
        {"the pool set up again in place", false,
         [](oSPoolRig& a_rRig, oCScheduledVfx&) {
             a_rRig.m_pPool->Init(nullptr, a_rRig.m_pParent, nullptr, &a_rRig.m_oGraph);
         },
         0, 4},
        {"destroy the pool", false, [](oSPoolRig& a_rRig, oCScheduledVfx&) { a_rRig.m_pPool.reset(); }, -1, 0},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_szName);
        // Made before the rig: copies left playing call them when it goes.
        oSHandler aHandlers[4];
        oSPoolRig oRig;
        for (std::uint32_t i = 0; i < 4; ++i)
        {
            aHandlers[i].m_fnAct = rCase.m_fnAct;
            aHandlers[i].m_pRig = &oRig;
            oCScheduledVfx* pCopy = oRig.Spawn();
            ASSERT_NE(pCopy, nullptr);
            EXPECT_EQ(pCopy->GetTag(), 0u) << "a spawn clears the tag";
            pCopy->SetTag(i % 2 ? 7 : 3);
            pCopy->AddEndCallback(&aHandlers[i], &oSHandler::OnEnded);
        }
        if (rCase.m_bTagged)
            oRig.m_pPool->StopAllWithTag(7, true);
        else
            oRig.m_pPool->StopAll(true);
        if (rCase.m_iPlayingAfter < 0)
        {
            EXPECT_EQ(oRig.m_pPool, nullptr);
            continue;
        }
        int iPlaying = 0;
        for (std::uint32_t i = 0; i < oRig.m_pPool->GetInstanceCount(); ++i)
            iPlaying += oRig.m_pPool->GetInstance(i)->IsPlaying() ? 1 : 0;
        EXPECT_EQ(iPlaying, rCase.m_iPlayingAfter);
        EXPECT_EQ(int(oRig.m_pPool->GetInstanceCount()), rCase.m_iInstancesAfter);
    }
    // Reset: cleared, and nothing left to spawn from or into.
    oSPoolRig oRig;
    ASSERT_NE(oRig.Spawn(), nullptr);
    oRig.m_pPool->Reset();
    EXPECT_EQ(oRig.m_pPool->GetInstanceCount(), 0u);
    EXPECT_EQ(oRig.m_pParent->GetChildren().GetCount(), 0u);
    oCScheduledVfx* pCopy = oRig.Spawn();
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->GetNode()->GetParent(), nullptr) << "no parent node any more";
    EXPECT_EQ(oRig.m_pParent->GetChildren().GetCount(), 0u);
}

namespace
{
// Counts the lines drawn (a trail's point emitter draws three) and acts
// once, at the first.
class oCPoolDrawer : public oIDebugDrawer
{
public:
    void DrawLine(const oCVec3&, const oCVec3&, const oCColor&, float) override
    {
        ++m_uLines;
        if (m_fnFirst && !std::exchange(m_bActed, true))
            m_fnFirst();
    }
    void DrawLineStrip(const oCVec3*, uint32_t, const oCColor&, float) override {}
    void DrawSphere(const oCVec3&, float, const oCColor&) override {}
    std::function<void()> m_fnFirst;
    bool m_bActed = false;
    std::uint32_t m_uLines = 0;
};

// Three copies whose trail has a point emitter, their effects started.
void SpawnDrawnCopies(oSPoolRig& a_rRig)
{
    auto* pTrail = static_cast<oCVisualEffectTrailSetting*>(a_rRig.m_oSettings.m_oSetting.GetSettings(0));
    if (pTrail->m_oEffectSetting.m_oEmitters.GetCount() == 0)
        pTrail->m_oEffectSetting.m_oEmitters.AddSettings(
            static_cast<oC3dTrailEmitterPointSettings*>(
                oCreateSerializable(oC3dTrailEmitterPointSettings::GetStaticMetaClass())));
    for (int i = 0; i < 3; ++i)
    {
        oCScheduledVfx* pCopy = a_rRig.Spawn();
        ASSERT_NE(pCopy, nullptr);
        pCopy->GetEffects().Start(oSTime{0.1f, 0.1f});
    }
}
} // namespace

TEST(oCScheduledVfxPool, ItsDebugDrawingIsEveryCopysAsItsFlagsAsk)
{
    oSPoolRig oRig;
    SpawnDrawnCopies(oRig);
    ASSERT_EQ(oRig.m_pPool->GetInstanceCount(), 3u);
    const struct
    {
        const char* m_szName;
        std::uint32_t m_uFlags;
        bool m_bStopTimelines;
        std::uint32_t m_uLines;
    } aCases[] = {
        {"no flag", 0, false, 0},
        {"the first byte", 0x01, false, 9},
        {"the second byte", 0x0100, false, 9},
        {"the third byte while the timelines play", 0x010000, false, 9},
        {"the third byte once they stopped", 0x010000, true, 0},
        {"the first byte once they stopped", 0x01, true, 9},
    };
    for (const auto& r : aCases)
    {
        SCOPED_TRACE(r.m_szName);
        if (r.m_bStopTimelines)
            for (std::uint32_t i = 0; i < oRig.m_pPool->GetInstanceCount(); ++i)
                if (oRig.m_pPool->GetInstance(i)->IsTimelinePlaying())
                    EXPECT_TRUE(oRig.m_pPool->GetInstance(i)->GetCinematic().GetPlayer().Reset());
        oCPoolDrawer oDrawer;
        oRig.m_pPool->DebugDraw(oDrawer, r.m_uFlags);
        EXPECT_EQ(oDrawer.m_uLines, r.m_uLines);
    }
}

// A drawer that adds a copy, clears the pool, sets it up again in place or
// destroys it at the first line it is given.
TEST(oCScheduledVfxPool, ItsDebugDrawingSurvivesADrawerThatChangesThePool)
{
    const struct
    {
        const char* m_szName;
        std::function<void(oSPoolRig&)> m_fnAct;
        // Lines drawn, copies after the call (-1: the pool is gone).
        std::uint32_t m_uLines;
        int m_iCopiesAfter;
    } aCases[] = {
        {"spawn", [](oSPoolRig& a_rRig) { EXPECT_NE(a_rRig.Spawn(), nullptr); }, 9, 4},
        {"clear", [](oSPoolRig& a_rRig) { a_rRig.m_pPool->Clear(); }, 9, 0},
        {"set up again in place",
         [](oSPoolRig& a_rRig) { a_rRig.m_pPool->Init(nullptr, a_rRig.m_pParent, nullptr, &a_rRig.m_oGraph); }, 9, 3},
        // The marker under way ends (its setting is the rig's), nothing more.
        {"destroy the pool", [](oSPoolRig& a_rRig) { a_rRig.m_pPool.reset(); }, 3, -1},
    };
    for (const auto& r : aCases)
    {
        SCOPED_TRACE(r.m_szName);
        oSPoolRig oRig;
        SpawnDrawnCopies(oRig);
        oCPoolDrawer oDrawer;
        oDrawer.m_fnFirst = [&]() { r.m_fnAct(oRig); };
        oRig.m_pPool->DebugDraw(oDrawer, 0x01);
        EXPECT_EQ(oDrawer.m_uLines, r.m_uLines);
        if (r.m_iCopiesAfter < 0)
            EXPECT_EQ(oRig.m_pPool, nullptr);
        else
            EXPECT_EQ(int(oRig.m_pPool->GetInstanceCount()), r.m_iCopiesAfter);
    }
}

// A stop whose end callback stops the copy again and spawns from the pool,
// which takes that copy's storage for the new play: the stop leaves the new
// play be (it is not ended at once), and it ends by itself after its time.
TEST(oCScheduledVfx, AStopWhoseEndCallbackSpawnsTheCopyAgainLeavesTheNewPlayBe)
{
    oSPoolRig oRig;
    oCScheduledVfx* pCopy = oRig.Spawn();
    ASSERT_TRUE(pCopy->IsPlaying());
    oCScheduledVfx* pSpawned = nullptr;
    int iNewEnds = 0;
    oSHandler oCountEnds{[&iNewEnds](oSPoolRig&, oCScheduledVfx&) { ++iNewEnds; }, &oRig};
    oSHandler oRespawn{[&pSpawned, &oCountEnds](oSPoolRig& a_rRig, oCScheduledVfx& a_rCopy) {
                           EXPECT_TRUE(a_rCopy.Stop(true));
                           pSpawned = a_rRig.Spawn();
                           pSpawned->AddEndCallback(&oCountEnds, &oSHandler::OnEnded);
                       },
                       &oRig};
    pCopy->AddEndCallback(&oRespawn, &oSHandler::OnEnded);
    EXPECT_TRUE(pCopy->Stop(true));
    ASSERT_EQ(pSpawned, pCopy) << "the pool reuses the stopped copy";
    EXPECT_TRUE(pCopy->IsPlaying());
    EXPECT_EQ(iNewEnds, 0) << "the new play was ended by the stop that ran before it";
    for (int i = 0; i < 10 && iNewEnds == 0; ++i)
        oRig.Frame();
    EXPECT_EQ(iNewEnds, 1);
    EXPECT_FALSE(pCopy->IsPlaying());
}
